// The start screen built on a canvas of its own over the booted main screen, opened in a mode, and driven by
// the event system's pointer and typed text.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/io/prefs.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input_field.h"
#include "game/menus/select_character.h"
#include "game/meta/player_pref_ex.h"
#include "game/meta/pref_keys.h"
#include "game/meta/start_interface.h"
#include "game/scenes/start_screen.h"
#include "game/scenes/ui_factory.h"
#include "support/run_fixture.h"

namespace game::testing {

class StartScreenTest : public RunTest {
 protected:
  using Slot = std::vector<std::pair<std::string, std::string>>;

  // The program at its main screen, the save slot holding `slot`, and the start screen shown in `mode`.
  void Open(std::string_view mode, const Slot& slot = {}) {
    BootToMainScreen();
    Build(mode, slot);
  }
  void Build(std::string_view mode, const Slot& slot = {}) {
    engine::PlayerPrefs::SetString(pref_keys::kMode, mode);
    for (const auto& [key, value] : slot) Shop()->playerPrefEx->SetString(key, value);
    // Over every other canvas, so the pointer reaches this screen only.
    engine::GameObject* canvas = ui::MakeCanvas("Start screen canvas", 1000);
    built_ = BuildStartScreen(canvas->transform());
    Screen().gameObject()->SetActive(true);
    Step();
  }

  StartInterface& Screen() const { return *built_.startInterface; }
  SelectCharacter& Heroes() const { return *Screen().characterList; }
  engine::GameObject* Find(std::string_view path) const {
    engine::Transform* found = Screen().transform()->Find(path);
    EXPECT_TRUE(found) << "no " << path << " on the start screen";
    return found ? found->gameObject() : nullptr;
  }
  SelectCharacter_Button& Hero(std::string_view name) const {
    return *Find("CharacterList/Hero_" + std::string(name))->GetComponent<SelectCharacter_Button>();
  }
  static bool Shown(const engine::Ref<engine::GameObject>& object) { return object && object->activeInHierarchy(); }

  void Click(engine::GameObject* target) {
    ASSERT_TRUE(target);
    auto* events = engine::EventSystem::current();
    ASSERT_TRUE(events->SimulateClick(target));
    while (events->queuedPointerFrames() > 0) Step();
  }
  // A click on the dimming background near the screen's corner, beside any window.
  void ClickBackground() {
    auto* events = engine::EventSystem::current();
    for (bool down : {true, false}) events->SimulatePointer({20, 20}, down);
    while (events->queuedPointerFrames() > 0) Step();
  }
  // Clicks the field, types `text` and presses Return.
  void Type(engine::InputField& field, const std::string& text) {
    Click(field.gameObject());
    Frame([&] { engine::Input::FeedText(text); });
    Frame([] { engine::Input::FeedKey(engine::keys::Return, true); });
    Frame([] { engine::Input::FeedKey(engine::keys::Return, false); });
  }
  void Frame(const std::function<void()>& feed) {
    engine::Input::BeginFrame();
    feed();
    Step();
    engine::Input::BeginFrame();
  }

  StartScreen built_;
};

}  // namespace game::testing
