// The records screens: the archive text reader (what it accepts and what it skips), the records of the
// current save slot in the shop's window and the start screen's, the records of a challenge archive, and the
// fast-mode difficulty display. With BRAWNEL_SHOT_DIR set, both records screens are also written there.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/io/prefs.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/meta/archive_text.h"
#include "game/meta/difficulty_level.h"
#include "game/meta/player_pref_ex.h"
#include "game/meta/save_file_window.h"
#include "game/meta/save_manager.h"
#include "game/meta/view_archive.h"
#include "game/run/cards/show_card.h"
#include "game/run/shop_config.h"
#include "game/scenes/records_windows.h"
#include "support/canvas_shot.h"
#include "support/shop_object.h"
#include "test_start_screen_fixture.h"

namespace game {
namespace archive_text {
// Readable failures.
std::ostream& operator<<(std::ostream& out, const Entry& entry) {
  // The operator stands in the namespace of Entry so that gtest finds it through the argument's
  // type; from another namespace a failure would print raw bytes. An entry reads like {15,
  // "knight", {10010 }}.
  out << "{" << entry.layer << ", \"" << entry.hero << "\", {";
  for (const int32_t id : entry.cards) out << id << " ";
  return out << "}}";
}
}  // namespace archive_text

namespace {

using archive_text::Entry;

// Cards of the shipped tables.
constexpr int32_t kFireBolt = 10010, kFrostShard = 10020, kChainLightning = 10480;
constexpr int32_t kChallengeTitleRow = 330;

// One text for the reader and the entries it must give, in order; `what` names the case in a
// failure.
struct ReadCase {
  const char* what;
  std::string text;
  std::vector<Entry> shown;
};

// The separator goes between pieces and not after the last: "10010" three times with "," gives
// "10010,10010,10010".
std::string Repeated(const std::string& piece, std::size_t count, const std::string& separator) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) text += (i ? separator : "") + piece;
  return text;
}

TEST(ArchiveTextTest, ShowsTheEntriesItAcceptsAndSkipsTheRest) {
  // Parts are split at ";" and their place sets the layer: 15, 30, 45, 60, 75, 90, then 100. A
  // part needs exactly one ":", between hero and card ids. A dropped part still uses up its place,
  // so in "nobody:10010;ranger:10020" the ranger stays at 30. Among the ids, blanks around a
  // number are accepted, so " 10480 " counts, while ids too large for 32 bits, negative ones and
  // those of no card fall out one by one.
  const std::vector<ReadCase> cases = {
      {"an empty text", "", {}},
      {"one piece", "knight10010", {}},
      {"two pieces", "knight:10010", {{15, "knight", {kFireBolt}}}},
      {"three pieces", "knight:10010:10020", {}},
      {"a piece that is no number", "knight:10010,x,10020", {{15, "knight", {kFireBolt, kFrostShard}}}},
      {"a layer without a record", ":", {{15, "", {}}}},
      {"an unknown hero", "nobody:10010;ranger:10020", {{30, "ranger", {kFrostShard}}}},
      {"a path for a hero", "../../knight:10010", {}},
      {"huge ids, ids of no card, a sign, blanks",
       "druid:99999999999,10010,2147483647,-10480, 10480 ,0,,404040",
       {{15, "druid", {kFireBolt, kChainLightning}}}},
      {"all seven layers, the eighth part ignored", ":;:;:;:;:;:;knight:10480;knight:10010",
       {{15, "", {}}, {30, "", {}}, {45, "", {}}, {60, "", {}}, {75, "", {}}, {90, "", {}},
        {100, "knight", {kChainLightning}}}},
      {"entries past one without two pieces", "knight;ranger:10010", {{30, "ranger", {kFireBolt}}}},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(archive_text::Read(c.text), c.shown);
  }
}

