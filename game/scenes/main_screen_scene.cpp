// "Main Screen" for now: its title in the display language and a button that switches the language, so the
// start-up road ends somewhere a player can see. The real main screen replaces this scene.
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/data/game_manager.h"
#include "game/data/icons.h"
#include "game/data/language.h"
#include "game/scenes/startup_scenes.h"
#include "game/scenes/ui_factory.h"

namespace game {

namespace {

using engine::Color;
using ui::Place;

// Language-table rows this screen shows.
constexpr int32_t kTitleRow = 900;
constexpr int32_t kSwitchLanguageRow = 901;

engine::Text* MakeLocalisedText(const std::string& name, engine::Transform* parent, const Place& place, int32_t row,
                                float fontSize) {
  engine::Text* text = ui::MakeText(name, parent, place, "", fontSize);
  text->gameObject()->AddComponent<Language>()->languageID = row;
  return text;
}

// The next of the fourteen display languages after the current one.
std::string NextLanguage() {
  const std::string& current = GameManager::config().language;
  for (size_t i = 0; i < kLanguageCodes.size(); ++i)
    if (kLanguageCodes[i] == current) return std::string(kLanguageCodes[(i + 1) % kLanguageCodes.size()]);
  return std::string(kLanguageCodes.front());
}

void BuildMainScreen() {
  engine::GameObject* canvas = ui::MakeCanvas("Canvas");
  engine::Transform* root = canvas->transform();
  ui::MakeImage("Backdrop", root, Place::Fill(), Color(0.1f, 0.13f, 0.2f));
  engine::Text* title = MakeLocalisedText("Title", root, Place::Centered({0, 180}, {1600, 200}), kTitleRow, 120);
  title->color = Color(0.95f, 0.62f, 0.2f);
  engine::Button* button = ui::MakeButton("SwitchLanguage", root, Place::Centered({0, -160}, {640, 120}), "",
                                          Color(0.2f, 0.45f, 0.75f));
  engine::GameObject* label = button->transform()->GetChild(0)->gameObject();
  label->AddComponent<Language>()->languageID = kSwitchLanguageRow;
  button->onClick.AddListener([] { Language::ChangeLanguage(NextLanguage()); });
  // The icon set's licence asks for its credit where the game shows it.
  engine::Text* credits = ui::MakeText("Credits", root, Place{{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 24}, {1800, 40}},
                                       std::string(kIconCredits), 26, Color(0.7f, 0.74f, 0.82f));
  credits->raycastTarget = false;
}

}  // namespace

void RegisterMainScreenScene() {
  engine::SceneManager::RegisterScene(kMainScreenScene, [](engine::Scene&) { BuildMainScreen(); });
}

}  // namespace game
