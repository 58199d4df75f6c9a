// The run driver: the layer step, the boss-time bonus, the per-sound delays, the win tested before the loss,
// the end of a run in each mode, the map scene of a layer, and mode "battle" through the online match.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/io/prefs.h"
#include "engine/ui/text.h"
#include "game/data/game_manager.h"
#include "game/data/language.h"
#include "game/meta/player_pref_ex.h"
#include "game/meta/pref_keys.h"
#include "game/meta/save_manager.h"
#include "game/meta/tutorial_progress_manager.h"
#include "game/online/achievement_manager.h"
#include "game/run/battle_match.h"
#include "game/run/generate_npc.h"
#include "game/run/map_config.h"
#include "game/run/shop_config.h"
#include "game/scenes/startup_scenes.h"
#include "support/run_start_fixture.h"

namespace game {
namespace {

using engine::GameObject;
using engine::LogLevel;
using engine::PlayerPrefs;

// Drives runs frame by frame and checks what the map scene decides when a layer ends: the next
// layer, a replay, the end of the game or the main screen. StartRun brings a run to its open shop,
// the tests force an outcome through generateNPC->timer and the player's tag, and StepUntil waits
// for the scene or window that follows. Results are read from shared state: the preferences, the
// store behind playerPrefEx, GameManager's config and the tracked events. A layer change replaces
// the MapConfig, so an earlier reference then serves only for its address.
class RunDriverTest : public testing::RunStartTest {
 protected:
  // A run driver of `layer` that never starts (no frame is stepped), with a skip label holding `skipText`
  // (no label when it is empty).
  static MapConfig& IdleMap(int32_t layer, std::optional<std::string> skipText) {
    MapConfig* map = GameObject::Create("map camera")->AddComponent<MapConfig>();
    map->m_Layer = layer;
    map->shopConfig = GameObject::Create("shop")->AddComponent<ShopConfig>();
    // No value makes no label at all, while an empty string still makes a label with empty text;
    // NextLayer is tried with both.
    if (skipText) {
      auto* label = GameObject::Create("skip")->AddComponent<engine::Text>();
      label->set_text(*skipText);
      map->shopConfig->skipLayerText = label;
    }
    return *map;
  }