TEST(ArchiveTextTest, CapsTheCardsOfAnEntryAndTheLengthOfTheText) {
  // The text is 7 + 1200 * 5 + 1199 = 7206 bytes. An entry does come back, so it is the cap on
  // cards that cuts here and not the one on length.
  const std::vector<Entry> capped = archive_text::Read("knight:" + Repeated("10010", 1200, ","));
  ASSERT_EQ(capped.size(), 1u);
  EXPECT_EQ(capped[0].cards.size(), archive_text::kMaxCardsPerEntry);

  // Commas only add empty ids, which are skipped, so the padding changes the length and nothing
  // else.
  const std::string padding(archive_text::kMaxTextBytes, ',');
  // "knight:10010" has 12 characters, so taking 12 off the padding makes the text exactly
  // kMaxTextBytes long. The line below is 12 over, and the whole text is refused rather than cut
  // short.
  EXPECT_EQ(archive_text::Read("knight:10010" + padding.substr(12)).size(), 1u) << "just within the cap";
  EXPECT_TRUE(archive_text::Read("knight:10010" + padding).empty()) << "beyond the cap";
}

// The shop object with its records window, the save slot store filled by each test.
class SlotRecordsTest : public testing::ShopObjectTest {
 protected:
  // Writes a record as the slot keeps it: the hero under the layer's key and each skill under the
  // layer and its index, counted from 0. Index 0 is the basic attack, which the screens leave out.
  void Record(int32_t layer, const std::string& hero, const std::vector<int32_t>& skills) {
    shop->playerPrefEx->SetString(pref_keys::BossPlayerKey(layer), hero);
    for (std::size_t i = 0; i < skills.size(); ++i)
      shop->playerPrefEx->SetInt(pref_keys::BossSkillKey(layer, static_cast<int32_t>(i)), skills[i]);
  }
  // The entries the records window shows once opened: layer label, portrait and card ids.
  struct Shown {
    std::string layer, portrait;
    std::vector<int32_t> cards;
    // Compares layer, portrait and cards together, so a wrong order of the cards fails as well.
    bool operator==(const Shown&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Shown& s) {
      out << "{" << s.layer << ", \"" << s.portrait << "\", {";
      for (const int32_t id : s.cards) out << id << " ";
      return out << "}}";
    }
  };
  // Reads the entries back from the built children and not from the stored records, so the tests
  // see what the player would. An entry without a portrait gives an empty sprite name.
  static std::vector<Shown> Entries(const engine::Ref<engine::GameObject>& window) {
    std::vector<Shown> shown;
    const ArchiveList* list = window->GetComponent<ArchiveList>();
    for (engine::Transform* child : list->content->transform()->children()) {
      const auto* entry = child->gameObject()->GetComponent<ViewArchive_Boss>();
      Shown s{entry->layerText->text(), entry->playerImage->sprite, {}};
      for (const ShowCard* card : child->gameObject()->GetComponentsInChildren<ShowCard>()) s.cards.push_back(card->ID);
      shown.push_back(s);
    }
    return shown;
  }
  std::vector<Shown> OpenRecords() {
    shop->OnClickViewArchive();
    Step();
    return Entries(shop->viewArchive);
  }
};

