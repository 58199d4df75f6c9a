// The bot playing whole runs headless through the shop actions: a normal run to the first boss record and a
// second run on the same slot that meets it, a fast run of 30 layers, the tutorial's 5 layers, a stalled run, a bot
// that thinks before each shop action, one that leaves the shop to a person; the bot's choices in one shop; and
// the bot's command line.
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/numbers.h"
#include "game/battle/units/status_info.h"
#include "game/data/game_manager.h"
#include "game/meta/player_pref_ex.h"
#include "game/meta/pref_keys.h"
#include "game/meta/tutorial_progress_manager.h"
#include "game/run/bot/autoplay_setup.h"
#include "game/run/bot/shop_bot.h"
#include "game/run/shop_actions.h"
#include "support/run_fixture.h"
#include "support/shop_rows.h"

namespace game {
namespace {

using testing::RunTest;

// Builds the setup the run tests start from; a test sets the rarer fields (difficulty, stall and
// think seconds, watching) on the result. Tutorial runs pass an empty hero, and without a third
// argument the bot gets no extra gold.
AutoplaySetup RunOf(std::string mode, std::string hero, int32_t botGold = 0) {
  AutoplaySetup setup;
  setup.mode = std::move(mode);
  setup.hero = std::move(hero);
  setup.botGold = botGold;
  return setup;
}

// The layers won, in the order played.
std::vector<int32_t> LayersWon(const AutoplayReport& report) {
  std::vector<int32_t> won;
  // Lost layers are skipped, so comparing the result with Range fails when a win is missing,
  // repeated or out of order.
  for (const AutoplayLayer& layer : report.layers)
    if (layer.won) won.push_back(layer.layer);
  return won;
}

// Both ends are included: Range(1, 5) gives 1, 2, 3, 4, 5. A first above last gives an empty list.
std::vector<int32_t> Range(int32_t first, int32_t last) {
  std::vector<int32_t> layers;
  for (int32_t layer = first; layer <= last; ++layer) layers.push_back(layer);
  return layers;
}

// Key and value must both match exactly, and values are text: layer 15 is looked up as "15", a set
// flag as "true".
bool HasRecord(const AutoplayReport& report, const std::string& key, const std::string& value) {
  return std::find(report.records.begin(), report.records.end(), std::pair(key, value)) != report.records.end();
}

// Adds nothing to RunTest; it only gives these tests a suite name of their own.
class AutoplayTest : public RunTest {};

TEST_F(AutoplayTest, NormalRunWinsTheFirstBossLayerAndWritesItsRecordWhichTheNextRunMeets) {
  // The gold switch makes the bot's row strong enough that the run does not hang on one close fight.
  const AutoplayReport first = PlayRun(RunOf("normal", "pyromancer", 40));
  // Checked before the rest, because a stalled run would fail the checks below as well and hide
  // the reason held in end.
  ASSERT_FALSE(first.stalled) << first.end;
  EXPECT_EQ(first.end, "boss record written at layer 15");
  EXPECT_EQ(LayersWon(first), Range(1, 15));
  EXPECT_TRUE(HasRecord(first, "player15", "pyromancer"));
  EXPECT_TRUE(HasRecord(first, "maxLayer", "15"));
  // One card with a grade above 0 in one layer is enough; the test does not fix when or how often
  // the bot merges.
  const bool merged = std::any_of(first.layers.begin(), first.layers.end(), [](const AutoplayLayer& layer) {
    return std::any_of(layer.cards.begin(), layer.cards.end(), [](int32_t id) { return CardId::Grade(id) > 0; });
  });
  EXPECT_TRUE(merged) << "the bot deployed merged cards";
  EXPECT_TRUE(std::filesystem::exists(DataFolder() / "PlayerData.VASK")) << "the record is on disk";

  // The program starts again on the same slot: the record is read from the file and stands at layer 15.
  ResetProgramState(2);
  Autoplay& second = StartBot(RunOf("normal", "pyromancer", 40));
  // The bot can go away while the game steps, so the reference is tested before each use in the
  // wait below.
  engine::Ref<Autoplay> bot(&second);
  // The map is tested before its layer because there may be none yet while the run starts. The
  // first run's record makes the boss appear, so this wait also proves that the record was read
  // back.
  ASSERT_TRUE(StepUntil([] { return Map() && Map()->m_Layer == 15 && Map()->boss; }, 4000))
      << "the second run met no record boss at layer 15";
  // Read only now that the record boss stands on the map: these are the multipliers that must be
  // in force for its fight.
  EXPECT_FLOAT_EQ(GameManager::config().pvp_HP_Mul, 20);
  EXPECT_FLOAT_EQ(GameManager::config().boss_weaken_Mul, 0.7f);
  const ListTable& heroes = GameManager::config().talentList;
  // The table holds text, so the boss's numeric ID is formatted to text below before the two are
  // compared.
  const std::string& bossForm = heroes.Cell(heroes.RowOf("pyromancer"), heroes.DataColumnOf("bossID"));
  const auto* boss = Map()->boss->GetComponent<StatusInfo>();
  ASSERT_NE(boss, nullptr);
  EXPECT_EQ(engine::numbers::FormatInt(boss->ID), bossForm) << "the record's hero in its boss form";
  EXPECT_TRUE(boss->CompareTag("enemy"));
  // Only a report for layer 15 is required, not a win: the second run may lose to the record boss.
  // If the bot goes away first, the condition stays false and the wait fails at its limit.
  ASSERT_TRUE(
      StepUntil([&] { return bot && !bot->report().layers.empty() && bot->report().layers.back().layer == 15; }, 2000))
      << "the record boss's fight was not decided";
}

TEST_F(AutoplayTest, FastRunPlaysThirtyLayersOfStreamsAndStoresTheDifficultyForTheHero) {
  // On the mode's own income (5 gold at layer 1) the bot's hero falls to the first layer's streams: the gold
  // switch takes it on.
  AutoplaySetup setup = RunOf("fast", "pyromancer", 100);
  // This value must come back as "2" in the hero's progress record once the run is complete.
  setup.difficulty = 2;
  const AutoplayReport report = PlayRun(setup);
  ASSERT_FALSE(report.stalled) << report.end;
  EXPECT_EQ(report.end, "run complete at layer 30");
  EXPECT_EQ(LayersWon(report), Range(1, 30));
  EXPECT_TRUE(HasRecord(report, "character progress pyromancer", "2"));
  // Catches a layer that counts as won with hardly any fight behind it.
  for (const AutoplayLayer& layer : report.layers) EXPECT_GE(layer.fightSeconds, 1.0) << "layer " << layer.layer;
}

TEST_F(AutoplayTest, TutorialPlaysItsFiveLayersAndSetsTheFirstTutorialFlag) {
  const AutoplayReport report = PlayRun(RunOf("tutorial", "", 40));
  ASSERT_FALSE(report.stalled) << report.end;
  EXPECT_EQ(report.end, "run complete at layer 5");
  EXPECT_EQ(LayersWon(report), Range(1, 5));
  // Each layer must show 9 + 40 = 49 gold; gold carried over from the layer before would push the
  // number above that.
  for (const AutoplayLayer& layer : report.layers)
    EXPECT_EQ(layer.gold, 9 + 40) << "the tutorial pays exactly 9 gold a layer, whatever was left";
  // The flag is checked twice: in the live component here and as a written record in the next
  // check.
  EXPECT_TRUE(Shop()->gameObject()->GetComponent<TutorialProgressManager>()->GetBool(0));
  EXPECT_TRUE(HasRecord(report, "tutorial flag 0", "true"));
}

TEST_F(AutoplayTest, RunWithoutAShopOpeningStopsWithAMessage) {
  AutoplaySetup setup = RunOf("normal", "knight");
  // Short enough to run out before a shop can open, so the run ends through the stall check and
  // not at the limit given to PlayRun.
  setup.stallSeconds = 0.25f;
  const AutoplayReport report = PlayRun(setup, 60);
  EXPECT_TRUE(report.stalled);
  EXPECT_TRUE(Autoplay::LastRunFailed());
  // Only this part of the message is fixed; text around it may change without breaking the test.
  EXPECT_NE(report.end.find("stalled: no shop opened"), std::string::npos) << report.end;
}

TEST_F(AutoplayTest, ThinkingBotWaitsItsSecondsBeforeEachShopAction) {
  constexpr float kThink = 0.5f;
  AutoplaySetup setup = RunOf("normal", "knight", 20);
  setup.thinkSeconds = kThink;
  StartBot(setup);
  ASSERT_TRUE(StepUntil([&] { return Map() && Shop()->shop->activeSelf(); }, 600)) << "no shop opened";
  // What a watcher sees change: the purse, the shop level and the three rows.
  auto seen = [] {
    // One list of five numbers lets a single comparison notice a change in any of them, hence the
    // casts to a common type.
    const ShopConfig& shop = *Shop();
    return std::vector<size_t>{static_cast<size_t>(shop.myGold), static_cast<size_t>(shop.shopLevel),
                               ShopConfig::Slots(shop.shopCards).size(), ShopConfig::Slots(shop.myCards).size(),
                               ShopConfig::Slots(shop.headCards).size()};
  };
  std::vector<double> changes{engine::Time::timeAsDouble()};  // the shop's opening, then each action seen
  // Without this step the 20 gold of help would count as the first action, coming right after the
  // opening and failing the gap check.
  Step();  // the bot's help of gold comes as it sees the shop open
  std::vector<size_t> last = seen();
  ASSERT_TRUE(StepUntil(
      [&] {
        // The condition doubles as the recorder: it runs on each step and notes the time of a
        // change before it looks whether the fight has started.
        if (seen() != last) changes.push_back(engine::Time::timeAsDouble());
        last = seen();
        return GameManager::config().startFighting;
      },
      120))
      << "the fight did not start";
  const double fightStart = engine::Time::timeAsDouble();
  // The opening is the first entry, so three entries mean at least two actions, such as a purchase
  // and a deployment.
  ASSERT_GE(changes.size(), 3u) << "the bot bought and deployed nothing";
  // Times are read once per step, so a measured gap can fall short by up to one frame. With a
  // frame of 0.02, a think of 0.5 passes from 0.48 on.
  const double frame = engine::Time::deltaTime();
  // Starts at 1 because each entry is compared with the one before it; entry 0 is the shop's
  // opening.
  for (size_t i = 1; i < changes.size(); ++i)
    EXPECT_GE(changes[i] - changes[i - 1], kThink - frame) << "action " << i << " came without its think";
  EXPECT_GE(fightStart - changes.back(), kThink - frame) << "the start button was pressed without a think";
}

TEST_F(AutoplayTest, WatchingBotLeavesTheShopToThePersonAndReportsTheLayer) {
  AutoplaySetup setup = RunOf("tutorial", "");
  setup.watchOnly = true;
  Autoplay& bot = StartBot(setup);
  engine::Ref<Autoplay> watcher(&bot);
  ASSERT_TRUE(StepUntil([&] { return Map() && Shop()->shop->activeSelf(); }, 600)) << "the bot did not start the run";
  ShopConfig& shop = *Shop();
  const int32_t gold = shop.myGold;
  // The condition is never true, so the game runs for the whole limit and gives the bot time to
  // act if it wrongly would.
  StepUntil([] { return false; }, 5);
  EXPECT_EQ(shop.myGold, gold) << "the bot bought something";
  EXPECT_TRUE(ShopConfig::Slots(shop.myCards).empty()) << "the bot deployed something";
  EXPECT_FALSE(GameManager::config().startFighting) << "the bot started the fight";

  // The person buys the first offer into the row and starts the fight.
  ASSERT_EQ(ShopActions::BuyToRow(shop, ShopConfig::Slots(shop.shopCards).front(), 0), ShopActionResult::Done);
  StepUntil([] { return false; }, 0.5);
  ShopActions::StartFight(shop);
  // Also ends when the bot has gone, so that the next check reports it at once instead of the wait
  // running to its limit.
  ASSERT_TRUE(StepUntil([&] { return !watcher || !watcher->report().layers.empty(); }, 300)) << "no layer reported";
  ASSERT_TRUE(watcher);
  const AutoplayLayer& layer = watcher->report().layers.front();
  EXPECT_EQ(layer.layer, 1);
  EXPECT_EQ(layer.cards.size(), 1u) << "the row the person fought with";
  EXPECT_FALSE(watcher->over()) << "the person answers the end windows, not the bot";
}

// ---- one shop ----

struct ShopCase {
  const char* what;
  std::vector<int32_t> deployed, bench, offers;
  int32_t gold, rowLength;
  std::vector<int32_t> row, benchAfter, offersLeft;  // when the bot is done
};
// GoogleTest finds this by argument lookup and prints the case's name instead of its raw bytes, so
// it must stay in the namespace of ShopCase.
void PrintTo(const ShopCase& c, std::ostream* os) { *os << c.what; }

class ShopBotTest : public testing::ShopRowsTest, public ::testing::WithParamInterface<ShopCase> {};

// In the merge case 3 gold pays for one card: the bot takes the second 10010 to pair with the one
// on the bench and leaves the tier 3 card 10070. In the bond case it takes 10030, which shares
// lightning with the deployed 10480, and again leaves 10070.
TEST_P(ShopBotTest, BuysWhatMergesOrFitsABondBeforeAHigherTierAndDeploysItsStrongestCards) {
  const ShopCase& c = GetParam();
  for (int32_t id : c.deployed) Deployed(id);
  for (int32_t id : c.bench) OnBench(id);
  for (int32_t id : c.offers) Offer(id);
  shop->myGold = c.gold;
  shop->myCardNum = c.rowLength;
  ShopBot bot;
  bot.Open();
  int steps = 0;
  // Next is asked again until it answers Done. The count of 1000 keeps a bot that never finishes
  // from hanging the test, and the check after the loop turns that into a failure.
  for (ShopBot::Step step = bot.Next(*shop); step != ShopBot::Step::Done && steps < 1000; step = bot.Next(*shop)) {
    // Waiting needs the game to move on before the bot is asked again; after other answers the
    // next question follows directly.
    if (step == ShopBot::Step::Waiting) Step();
    ++steps;
  }
  EXPECT_LT(steps, 1000) << "the bot did not finish";
  EXPECT_EQ(Ids(shop->myCards), c.row);
  // A replaced card does not return to the bench: when 10480 takes the only place from 10020, the
  // row is 10480 and the bench ends empty.
  EXPECT_EQ(Ids(shop->headCards), c.benchAfter);
  EXPECT_EQ(Ids(shop->shopCards), c.offersLeft);
}

// 10010 fire and 10020 frost are tier 1, star 1; 10030 lightning tier 1; 10070 combat and 10480 lightning tier 3.
INSTANTIATE_TEST_SUITE_P(
    Shops, ShopBotTest,
    ::testing::Values(
        ShopCase{"AMergeBeatsAHigherTier", {10480}, {10010}, {10070, 10010}, 3, 1, {10480}, {10010, 10010}, {10070}},
        ShopCase{"ABondOfTheRowBeatsAHigherTier", {10480}, {}, {10070, 10030}, 3, 5, {10480, 10030}, {}, {10070}},
        ShopCase{"ElseTheHighestTier", {}, {}, {10020, 10480}, 3, 5, {10480}, {}, {10020}},
        ShopCase{"AStrongerBenchCardTakesTheWeakestPlace", {10020}, {10480}, {}, 0, 1, {10480}, {}, {}},
        ShopCase{"WithoutGoldOnlyTheBenchCardIsDeployed", {}, {10020}, {10480}, 0, 5, {10020}, {}, {10480}}),
    [](const ::testing::TestParamInfo<ShopCase>& param) { return std::string(param.param.what); });

// ---- command line ----

struct LineCase {
  // The arguments as they follow the program's name.
  std::vector<std::string> args;
  std::string error;  // empty: accepted
};

TEST(AutoplayCommandLineTest, RefusesValuesThatDoNotFitTheRunWithAMessage) {
  // Several cases sit at a limit: difficulty 5 is accepted and 6 refused, a think of 61 is just
  // above the highest value, and -1 is below the lowest for gold and think alike. A line without
  // --mode is accepted too.
  const LineCase cases[] = {
      {{"--autoplay", "--mode", "normal", "--hero", "knight"}, ""},
      {{"--autoplay", "--mode", "tutorial"}, ""},
      {{"--autoplay", "--mode", "fast", "--hero", "druid", "--difficulty", "5", "--bot-gold", "30"}, ""},
      {{"--autoplay", "--mode", "battle", "--hero", "knight"}, "normal, fast or tutorial"},
      {{"--autoplay", "--mode", "normal"}, "needs --hero NAME"},
      {{"--autoplay", "--mode", "normal", "--hero", "knight", "--difficulty", "2"},
       "--difficulty goes with --mode fast"},
      {{"--autoplay", "--mode", "fast", "--hero", "knight", "--difficulty", "6"}, "a whole number from 1 to 5"},
      {{"--autoplay", "--hero", "knight", "--bot-gold", "-1"}, "a whole number from 0 to 100000"},
      {{"--autoplay", "--hero", "knight", "--think", "1.5"}, ""},
      {{"--autoplay", "--hero", "knight", "--think", "-1"}, "seconds from 0 to 60"},
      {{"--autoplay", "--hero", "knight", "--think", "61"}, "seconds from 0 to 60"},
      {{"--think", "2"}, "go with --autoplay"},
      {{"--autoplay", "--mode", "tutorial", "--watch"}, ""},
      {{"--watch"}, "go with --autoplay"},
      {{"--hero", "knight"}, "go with --autoplay"},
  };
  for (const LineCase& c : cases) {
    // A new object for each case, so no values carry over. Setup reads what parsing the options
    // left in it, so both steps must use the same object.
    AutoplayCommandLine line;
    const std::vector<engine::AppOption> options = line.Options();
    std::string error;
    const std::optional<engine::AppOptions> parsed = engine::ParseAppOptions(c.args, error, options);
    // Either step can refuse: parsing or, if that succeeds, the check of how the values fit
    // together. Both write to the same error text.
    const std::optional<AutoplaySetup> setup = parsed ? line.Setup(error) : std::nullopt;
    if (c.error.empty()) {
      EXPECT_TRUE(setup && error.empty()) << c.args.size() << " args: " << error;
    } else {
      EXPECT_FALSE(setup) << c.error;
      // The expected text is a fragment, so the message may say more around it.
      EXPECT_NE(error.find(c.error), std::string::npos) << "got: " << error;
    }
  }
}

// CheckAutoplaySetup returns a refusal, so an empty result means the setup is accepted; that is
// why EXPECT_FALSE marks the valid runs below.
TEST(AutoplayCommandLineTest, AnUnknownHeroIsRefusedNamingTheHeroesOfTheTalentTable) {
  const GameManager& config = GameManager::config();
  AutoplaySetup setup = RunOf("normal", "paladin");
  std::optional<FightRefusal> refusal = CheckAutoplaySetup(setup, config);
  ASSERT_TRUE(refusal);
  // The fault lies in the chosen hero, not in the game's tables, and the refusal must tell the two
  // apart.
  EXPECT_FALSE(refusal->brokenTables);
  for (const char* hero :
       {"knight", "ranger", "pyromancer", "frostwitch", "stormcaller", "beastmaster", "berserker", "druid"})
    EXPECT_NE(refusal->message.find(hero), std::string::npos) << hero;
  EXPECT_EQ(refusal->message.find("tutorial"), std::string::npos) << "the tutorial's hero is not a pick";
  EXPECT_TRUE(CheckAutoplaySetup(RunOf("normal", "tutorial"), config)) << "the tutorial hero outside the tutorial";
  EXPECT_FALSE(CheckAutoplaySetup(RunOf("normal", "druid"), config));
  EXPECT_FALSE(CheckAutoplaySetup(RunOf("tutorial", ""), config)) << "the tutorial plays its own hero";
}

}  // namespace
}  // namespace game