  // Steps until a map scene of `layer` runs (a layer change or a replay).
  bool WaitForLayer(int32_t layer) {
    // A map of that layer that is already running satisfies this at once, so a replay has to be
    // told apart by comparing Map() with the earlier map's address.
    return StepUntil([layer] { return Map() && Map()->m_Layer == layer; }, 10);
  }
  static std::string SceneName() { return engine::SceneManager::GetActiveScene().name(); }
};

TEST_F(RunDriverTest, LayerStepTakesTheSkipTextWhenItIsANumber) {
  struct Case {
    int32_t layer;
    std::optional<std::string> skip;
    int32_t cap, next;
  };
  // A whole number, with spaces and a plus sign allowed, is added to the layer; other text steps
  // by 1. So 20 + 500 = 520 is cut to the cap and 10 - 9 = 1 is accepted, but 10 - 50 = -40 lies
  // below the first layer and falls back to 10 + 1 = 11. The largest 32-bit value must reach the
  // cap without overflowing the sum.
  for (const Case& c : {Case{10, "-50", 100, 11}, Case{20, "500", 100, 100}, Case{20, "500", 30, 30},
                        Case{3, "500", 5, 5}, Case{10, " +3 ", 100, 13}, Case{10, "abc", 100, 11},
                        Case{10, "", 100, 11}, Case{10, "1.5", 100, 11}, Case{10, std::nullopt, 100, 11},
                        Case{10, "-9", 100, 1}, Case{10, "2147483647", 100, 100}}) {
    EXPECT_EQ(IdleMap(c.layer, c.skip).NextLayer(c.cap), c.next)
        << "layer " << c.layer << " skip \"" << c.skip.value_or("(no label)") << "\" cap " << c.cap;
  }
}

TEST_F(RunDriverTest, BossTimeBonusDoublesFromItsThresholdUpToTwoToTheTwentieth) {
  struct Case {
    float seconds;
    bool battle;
    float bonus;
  };
  // Outside battle the bonus starts at 30 s and doubles with each further 10 s: at 229.9 s 19 full
  // tens have passed, giving 2^19, and 230 s reaches the limit of 2^20. In battle it starts at 15
  // s and doubles with each further 5 s, so 115 s gives (115 - 15) / 5 = 20 doublings.
  for (const Case& c : {Case{0, false, 0}, Case{29.9f, false, 0}, Case{30, false, 1}, Case{39.9f, false, 1},
                        Case{40, false, 2}, Case{50, false, 4}, Case{229.9f, false, std::ldexp(1.0f, 19)},
                        Case{230, false, std::ldexp(1.0f, 20)}, Case{5000, false, std::ldexp(1.0f, 20)},
                        Case{14.9f, true, 0}, Case{15, true, 1}, Case{20, true, 2},
                        Case{115, true, std::ldexp(1.0f, 20)}}) {
    // Powers of two are exact in a float, so no tolerance is needed.
    EXPECT_EQ(MapConfig::BossTimeBonus(c.seconds, c.battle), c.bonus)
        << c.seconds << " s" << (c.battle ? " in battle" : "");
  }
}

TEST_F(RunDriverTest, BossLayerShowsTheBonusLabelFromThirtySecondsOfFight) {
  MapConfig& map = StartRun("normal", 15);
  ASSERT_TRUE(map.thisIsBoss);
  map.generateNPC->timer = 1e9f;  // the fight goes on whatever falls
  ShopActions::StartFight(*Shop());
  // Half a second before the threshold: one step of 1/64 s stays below 30, so the label must
  // remain hidden.
  map.boss_timer = 29.5f;
  Step();
  EXPECT_EQ(GameManager::config().boss_Time_Demage_Add, 0);
  EXPECT_FALSE(Shown(Shop()->boss_Timer_Damage));
  ASSERT_TRUE(StepUntil([&] { return map.boss_timer >= 30; }, 1));
  EXPECT_EQ(GameManager::config().boss_Time_Demage_Add, 1);
  ASSERT_TRUE(map.boss_time_text);
  EXPECT_EQ(map.boss_time_text->text(), map.bossDamageText + "+100%");
  EXPECT_TRUE(Shown(Shop()->boss_Timer_Damage));
  // The step adds 1/64 s, which carries 39.99 past 40 and the bonus from 1 to 2, shown as +200%.
  map.boss_timer = 39.99f;
  Step();
  EXPECT_EQ(map.boss_time_text->text(), map.bossDamageText + "+200%");
  // Far beyond the limit the bonus stays at 2^20 = 1048576; times 100 it must appear in plain
  // digits, not rounded or in exponent form.
  map.boss_timer = 1000;
  Step();
  EXPECT_EQ(map.boss_time_text->text(), map.bossDamageText + "+104857600%");
}

TEST_F(RunDriverTest, ShopOpensLaterOnLayersWithABanner) {
  struct Case {
    int32_t layer;
    double seconds;  // from the layer start to the open shop
  };
  // Layers 10 and 15 hold the shop back two seconds longer than layer 14 does.
  for (const Case& c : {Case{14, 1.0}, Case{15, 3.0}, Case{10, 3.0}}) {
    StartRun("normal", c.layer);
    EXPECT_NEAR(engine::Time::timeAsDouble() - layerStartTime_, c.seconds, 2 * engine::testing::kStep)
        << "layer " << c.layer;
    // The finished case's run must be gone before StartRun begins another one.
    ResetProgramState(1);
  }
}

TEST_F(RunDriverTest, SoundDelaysRunDownByScaledFrameTime) {
  StartRun("normal", 1);
  GameManager::config().soundsTiemrList = {1.0f, 0.25f};
  // At scale 2 a frame of 1/64 s counts as 2/64 s, so a countdown on unscaled time would miss both
  // expected values.
  engine::Time::set_timeScale(2);
  Step();
  EXPECT_FLOAT_EQ(GameManager::config().soundsTiemrList[0], 1.0f - 2.0f / 64.0f);
  EXPECT_FLOAT_EQ(GameManager::config().soundsTiemrList[1], 0.25f - 2.0f / 64.0f);
}

TEST_F(RunDriverTest, LastEnemyAndHeroFallingInOneFrameWinTheLayer) {
  MapConfig& map = StartRun("normal", 1);
  FightWithoutEnemies();
  engine::Time::set_timeScale(4);  // the fight's speed factor
  // A timer at 0 with no enemies left meets the win, and the death tag meets the loss, both in the
  // same step. If the loss were tested first, the death window would open.
  map.generateNPC->timer = 0;
  map.player->set_tag("death");
  Step();
  EXPECT_TRUE(map.overGame_Bool);
  EXPECT_FALSE(GameManager::config().startFighting);
  ASSERT_TRUE(WaitForLayer(2)) << "a won layer goes on to the next";
  EXPECT_EQ(engine::Time::timeScale(), 1) << "the next layer starts at normal speed";
  EXPECT_FALSE(Shown(Shop()->overGame_Death));
  // The level_id counts from 0, so layers 1 and 2 are tracked as 0 and 1.
  EXPECT_EQ(TrackedEvents(), (std::vector<std::string>{"level_start level_id=0 game_mode=normal",
                                                      "level_start level_id=1 game_mode=normal"}));
  EXPECT_EQ(Shop()->playerPrefEx->GetInt(pref_keys::kMaxLayer.str()), 1);
}

TEST_F(RunDriverTest, LossOpensTheDeathWindowAndReviveReplaysTheLayer) {
  MapConfig& map = StartRun("normal", 4);
  // One revive left selects the window that offers it; using it brings the count back to 0.
  Shop()->reviveNum = 1;
  ShopActions::StartFight(*Shop());
  map.player->set_tag("death");
  ASSERT_TRUE(StepUntil([] { return Shown(Shop()->overGame_Death_Revive); }, 5));
  EXPECT_FALSE(Shown(Shop()->overGame_Death));
  Map()->OnClickRevive();
  EXPECT_EQ(TrackedEvents().back(), "Revival");
  // The layer number is the same before and after, so only a different map address proves the
  // replay.
  ASSERT_TRUE(StepUntil([&] { return Map() && Map() != &map && Map()->m_Layer == 4; }, 5))
      << "the same layer starts again";
  EXPECT_EQ(Shop()->reviveNum, 0);
  EXPECT_FALSE(Shown(Shop()->overGame_Death_Revive));
}

TEST_F(RunDriverTest, TutorialLayersStartWithoutCards) {
  MapConfig& map = StartRun("tutorial", 1, "tutorial");
  // A card is put in by hand, so that the empty list in layer 2 shows a reset and not a hero who
  // never had cards.
  Shop()->OwnCardsList = {10010};
  FightWithoutEnemies();
  map.generateNPC->timer = 0;
  ASSERT_TRUE(WaitForLayer(2));
  EXPECT_TRUE(Shop()->OwnCardsList.empty());
  EXPECT_EQ(TrackedEvents(), (std::vector<std::string>{"tutorial step=1 step_name=1 player_level=0 action=Start",
                                                      "tutorial step=1 step_name=1 player_level=0 action=End",
                                                      "tutorial step=2 step_name=2 player_level=0 action=Start"}));
}

TEST_F(RunDriverTest, FastRunWaitsForItsStreamsBeforeTheWin) {
  MapConfig& map = StartRun("fast", 1);
  FightWithoutEnemies();
  // No enemy stands in the fight, so the time left here is what has to hold the win back.
  ASSERT_GT(map.generateNPC->timer, 0);
  Step();
  EXPECT_FALSE(map.overGame_Bool) << "monsters are still to come";
}

TEST_F(RunDriverTest, FastLayerThirtyWonEndsTheRunWithTheCharacterProgress) {
  PlayerPrefs::SetInt(pref_keys::kDifficultyLevel, 3);
  MapConfig& map = StartRun("fast", 30);
  // The stored 5 is higher than the difficulty of 3 being won, which tells overwriting apart from
  // keeping the best value.
  Shop()->GetComponent<SaveManager>()->UpdateCharacterProgress("knight", 5);
  FightWithoutEnemies();
  map.generateNPC->timer = 0;
  ASSERT_TRUE(StepUntil([] { return Shown(Shop()->overGame_GameOver); }, 5));
  EXPECT_EQ(Shop()->GetComponent<SaveManager>()->GetCharacterProgress("knight"), 3)
      << "the latest win's difficulty, even below an earlier one";
  EXPECT_TRUE(AchievementManager::IsUnlocked("FAST_MODE_2"));
  EXPECT_FALSE(AchievementManager::IsUnlocked("FAST_MODE_3"));
  // Three seconds at 64 frames each give an unwanted scene change time to show. The stored layer
  // must also still read 30, not 31.
  Step(64 * 3);
  EXPECT_EQ(Map(), &map) << "no other scene follows the last layer";
  EXPECT_EQ(PlayerPrefs::GetInt(pref_keys::kLayer), 30);
}

TEST_F(RunDriverTest, TutorialLayerFiveWonSetsTheTutorialFlag) {
  // Layer 5 closes the tutorial: the game-over window opens where earlier layers go on to the next
  // one.
  MapConfig& map = StartRun("tutorial", 5, "tutorial");
  FightWithoutEnemies();
  map.generateNPC->timer = 0;
  ASSERT_TRUE(StepUntil([] { return Shown(Shop()->overGame_GameOver); }, 5));
  EXPECT_TRUE(Shop()->GetComponent<TutorialProgressManager>()->GetBool(TutorialProgressManager::kMainTutorialDone));
}

TEST_F(RunDriverTest, NormalLayerHundredEndsTheGameOnlyAgainstItsRecord) {
  // The player100 entry is what turns layer 100 into a fight against a recorded hero, and winning
  // that fight ends the game.
  MapConfig& map = StartRun("normal", 100, "knight", {{"player100", "ranger"}, {"Boss_100_skillsList_0", "10010"}});
  ASSERT_TRUE(map.boss) << "the record of layer 100 is the boss";
  FightWithoutEnemies();
  ASSERT_TRUE(StepUntil([] { return Shown(Shop()->overGame_GameOver); }, 5));
  EXPECT_EQ(Shop()->playerPrefEx->GetInt(pref_keys::kGameOver.str()), 1);
  EXPECT_TRUE(AchievementManager::IsUnlocked("NORMAL_MODE_6"));
  // The winner does not replace an existing record; a hero is written there only when the entry is
  // empty, as the next test shows.
  EXPECT_EQ(Shop()->playerPrefEx->GetString("player100"), std::optional<std::string>("ranger"));
}

TEST_F(RunDriverTest, NormalLayerHundredWithoutARecordMakesTheHeroItsRecord) {
  StartRun("normal", 100);
  FightWithoutEnemies();
  ASSERT_TRUE(StepUntil([] { return Shop()->playerPrefEx->HasKey("player100"); }, 5));
  EXPECT_EQ(Shop()->playerPrefEx->GetString("player100"), std::optional<std::string>("knight"));
  // Without a recorded opponent the win only stores the hero: neither the flag nor the window of a
  // finished game may appear.
  EXPECT_FALSE(Shop()->playerPrefEx->HasKey(pref_keys::kGameOver.str()));
  EXPECT_FALSE(Shown(Shop()->overGame_GameOver));
}

TEST_F(RunDriverTest, AsideTypesItsTextOneCharacterAtATime) {
  MapConfig& map = StartRun("normal", 1);
  // Three bytes a character; the display language is put back afterwards.
  struct LanguageGuard {
    std::string before = GameManager::config().language;
    // Runs however the test is left, including the early return of a failed ASSERT, so the
    // language does not leak into later tests.
    ~LanguageGuard() { GameManager::config().language = before; }
  } guard;
  GameManager::config().language = "chinese";
  GameObject* aside = GameObject::Create("aside", Shop()->transform());
  auto* label = GameObject::Create("text", aside->transform())->AddComponent<engine::Text>();
  // The old text and the inactive object let the checks below show that the coroutine itself
  // clears the label and switches the object on.
  label->set_text("old");
  aside->SetActive(false);
  Shop()->overGame_Aside = aside;
  // Read after the language switch, since the row's text depends on it. More than 30 bytes at
  // three bytes each means more than ten characters to type.
  const std::string text = Language::RowText(30);
  ASSERT_GT(text.size(), 30u);

  map.StartCoroutine(map.Demonizing_NPC_Aside(1));
  // The first character takes longer than a second to come, so the label is still seen empty here.
  RunFor(1.0);
  EXPECT_TRUE(aside->activeSelf());
  EXPECT_EQ(label->text(), "");
  // Every change of the label adds one whole character (three bytes here) of the text.
  std::string shown;
  // Gives up after 640 frames, ten seconds of play, if the text never completes.
  for (int frame = 0; frame < 64 * 10 && shown != text; ++frame) {
    Step();
    if (label->text() == shown) continue;
    // A prefix exactly three bytes longer catches a character cut in the middle as well as two
    // characters added in one frame.
    ASSERT_EQ(label->text(), text.substr(0, shown.size() + 3)) << "after " << shown;
    shown = label->text();
  }
  EXPECT_EQ(shown, text);
}

TEST_F(RunDriverTest, MapSceneFallsBackToTheFirstMapWhenTheStoreNamesNone) {
  engine::LogCapture log;
  MapConfig* map = GameObject::Create("map camera")->AddComponent<MapConfig>();
  map->playerPrefEx = GameObject::Create("slot")->AddComponent<PlayerPrefEx>();
  EXPECT_EQ(map->GetMap(5), std::nullopt);
  EXPECT_EQ(map->MapScene(5), "2001");
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "No map scene stored for layer 5"));
  map->playerPrefEx->SetString("Map3", "Map001");
  map->playerPrefEx->SetString("Map7", "../../etc/passwd");
  // Layers share keys in groups of fifteen: (31 - 1) / 15 + 1 = 3 and (45 - 1) / 15 + 1 = 3 both
  // read Map3, while (100 - 1) / 15 + 1 = 7 reads Map7. That value names no map scene, so it is
  // treated like a missing one and the warning gives its key.
  EXPECT_EQ(map->MapScene(31), "Map001");
  EXPECT_EQ(map->MapScene(45), "Map001");
  EXPECT_EQ(map->MapScene(100), "2001");
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Map7"));
}