TEST_F(SlotRecordsTest, ListsTheRecordsUpToTheFirstLayerWithoutOneTheirCardsLastFirst) {
  // With nothing recorded the window still opens; the note takes the place of the entries.
  EXPECT_TRUE(OpenRecords().empty());
  const ArchiveList* list = shop->viewArchive->GetComponent<ArchiveList>();
  EXPECT_TRUE(list->emptyNote->activeSelf()) << "an empty list says so";
  shop->OnClickCloseWindow();

  // The first skill is the basic attack and is not listed; the other three appear last first:
  // 10010, 10480, 10020 become 10020, 10480, 10010.
  Record(15, "knight", {70210, kFireBolt, kChainLightning, kFrostShard});
  Record(45, "ranger", {70210, kFireBolt});  // beyond the missing 30: not listed
  EXPECT_EQ(OpenRecords(), (std::vector<Shown>{
                               {"15", "Arts/PlayerImage/knight", {kFrostShard, kChainLightning, kFireBolt}}}));

  // Filling the gap at 30 also brings out the record of 45 written earlier, since the list runs on
  // until the first layer without a record.
  Record(30, "druid", {70210});  // the basic attack alone: no cards
  // Closed and opened again, because a window already open would not take in the new record.
  shop->OnClickCloseWindow();
  EXPECT_EQ(OpenRecords(), (std::vector<Shown>{
                               {"15", "Arts/PlayerImage/knight", {kFrostShard, kChainLightning, kFireBolt}},
                               {"30", "Arts/PlayerImage/druid", {}},
                               {"45", "Arts/PlayerImage/ranger", {kFireBolt}}}))
      << "each showing rebuilds the list";
  EXPECT_FALSE(list->emptyNote->activeSelf());
  Step(2);  // the captions take their language when they start
  testing::ShotOfFrame("records_slot");
}

TEST_F(SlotRecordsTest, AnEditedSlotShowsNeitherAPortraitOfAnUnknownHeroNorCardsOfNoTable) {
  // Unlike an archive's part, a slot record with an unknown hero keeps its entry: only the
  // portrait stays empty, so no path is built from the stored name. The ids 99999 and -3 belong to
  // no card and are left out.
  Record(15, "../../secret", {70210, kFireBolt, 99999, -3});
  EXPECT_EQ(OpenRecords(), (std::vector<Shown>{{"15", "", {kFireBolt}}}));
}

TEST_F(SlotRecordsTest, HoveringARecordsCardOpensTheWindowsBigCard) {
  Record(15, "knight", {70210, kChainLightning});
  OpenRecords();
  const auto* list = shop->viewArchive->GetComponent<ArchiveList>();
  auto* card = list->content->GetComponentInChildren<ShowCard>();
  ASSERT_TRUE(card);
  engine::PointerEventData pointer;
  card->OnPointerEnter(pointer);
  EXPECT_TRUE(list->bigCard->activeSelf());
  Step(30);
  testing::ShotOfFrame("records_slot_big_card");
  card->OnPointerExit(pointer);
  EXPECT_FALSE(list->bigCard->activeSelf());

  card->OnPointerEnter(pointer);
  shop->OnClickCloseWindow();  // closed under the pointer: no exit comes
  OpenRecords();
  EXPECT_FALSE(list->bigCard->activeSelf()) << "the window opens again without the old big card";
}

TEST_F(SlotRecordsTest, TheChallengeScreenShowsTheOpenItemsArchiveElseThePreferencesOne) {
  // It has no open item yet, so the first showing must fall back to the text in the preferences.
  auto* items = engine::GameObject::Create("SaveFile_Window")->AddComponent<SaveFile_Window>();
  engine::GameObject* canvas = ui::MakeCanvas("Challenge canvas", 100);
  engine::GameObject* window =
      BuildChallengeRecordsWindow(canvas->transform(), {1500, 860}, kChallengeTitleRow, ui::kRunWindow, items);
  // Stored before the window is first shown, because the window reads its archive at that moment.
  engine::PlayerPrefs::SetString(pref_keys::kFileIdMetadata, "ranger:10020;;druid:10010");
  window->SetActive(true);
  Step();
  // The empty second part is no entry; the third is layer 45's.
  EXPECT_EQ(Entries(window), (std::vector<Shown>{{"15", "Arts/PlayerImage/ranger", {kFrostShard}},
                                                 {"45", "Arts/PlayerImage/druid", {kFireBolt}}}));

  auto* item = engine::GameObject::Create("Item")->AddComponent<SaveFile>();
  // By place: knight at 15, an empty record at 30, ranger at 45 without the "x", nobody dropped at
  // 60, berserker at 75. The cards keep the order of the text, where a slot's records list them
  // last first.
  item->metadata = "knight:10480,10020,10010;:;ranger:10020,x,10010;nobody:10010;berserker:10480";
  // From here on the item's archive is taken, although the preferences still hold the other one.
  items->saveFile = item;
  // Off and on again, since the archive is read on showing.
  window->SetActive(false);
  window->SetActive(true);
  shop->BG_Image->SetActive(true);  // the shop's dimming, as its windows open over it
  Step(30);
  EXPECT_EQ(Entries(window),
            (std::vector<Shown>{{"15", "Arts/PlayerImage/knight", {kChainLightning, kFrostShard, kFireBolt}},
                                {"30", "", {}},
                                {"45", "Arts/PlayerImage/ranger", {kFrostShard, kFireBolt}},
                                {"75", "Arts/PlayerImage/berserker", {kChainLightning}}}));
  testing::ShotOfFrame("records_challenge");
}

