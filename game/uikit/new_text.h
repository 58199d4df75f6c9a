// A label that fits its font size itself and records how many lines it shows. With best fit on it tries every
// whole size from the maximum down and keeps the first at which the whole text shows, else the minimum; with
// best fit off it lays the text out at its font size. Either way `VisibleLines` is the line count of that
// layout, for elements that size themselves by it.
#pragma once

#include "engine/ui/text.h"

namespace game {

class NewText : public engine::Text {
 public:
  // Lines shown by the last layout; 0 before the first.
  int VisibleLines() const { return visibleLines_; }

 protected:
  void GenerateText(engine::TextGenerator& generator, const engine::TextGenerationSettings& settings) const override;

 private:
  // Lays out at each size in turn, every time with best fit switched off.
  void UseFitSettings(engine::TextGenerator& generator, const engine::TextGenerationSettings& settings) const;

  mutable int visibleLines_ = 0;  // written only by the layout, which may run while the label is drawn
};

}  // namespace game