TEST_F(RunDriverTest, LayerReadFromThePreferencesOutsideTheRunIsRefused) {
  StartRun("normal", 1);
  engine::LogCapture log;
  // Changed only after a valid start, so the refusal below comes from this value and not from a
  // run that was never set up.
  PlayerPrefs::SetInt(pref_keys::kLayer, 5000);
  engine::SceneManager::LoadScene("2001");
  EXPECT_TRUE(StepUntil([] { return SceneName() == kMainScreenScene; }, 5));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "5000"));
}

// A room of the online match with two players in combat; the local one survives a loss or not.
class FakeMatch : public BattleMatch {
 public:
  bool survives = true;
  // Decides what a player who is out gets: with 2 there is still a fight to watch, with 1 there is
  // none.
  int32_t combatPlayers = 2;
  int32_t enteredLayer = 0, lossLayer = 0;
  bool spectated = false;
  bool IsSpectating() const override { return false; }
  int32_t CombatPlayerCount() const override { return combatPlayers; }
  std::optional<int32_t> SpectatedHeroId() const override { return std::nullopt; }
  engine::NetworkContext* Network() const override { return nullptr; }
  std::string SpectatedPlayerName() const override { return {}; }
  void EnterLayer(int32_t layer) override { enteredLayer = layer; }
  bool SurvivesLoss(int32_t layer) override {
    // Kept so that a test can see that the run asked the match about the loss, and for which
    // layer.
    lossLayer = layer;
    return survives;
  }
  void LeaveRounds() override {}
  void Spectate(MapConfig&) override { spectated = true; }
  void ShowSpectatedCards(ShopConfig&) override {}
  void SpawnRival(GenerateNPC&) override {}
  void SendCards(ShopConfig&) override {}
  void ShopStep(ShopConfig&) override {}
};

