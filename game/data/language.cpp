#include "game/data/language.h"

#include "engine/io/prefs.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/data/game_manager.h"
#include "game/data/my_read_csv.h"

namespace game {

void Language::Start() {
  SetText();
  GameManager::config().textLanguageList.emplace_back(gameObject());
}

void Language::SetText() {
  text = GetComponent<engine::Text>();
  engine::Text* display = text.get();
  if (!display) return;
  GameManager& config = GameManager::config();
  display->set_text(RowText(languageID));
  display->language = config.language;  // picks the right face for Chinese, Japanese and Korean
  // At once, not at the canvas's next pass: whatever sizes itself by this text reads the new size right away.
  if (auto* rect = dynamic_cast<engine::RectTransform*>(transform()))
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
}

void Language::ChangeLanguage(const std::string& code) {
  engine::PlayerPrefs::SetString("language", code);
  GameManager& config = GameManager::config();
  config.language = code;
  auto& live = config.textLanguageList;
  std::erase_if(live, [](const engine::Ref<engine::GameObject>& go) { return !go; });
  for (const auto& go : live)
    if (auto* lang = go->GetComponent<Language>()) lang->SetText();
}

const std::string& Language::RowText(int32_t row) {
  const GameManager& config = GameManager::config();
  return MyReadCSV::FindInList(config.languageList, row, config.language);
}

const std::string& Language::RowText(std::string_view key) {
  const GameManager& config = GameManager::config();
  return MyReadCSV::FindInList(config.languageList, key, config.language);
}

}  // namespace game