// The start screen's own records window and its difficulty display.
class StartScreenRecordsTest : public testing::StartScreenTest {};

TEST_F(StartScreenRecordsTest, TheRecordsButtonListsTheSlotsRecords) {
  // The keys are spelled out here instead of built by pref_keys, so this also pins the stored
  // format. Skill 0 is the basic attack, which leaves one card, 10480.
  Open(pref_keys::kModeNormal, {{"player15", "knight"}, {"Boss_15_skillsList_0", "70210"},
                                {"Boss_15_skillsList_1", "10480"}});
  Click(Find("Button_308"));
  ASSERT_TRUE(Shown(Screen().viewArchive));
  const auto* list = Screen().viewArchive->GetComponent<ViewArchive>();
  ASSERT_EQ(list->content->transform()->childCount(), 1);
  EXPECT_EQ(list->content->GetComponentInChildren<ShowCard>()->ID, kChainLightning);
  Step(2);  // the captions take their language when they start
  testing::ShotOfFrame("records_start_screen");
}

TEST_F(StartScreenRecordsTest, TheDifficultyDisplayMarksTheDifficultiesThatMayBeChosen) {
  // One difficulty beyond the highest one won may be chosen, up to the fifth: none won marks 1, 2
  // won marks 3, and 5 won stays at 5.
  struct Case {
    int32_t highest;  // 0: no progress file
    int32_t marked;
  };
  Open(pref_keys::kModeFast);
  auto* progress = Shop()->GetComponent<SaveManager>();
  for (const Case c : {Case{0, 1}, Case{2, 3}, Case{5, 5}}) {
    SCOPED_TRACE(c.highest);
    // Each case starts without progress, so the highest difficulty comes from that case alone.
    progress->ClearProgress();
    if (c.highest > 0) progress->UpdateCharacterProgress("ranger", c.highest);
    Screen().OnClickStartGame();  // fast mode: the difficulty window opens
    ASSERT_TRUE(Shown(Screen().difficulty_Level));
    const auto* display = Screen().difficulty_Level->GetComponent<Difficulty_Level>();
    // An ASSERT, as the loop below indexes five images.
    ASSERT_EQ(display->level_ImageList.size(), 5u);
    // The index counts from 0 while difficulties count from 1. With 3 marked, indexes 0 to 2 have
    // the choosable colour and 3 and 4 the locked one.
    for (int32_t i = 0; i < 5; ++i)
      EXPECT_EQ(display->level_ImageList[static_cast<std::size_t>(i)]->color,
                i < c.marked ? Difficulty_Level::kChoosable : Difficulty_Level::kLocked)
          << "difficulty " << i + 1;
    if (c.highest == 2) {
      Step(2);  // the captions take their language when they start
      testing::ShotOfFrame("difficulty_two_won");
    }
    // Goes back from the difficulty window, so that the next case opens it afresh.
    Screen().OnClickOther();
  }
  // Leaves no progress behind for what runs after this test.
  progress->ClearProgress();
}

}  // namespace
}  // namespace game