class BattleRunTest : public RunDriverTest {
 protected:
  void TearDown() override {
    // The match is a member of this fixture, so the global pointer to it must be cleared before
    // the fixture is destroyed.
    BattleMatch::SetCurrent(nullptr);
    RunDriverTest::TearDown();
  }
  // A battle run's first layer lost by the local player.
  MapConfig& LoseFirstLayer() {
    // Must come before StartRun: a battle run that finds no match leaves for the main screen and
    // would never reach its shop.
    BattleMatch::SetCurrent(&match_);
    MapConfig& map = StartRun("battle", 1);
    EXPECT_EQ(match_.enteredLayer, 1);
    // Marks the fight as running, so that the next step judges the death tag as a loss.
    GameManager::config().startFighting = true;
    map.player->set_tag("death");
    Step();
    EXPECT_EQ(match_.lossLayer, 1);
    return map;
  }
  FakeMatch match_;
};

TEST_F(BattleRunTest, WithoutAMatchTheRunGoesBackToTheMainScreen) {
  BootToMainScreen();
  PlayerPrefs::SetString(pref_keys::kMode, "battle");
  PlayerPrefs::SetInt(pref_keys::kLayer, 1);
  // Loaded by hand because StartRun hands back a running map, which this run never gets.
  engine::SceneManager::LoadScene("Map001");
  EXPECT_TRUE(StepUntil([] { return SceneName() == kMainScreenScene; }, 5));
}

