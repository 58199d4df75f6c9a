// The challenge entry: a shared boss archive played as mode "challenge". Its records go into the save slot
// store in memory only (known heroes, cards of the game, each hero's own basic attack), the player's slot file
// stays byte for byte what it was, a refused archive changes nothing, the start screen's way back leads to the
// item's details, and a challenge won at its last layer adds the item's id to the finished items.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/io/prefs.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"
#include "game/data/game_manager.h"
#include "game/data/my_read_csv.h"
#include "game/menus/main_screen.h"
#include "game/menus/select_character.h"
#include "game/meta/archive_text.h"
#include "game/meta/challenge_entry.h"
#include "game/meta/player_pref_ex.h"
#include "game/meta/pref_keys.h"
#include "game/meta/save_game_manager.h"
#include "game/meta/start_interface.h"
#include "game/meta/workshop_item_manager.h"
#include "game/run/bot/autoplay.h"
#include "game/run/shop_config.h"
#include "support/run_fixture.h"
#include "support/scene_fixture.h"
#include "support/write_file.h"

namespace game {
namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;
using engine::PlayerPrefs;

// Cards of the shipped tables.
constexpr int32_t kFireBolt = 10010, kFrostShard = 10020, kChainLightning = 10480;

// The basic attack of a hero's unit in the shipped tables, as decimal text.
std::string BasicAttack(const std::string& hero) {
  // Goes from the hero's row in the talent table to its unit id, and from that unit's row to its
  // attackSkill cell. The hero must be in the talent table.
  const GameManager& config = GameManager::config();
  const std::string& unit = config.talentList.Cell(config.talentList.RowOf(hero), config.talentList.DataColumnOf("id"));
  return MyReadCSV::FindInList(config.npcList.Find(unit), "attackSkill");
}

// Pairs up the store's two parallel lists by index. The stored order is kept, so comparing two
// results checks the order of the keys as well as their values.
Pairs Content(const PlayerPrefEx& store) {
  Pairs pairs;
  for (std::size_t i = 0; i < store.m_key_List.size(); ++i)
    pairs.emplace_back(store.m_key_List[i], store.m_value_List[i]);
  return pairs;
}

void Put(PlayerPrefEx& store, const Pairs& pairs) {
  for (const auto& [key, value] : pairs) store.SetString(key, value);
}

// Binary mode keeps line ends as they are on disk. A file that cannot be opened gives an empty
// string.
std::string Bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ChallengeSlotStoreTest : public engine::testing::SceneTest {
 protected:
  // Creates the store on first use and returns the same one afterwards, so the cases of one test
  // run on a store that still holds the previous result.
  PlayerPrefEx& Store() {
    if (!store_) store_ = engine::GameObject::Create("shop")->AddComponent<PlayerPrefEx>();
    return *store_;
  }
  engine::Ref<PlayerPrefEx> store_;
};

TEST_F(ChallengeSlotStoreTest, TheStoreHoldsOnlyTheRecordsOfKnownHeroesEachWithItsOwnBasicAttack) {
  struct Case {
    const char* what;
    std::string text;
    int32_t records;
    Pairs content;
  };
  // Entries are split by semicolons and their position gives the layer: the first is 15, the
  // second 30, the seventh 100. Card lists run last first, so 10480,10020 makes skill 1 10020 and
  // skill 2 10480. Skill 0 is not in the text; it comes from the hero's own unit. Of
  // 99999999999,10010,-5,abc just 10010 is kept, and the numbering closes up around the dropped
  // ones.
  const std::vector<Case> cases = {
      {"no text", "", 0, {}},
      {"seven layers without a record", ":;:;:;:;:;:;:", 0, {}},
      {"cards listed last first, kept from skill 1 up",
       "knight:10480,10020",
       1,
       {{"player15", "knight"},
        {"Boss_15_skillsList_0", BasicAttack("knight")},
        {"Boss_15_skillsList_1", "10020"},
        {"Boss_15_skillsList_2", "10480"}}},
      {"unknown heroes, a hero without a boss form, a path and a broken entry make no record",
       "nobody:10010;tutorial:10010;:;../x:10010;ranger;:;druid:99999999999,10010,-5,abc",
       1,
       {{"player100", "druid"}, {"Boss_100_skillsList_0", BasicAttack("druid")}, {"Boss_100_skillsList_1", "10010"}}},
      {"a record with its basic attack only", ":;berserker:", 1,
       {{"player30", "berserker"}, {"Boss_30_skillsList_0", BasicAttack("berserker")}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A record of another layer, the progress and the end mark must all go, even when the text
    // yields no record.
    Put(Store(), {{"player45", "ranger"}, {"maxLayer", "90"}, {"GameOver", "1"}});
    EXPECT_EQ(challenge_entry::FillSlotStore(Store(), c.text), c.records);
    EXPECT_EQ(Content(Store()), c.content) << "the slot's own keys are gone";
  }
}

TEST_F(ChallengeSlotStoreTest, AnUploadedSlotsRecordsComeBackAsTheyWereWritten) {
  // Skill 0 is already each hero's own basic attack here. The archive does not bring back another
  // value, so the round trip is exact just for such records.
  const Pairs records = {
      {"player15", "pyromancer"},   {"Boss_15_skillsList_0", BasicAttack("pyromancer")},
      {"Boss_15_skillsList_1", std::to_string(kFireBolt)}, {"Boss_15_skillsList_2", std::to_string(kChainLightning)},
      {"player90", "frostwitch"},   {"Boss_90_skillsList_0", BasicAttack("frostwitch")},
      {"Boss_90_skillsList_1", std::to_string(kFrostShard)},
  };
  Put(Store(), records);
  const std::string text = SaveGameManager::ArchiveText(Store());
  // Two is the number of heroes recorded, at layers 15 and 90, not the number of keys.
  EXPECT_EQ(challenge_entry::FillSlotStore(Store(), text), 2);
  EXPECT_EQ(Content(Store()), records);
}

// The program booted to its main screen on a save slot of the player's own.
class ChallengeEntryTest : public testing::RunTest {
 protected:
  static constexpr uint64_t kItem = 7;
  // Two records, the second (layer 100) a boss the bot's row beats at once.
  inline static const std::string kArchive = "knight:10480,10020;:;:;:;:;:;ranger:";

  // The slot file is written before the boot, which loads it, and its bytes are remembered before
  // the program has had a chance to touch it.
  void SetUp() override {
    RunTest::SetUp();
    test_support::WriteFile(SlotFile(), R"({"key_List":["player15","Boss_15_skillsList_0","maxLayer"],)"
                                        R"("value_List":["druid","10010","20"]})");
    ownSlot_ = Bytes(SlotFile());
    BootToMainScreen();
  }
  std::filesystem::path SlotFile() const { return DataFolder() / "PlayerData.VASK"; }
  // Looks the screen up by tag on each call, because a restart of the program replaces it.
  static MainScreen& Menu() {
    engine::GameObject* go = engine::GameObject::FindWithTag(MainScreen::kTag);
    EXPECT_TRUE(go && go->GetComponent<MainScreen>()) << "no main screen";
    return *go->GetComponent<MainScreen>();
  }
  // A null reference counts as not shown, and so does an active object under an inactive parent.
  static bool Shown(const engine::Ref<engine::GameObject>& object) { return object && object->activeInHierarchy(); }
  static Pairs Slot() { return Content(*Shop()->playerPrefEx); }
  static SelectCharacter_Button& Hero(const StartInterface& screen, const std::string& name) {
    engine::Transform* entry = screen.transform()->Find("CharacterList/Hero_" + name);
    EXPECT_TRUE(entry && entry->gameObject()->GetComponent<SelectCharacter_Button>()) << "no hero " << name;
    return *entry->gameObject()->GetComponent<SelectCharacter_Button>();
  }

  std::string ownSlot_;
};

TEST_F(ChallengeEntryTest, EnteringKeepsTheArchiveInMemoryAndOpensTheStartScreen) {
  // Makes sure that the player's records were in memory first; otherwise their absence later would
  // prove nothing.
  ASSERT_EQ(Slot(), (Pairs{{"player15", "druid"}, {"Boss_15_skillsList_0", "10010"}, {"maxLayer", "20"}}))
      << "the player's own slot is loaded";
  MainScreen& menu = Menu();
  StartInterface* screen = menu.startScreen();
  ASSERT_TRUE(screen && screen->characterList);
  ASSERT_EQ(screen->characterList->playerNum, 4) << "a slot that has won layer 20 has four heroes";
  ASSERT_TRUE(challenge_entry::EnterChallenge(menu, kItem, kArchive));

  EXPECT_EQ(PlayerPrefs::GetString(pref_keys::kMode), "challenge");
  EXPECT_EQ(PlayerPrefs::GetString(pref_keys::kFileId), "7");
  EXPECT_EQ(PlayerPrefs::GetString(pref_keys::kFileIdMetadata), kArchive);
  // The archive's first and seventh entries become layers 15 and 100. The player's maxLayer is
  // gone from memory along with the druid.
  EXPECT_EQ(Slot(), (Pairs{{"player15", "knight"},
                           {"Boss_15_skillsList_0", BasicAttack("knight")},
                           {"Boss_15_skillsList_1", "10020"},
                           {"Boss_15_skillsList_2", "10480"},
                           {"player100", "ranger"},
                           {"Boss_100_skillsList_0", BasicAttack("ranger")}}));
  EXPECT_TRUE(Shown(menu.startInterface));
  EXPECT_FALSE(Shown(menu.challengeMode)) << "the browser gives way to the start screen";
  EXPECT_EQ(screen->characterList->playerNum, 8) << "the hero list is the challenge's: every hero";
  EXPECT_TRUE(Hero(*screen, "knight").IsBossHero()) << "the archive's heroes stand as its bosses";
  EXPECT_FALSE(Hero(*screen, "druid").IsBossHero()) << "the player's own records are out of the list";
  // Gives a delayed save some frames to happen before the file is compared.
  Step(10);
  EXPECT_EQ(Bytes(SlotFile()), ownSlot_);
}

TEST_F(ChallengeEntryTest, ARefusedArchiveChangesNothing) {
  struct Case {
    const char* what;
    uint64_t item;
    std::string text;
  };
  // The last text is over the limit because kArchive comes on top of kMaxTextBytes commas,
  // although it begins with records that are accepted on their own.
  const std::vector<Case> cases = {
      {"no item", 0, kArchive},
      {"only unknown heroes", kItem, "nobody:10010;../../PlayerData:1"},
      {"no record at all", kItem, ":;:;:;:;:;:;:"},
      {"too long", kItem, kArchive + std::string(archive_text::kMaxTextBytes, ',')},
  };
  // A copy taken once before the loop. The cases share one running program, so a change made by
  // one would also show in those after it.
  const Pairs own = Slot();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(challenge_entry::EnterChallenge(Menu(), c.item, c.text));
    EXPECT_EQ(PlayerPrefs::GetString(pref_keys::kMode), "normal");
    // The key must be absent, not merely empty.
    EXPECT_FALSE(PlayerPrefs::HasKey(pref_keys::kFileId));
    EXPECT_EQ(Slot(), own);
  }
}

TEST_F(ChallengeEntryTest, AChallengeOffersNoResetOfThePlayersOwnSlot) {
  MainScreen& menu = Menu();
  StartInterface* screen = menu.startScreen();
  ASSERT_TRUE(screen);
  // A normal run comes first to show that the button does appear, so that its absence afterwards
  // is due to the challenge.
  menu.OnClickNormalMode();
  Step();
  EXPECT_TRUE(Shown(screen->resetButton)) << "a normal run's slot can be reset";
  ASSERT_TRUE(challenge_entry::EnterChallenge(menu, kItem, kArchive));
  Step();
  EXPECT_FALSE(Shown(screen->resetButton)) << "the records shown are the archive's, not the player's";
  const Pairs archive = Slot();
  // Calls the handler directly, past the hidden button, so the handler itself has to leave both
  // the file and the records in memory alone.
  screen->OnClickResetGame_ConfirmWindow();  // as if its confirmation were still open
  Step(10);
  EXPECT_EQ(Bytes(SlotFile()), ownSlot_);
  EXPECT_EQ(Slot(), archive);
}

TEST_F(ChallengeEntryTest, TheStartScreensWayBackLeadsToTheItemsDetails) {
  MainScreen& menu = Menu();
  // Opens the challenge browser first, as a player would, so there is a list that could wrongly
  // come back.
  menu.OnClickChallengeMode();
  ASSERT_TRUE(challenge_entry::EnterChallenge(menu, kItem, kArchive));
  Step();
  engine::Transform* back = menu.startInterface->transform()->Find("Button_Return");
  ASSERT_TRUE(back);
  // A click is queued as pointer frames, and the loop below steps until they are used up.
  auto* events = engine::EventSystem::current();
  ASSERT_TRUE(events->SimulateClick(back->gameObject()));
  while (events->queuedPointerFrames() > 0) Step();

  EXPECT_FALSE(Shown(menu.startInterface));
  EXPECT_TRUE(Shown(menu.saveFile_Window)) << "the details of the item played";
  EXPECT_FALSE(Shown(menu.challengeMode)) << "the list stays hidden behind them";
  EXPECT_FALSE(Shown(menu.buttonList));
}

TEST_F(ChallengeEntryTest, AChallengeWonAtItsLastLayerFinishesTheItemOnceAndLeavesTheSlotFileAlone) {
  // Item 3 is already finished, so the result also shows that earlier entries are kept. The
  // program has booted by now, hence the explicit load on the next line.
  test_support::WriteFile(DataFolder() / "WorkshopItems.VASK", R"({"itemIdList":["3"]})");
  Shop()->GetComponent<WorkshopItemManager>()->LoadFromJson();
  // The first run adds item 7; the second wins it again after a restart and must not add it twice.
  for (uint32_t run = 1; run <= 2; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    if (run == 2) {  // the program started again, the finished items read back from their file
      ResetProgramState(run);
      BootToMainScreen();
    }
    MainScreen& menu = Menu();
    ASSERT_TRUE(challenge_entry::EnterChallenge(menu, kItem, kArchive));
    // Straight to the last layer, whose record boss has only its basic attack.
    StartInterface* screen = menu.startScreen();
    ASSERT_TRUE(screen && screen->InitialLayer);
    // The run starts at the layer typed here, which saves playing through the ones before it.
    screen->InitialLayer->set_text("100");

    AutoplaySetup setup;
    setup.mode = "challenge";
    setup.hero = "pyromancer";
    setup.botGold = 100;
    setup.printLines = false;
    // The reference turns false if the bot's object goes away. The wait below ends in that case
    // too, and the ASSERT after it tells the two endings apart.
    engine::Ref<Autoplay> bot(Autoplay::Create(setup));
    ASSERT_TRUE(StepUntil([&] { return !bot || bot->over(); }, 4000)) << "the challenge run did not end";
    ASSERT_TRUE(bot);
    const AutoplayReport& report = bot->report();
    // Checked before the layer, since a run that stalled on layer 100 would have reached it
    // without winning.
    ASSERT_FALSE(report.stalled) << report.end;
    ASSERT_EQ(report.layerReached, 100) << report.end;
    // The end mark is set in the store in memory, while the slot file compared below stays as it
    // was.
    EXPECT_EQ(Shop()->playerPrefEx->GetString(pref_keys::kGameOver.str()), std::optional<std::string>("1"));

    // The same text is expected after both runs: 7 is appended behind 3 once, and the second win
    // leaves the file as it is.
    EXPECT_EQ(Bytes(DataFolder() / "WorkshopItems.VASK"), R"({"itemIdList":["3","7"]})");
    EXPECT_EQ(Bytes(SlotFile()), ownSlot_) << "the challenge never writes the player's slot";
  }
}

}  // namespace
}  // namespace game
