// A localised text: shows one row of the Language table in the column of the display language, and stays
// registered so that a language switch re-texts every live instance.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace engine {
class Text;
}

namespace game {

class Language : public engine::Component {
 public:
  int32_t languageID = 0;  // key of the Language-table row to show (set in the scene)
  engine::Ref<engine::Text> text;  // the text display on this object, found again at every re-text

  void Start() override;
  // Re-texts the text display on this object from the current display language, then lays its rectangle out
  // again at once so that whatever is sized by the text follows it.
  void SetText();

  // The live language switch: stores `code` under "language" and as the display language, then re-texts every
  // registered text whose object still exists. Entries whose object is gone are dropped on the way.
  static void ChangeLanguage(const std::string& code);
  // The text of a Language-table row in the display language (empty when the row or its cell is missing).
  static const std::string& RowText(int32_t row);
  static const std::string& RowText(std::string_view key);
};

}  // namespace game