TEST_F(BattleRunTest, SurvivedLossGoesOnToTheNextLayer) {
  LoseFirstLayer();
  EXPECT_TRUE(WaitForLayer(2));
}

TEST_F(BattleRunTest, LossOutOfTheMatchOffersSpectating) {
  match_.survives = false;
  MapConfig& map = LoseFirstLayer();
  ASSERT_TRUE(StepUntil([] { return Shown(Shop()->overGame_Death_Spectating); }, 5));
  // The lost map stays until the player chooses; only the click below replaces it.
  EXPECT_EQ(Map(), &map);
  map.OnClickSpectating();
  EXPECT_TRUE(match_.spectated);
  EXPECT_FALSE(Shown(Shop()->overGame_Death_Spectating));
  EXPECT_TRUE(StepUntil([&] { return Map() && Map() != &map; }, 2)) << "the watched fight is played on the arena";
}

TEST_F(BattleRunTest, LastPlayerOutGoesBackToTheMainScreen) {
  match_.survives = false;
  // The local player is the last one, so the plain death window appears without the offer to
  // watch.
  match_.combatPlayers = 1;
  MapConfig& map = LoseFirstLayer();
  ASSERT_TRUE(StepUntil([] { return Shown(Shop()->overGame_Death); }, 5));
  EXPECT_FALSE(Shown(Shop()->overGame_Death_Spectating));
  // The same handler as in the test before, but with nobody left to watch it must not call
  // Spectate and leads to the main screen.
  map.OnClickSpectating();
  EXPECT_FALSE(match_.spectated);
  EXPECT_TRUE(StepUntil([] { return SceneName() == kMainScreenScene; }, 2));
}

}  // namespace
}  // namespace game
