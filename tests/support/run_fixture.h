// A headless run of the whole game for end-to-end tests: every scene and object template registered, a fixed
// step, a scratch data folder of the test's own (settings, save slots and progress files start empty and are
// removed afterwards), a seeded random source. BootToMainScreen plays the start-up road as the program does;
// PlayRun lets the bot (game/run/bot) play a whole run through the shop actions.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/io/data_folder.h"
#include "engine/io/prefs.h"
#include "game/data/game_manager.h"
#include "game/run/bot/autoplay.h"
#include "game/run/map_config.h"
#include "game/run/shop_config.h"
#include "game/scenes/scenes.h"
#include "game/scenes/startup_scenes.h"
#include "support/scene_fixture.h"
#include "support/tracking_record_reader.h"
#include "support/write_file.h"

namespace game::testing {

class RunTest : public engine::testing::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    outerFolder_ = engine::DataFolder();
    scratch_ = outerFolder_ / (std::string(test->test_suite_name()) + "." + test->name());
    std::filesystem::remove_all(scratch_);
    UseDataFolder(scratch_);
    engine::SceneManager::ClearRegistry();
    engine::SceneManager::SetBackgroundLoadSeconds(0);
    RegisterScenes();
    ResetProgramState(1);
  }
  void TearDown() override {
    ResetProgramState(1);
    SceneTest::TearDown();
    engine::SceneManager::ClearRegistry();
    UseDataFolder(outerFolder_);
    std::error_code ec;
    std::filesystem::remove_all(scratch_, ec);
  }

  // What a program run starts with, as if the program were started again (the data folder stays): no objects,
  // the configuration object's run state cleared, time scale 1, the random source seeded.
  static void ResetProgramState(uint32_t seed) {
    engine::Runtime::Reset();
    engine::Time::set_timeScale(1);
    engine::Application::ClearQuit();
    engine::Random::InitState(seed);
    GameManager& config = GameManager::config();
    config.startFighting = false;
    config.m_PetList = PetList{};
    config.pvp_derate_Mul = config.pvp_HP_Mul = config.boss_weaken_Mul = 1;
    config.boss_Time_Demage_Add = 0;
  }

  // Steps until `done` holds or `gameSeconds` of scaled game time have passed; true when it held.
  bool StepUntil(const std::function<bool()>& done, double gameSeconds) {
    const double until = engine::Time::timeAsDouble() + gameSeconds;
    while (!done()) {
      if (engine::Time::timeAsDouble() > until) return false;
      Step();
    }
    return true;
  }

  // The splash, the loading scene and the main screen, as the program starts once the main tutorial is done:
  // the main screen has opened the normal-mode start screen.
  void BootToMainScreen() {
    FinishMainTutorial();
    LoadSplash();
    ASSERT_TRUE(StepUntil([] { return engine::SceneManager::GetActiveScene().name() == kMainScreenScene; }, 30))
        << "the start-up road did not reach the main screen";
    Step();  // the main screen's start-up choice
  }
  // The progress file of a player who has played the main tutorial (read when the shop object starts), so the
  // main screen does not start the tutorial run by itself.
  void FinishMainTutorial() const {
    test_support::WriteFile(scratch_ / "TutorialProgress.VASK", R"({"key_List":[0],"value_List":[true]})");
  }

  // A bot playing `setup` from program start (silent unless `print`), the main tutorial done; step it with
  // StepUntil or PlayRun.
  Autoplay& StartBot(AutoplaySetup setup, bool print = false) {
    FinishMainTutorial();
    setup.printLines = print;
    Autoplay* bot = Autoplay::Create(std::move(setup));
    LoadSplash();
    return *bot;
  }
  // The program's first scene, its analytics facade's dependency check finished (WaitForDependencyCheck).
  void LoadSplash() {
    engine::SceneManager::LoadScene(kSplashScene);
    Step();
    WaitForDependencyCheck();
  }
  // A whole run of `setup` played by the bot from program start; its report.
  AutoplayReport PlayRun(AutoplaySetup setup, double gameSeconds = 20000) {
    Autoplay& bot = StartBot(std::move(setup));
    engine::Ref<Autoplay> ref(&bot);
    EXPECT_TRUE(StepUntil([&] { return !ref || ref->over(); }, gameSeconds)) << "the run did not end in time";
    return ref ? ref->report() : AutoplayReport{};
  }

  static ShopConfig* Shop() {
    engine::GameObject* go = engine::GameObject::FindWithTag("shopConfig");
    return go ? go->GetComponent<ShopConfig>() : nullptr;
  }
  static MapConfig* Map() {
    engine::GameObject* go = engine::GameObject::FindWithTag("MainCamera");
    return go ? go->GetComponent<MapConfig>() : nullptr;
  }
  const std::filesystem::path& DataFolder() const { return scratch_; }

 private:
  static void UseDataFolder(const std::filesystem::path& folder) {
    engine::PlayerPrefs::Close();
    engine::SetDataFolder(folder);
    engine::PlayerPrefs::DeleteAll();
  }

  std::filesystem::path outerFolder_, scratch_;
};

}  // namespace game::testing
