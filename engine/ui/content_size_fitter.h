// Sizes its own object to what the object asks for (LayoutUtility): its text, or the layout group on it
// sized by the children. Each axis is left alone (Unconstrained) or set to the min or the preferred size,
// keeping the pivot where it is, so a fitted box grows away from its pivot.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/layout_element.h"

namespace engine {

class ContentSizeFitter : public Component, public ILayoutSelfController {
 public:
  enum class FitMode { Unconstrained, MinSize, PreferredSize };

  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;
  // Laid out by the canvas's layout pass (and LayoutRebuilder), not per frame on its own.
  bool takesUpdates() const override { return false; }
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Fit(int axis, FitMode mode);
};

}  // namespace engine
