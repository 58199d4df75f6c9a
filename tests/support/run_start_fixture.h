// Runs started through the start screen, for the run driver's tests: the program booted to the main screen, a
// run of a mode started with a hero at a typed start layer, stepped until the layer's shop opens. The end
// windows the run driver shows get stand-in objects under the shop object when its canvas has none, so a test
// can see which window opened. The analytics events sent are read back from the local record.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/io/prefs.h"
#include "engine/ui/text.h"
#include "game/data/game_manager.h"
#include "game/menus/main_screen.h"
#include "game/meta/player_pref_ex.h"
#include "game/meta/pref_keys.h"
#include "game/meta/start_interface.h"
#include "game/run/map_config.h"
#include "game/run/shop_actions.h"
#include "game/run/shop_config.h"
#include "game/sdk/z_tracking_manager.h"
#include "support/run_fixture.h"

namespace game::testing {

class RunStartTest : public RunTest {
 protected:
  // The program booted to the main screen, whose own start screen is closed: the tests start their runs from
  // a start screen of their own, in the mode they set. TrackedEvents shows what is sent from then on, so a test
  // sees what its run sends (the arrival at the main screen sends its own event).
  void BootToMainScreen() {
    RunTest::BootToMainScreen();
    if (engine::GameObject* menu = engine::GameObject::FindWithTag(MainScreen::kTag))
      menu->GetComponent<MainScreen>()->startInterface->SetActive(false);
    trackedBefore_ = Record().size();
  }

  // The analytics events the game has sent since the boot (all of them without a boot), summarised
  // ("level_start level_id=0 game_mode=normal"; the level's context id left out, it changes with the clock).
  std::vector<std::string> TrackedEvents() const {
    std::vector<RecordedLine> lines = Record();
    lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(std::min(trackedBefore_, lines.size())));
    return Summaries(lines, LocalAnalyticsService::kServiceName, "event", {"level_context_id"});
  }
  std::vector<RecordedLine> Record() const { return ReadRecord(TrackingRecordFile(DataFolder())); }

  // Boots the program and starts a run of `mode` with `hero` at `layer`; `slotValues` are put into the save
  // slot store before the start. Steps until the first layer's shop is open.
  MapConfig& StartRun(std::string_view mode, int32_t layer, const std::string& hero = "knight",
                      const std::vector<std::pair<std::string, std::string>>& slotValues = {}) {
    BootToMainScreen();
    engine::PlayerPrefs::SetString(pref_keys::kMode, mode);
    StartInterface& screen = *engine::GameObject::Create("start screen")->AddComponent<StartInterface>();
    screen.playerName = screen.selectPlayerName = hero;
    auto* layerText = engine::GameObject::Create("start layer")->AddComponent<engine::Text>();
    layerText->set_text(std::to_string(layer));
    screen.InitialLayer = layerText;
    screen.Initialized();
    for (const auto& [key, value] : slotValues) Shop()->playerPrefEx->SetString(key, value);
    GiveEndWindows(*Shop());
    screen.StartGame();
    EXPECT_TRUE(WaitForShop(layer)) << "the shop of layer " << layer << " did not open";
    return *Map();
  }

  // Steps until the map of `layer` has started (its start time goes to layerStartTime_) and opened its shop.
  bool WaitForShop(int32_t layer) {
    if (!StepUntil([layer] { return Map() && Map()->m_Layer == layer; }, 30)) return false;
    layerStartTime_ = engine::Time::timeAsDouble();
    return StepUntil([] { return Shop()->shop && Shop()->shop->activeSelf(); }, 30);
  }

  // The start button, then the layer's enemies taken off the map: the fight is won once the spawner's time
  // is up.
  static void FightWithoutEnemies() {
    ShopActions::StartFight(*Shop());
    ASSERT_TRUE(GameManager::config().startFighting);
    for (auto& enemy : GameManager::config().enemyList)
      if (enemy) enemy->SetActive(false);
    GameManager::config().enemyList.clear();
  }

  static bool Shown(const engine::Ref<engine::GameObject>& window) { return window && window->activeSelf(); }

  double layerStartTime_ = 0;
  std::size_t trackedBefore_ = 0;

 private:
  static void GiveEndWindows(ShopConfig& shop) {
    for (engine::Ref<engine::GameObject>* window :
         {&shop.overGame_GameOver, &shop.overGame_Death, &shop.overGame_Death_Revive, &shop.overGame_Death_Tutorial,
          &shop.overGame_Death_Spectating, &shop.overGame_Demonizing}) {
      if (*window) continue;
      engine::GameObject* standIn = engine::GameObject::Create("end window", shop.transform());
      standIn->SetActive(false);
      *window = standIn;
    }
    if (!shop.boss_Timer_Damage) {
      engine::GameObject* timer = engine::GameObject::Create("boss timer", shop.transform());
      engine::GameObject::Create("label", timer->transform())->AddComponent<engine::Text>();
      timer->SetActive(false);
      shop.boss_Timer_Damage = timer;
    }
  }
};

}  // namespace game::testing
