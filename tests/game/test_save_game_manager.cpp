// The boss archive upload of the start screen: the archive text written from a save slot's boss records (and
// read back by the records screen), the upload form's checks, and the item it publishes with the slot file.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/io/prefs.h"
#include "engine/services/storefront_folder.h"
#include "engine/services/workshop_store.h"
#include "engine/ui/input_field.h"
#include "game/meta/archive_text.h"
#include "game/meta/player_pref_ex.h"
#include "game/meta/save_game_manager.h"
#include "game/meta/start_interface.h"
#include "game/online/steam_manager.h"
#include "tests/support/save_folder.h"

namespace game {
namespace {

using archive_text::Entry;
using engine::GameObject;
using engine::LogLevel;

// Cards of the shipped tables.
constexpr int32_t kFireBolt = 10010, kFrostShard = 10020, kChainLightning = 10480;

// Tests of the path from a slot's boss records to a published workshop item. Records are put in
// the slot store, ArchiveText turns them into one line of text, and archive_text::Read turns that
// line back into entries. The upload tests add the form and its windows, click through the
// manager's handlers, and judge the outcome by which windows are shown, what was logged, the text
// kept in metadata and the item found in the workshop folder. The manager reads the same store
// that the tests fill, while the slot file is written separately.
class SaveGameManagerTest : public testing::SaveFolderTest {
 protected:
  PlayerPrefEx& Store() {
    if (!store_) store_ = holder_->AddComponent<PlayerPrefEx>();
    return *store_;
  }
  // Boss record of `layer`: its hero and its skills from index 0 (the basic attack) on.
  void Record(int32_t layer, const std::string& hero, const std::vector<int32_t>& skills) {
    Store().SetString(pref_keys::BossPlayerKey(layer), hero);
    for (std::size_t i = 0; i < skills.size(); ++i)
      Store().SetInt(pref_keys::BossSkillKey(layer, static_cast<int32_t>(i)), skills[i]);
  }
  // The text is built straight from the store in memory, so these tests need no slot file and no
  // manager object.
  std::string Text() { return SaveGameManager::ArchiveText(Store()); }

  PlayerPrefEx* store_ = nullptr;
};

// Each entry is hero, colon, then cards joined by commas; semicolons separate the entries. Their
// places stand for layers 15, 30, 45, 60, 75, 90 and 100, so an entry without a record is still
// written, as a lone colon.
TEST_F(SaveGameManagerTest, ArchiveTextHasSevenEntriesOfHeroAndCardsLastFirst) {
  EXPECT_EQ(Text(), ":;:;:;:;:;:;:") << "a slot without any boss record";

  // Index 0 holds 10010 and is dropped; the rest is walked from the end, which gives 30250,10020.
  Record(15, "H", {10010, 10020, 30250});
  EXPECT_EQ(Text(), "H:30250,10020;:;:;:;:;:;:") << "the basic attack is left out, the last skill comes first";

  Record(30, "knight", {10010});
  Record(100, "ranger", {10010, 10020, 10480, 10020});
  EXPECT_EQ(Text(), "H:30250,10020;knight:;:;:;:;:;ranger:10020,10480,10020")
      << "a record of only its basic attack has no cards";

  // Layer 45 has no hero and no index 0, yet its cards are listed. Indices 1 and 2 give
  // 10020,10010, and 10480 at index 4 is lost behind the gap at 3. The basic attack is left out by
  // its index, not its id: 10010 at index 1 stays.
  Store().SetInt(pref_keys::BossSkillKey(45, 1), 10010);
  Store().SetInt(pref_keys::BossSkillKey(45, 2), 10020);
  Store().SetInt(pref_keys::BossSkillKey(45, 4), 10480);
  EXPECT_EQ(Text(), "H:30250,10020;knight:;:10020,10010;:;:;:;ranger:10020,10480,10020")
      << "the skills stop at the first missing index";
}

// Written as it is, this name would add a semicolon and a colon and push the druid to a later
// layer. Only the name is dropped: the card 10020 stays in the first entry.
TEST_F(SaveGameManagerTest, AHeroNameHoldingASeparatorLeavesItsEntryEmpty) {
  Record(15, "knight;ranger:1", {10010, 10020});
  Record(30, "druid", {10010, 10480});
  EXPECT_EQ(Text(), ":10020;druid:10480;:;:;:;:;:") << "the later entries keep their layers";
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, "layer 15"));
}

TEST_F(SaveGameManagerTest, TheRecordsScreenReadsBackWhatTheUploadWrote) {
  Record(15, "knight", {kFireBolt, kFrostShard, kChainLightning});
  Record(60, "druid", {kFireBolt, kChainLightning});
  Record(100, "ranger", {kFireBolt});
  const std::vector<Entry> read = archive_text::Read(Text());
  // Reading restores the layer from the place in the text and keeps the written order of the
  // cards, last first. The basic attack is not restored, and empty entries come back with their
  // layer.
  const std::vector<Entry> expected = {{15, "knight", {kChainLightning, kFrostShard}},
                                       {30, "", {}},
                                       {45, "", {}},
                                       {60, "druid", {kChainLightning}},
                                       {75, "", {}},
                                       {90, "", {}},
                                       {100, "ranger", {}}};
  EXPECT_EQ(read, expected);
}

TEST_F(SaveGameManagerTest, TheSlotFileIsTheCurrentSlots) {
  EXPECT_EQ(SaveGameManager::GetFileName(), folder_ / "PlayerData.VASK") << "no slot chosen yet";
  engine::PlayerPrefs::SetInt(pref_keys::kPlayerDataNum, 0);
  EXPECT_EQ(SaveGameManager::GetFileName(), folder_ / "PlayerData.VASK");
  engine::PlayerPrefs::SetInt(pref_keys::kPlayerDataNum, 3);
  EXPECT_EQ(SaveGameManager::GetFileName(), folder_ / "PlayerData_3.VASK");
}

// The upload's windows: the start screen's (built inactive, so it does not set itself up) and the form.
class UploadTest : public SaveGameManagerTest {
 protected:
  // All windows start hidden, so one found shown was opened by the call under test. The manager's
  // references are set by hand, where a scene would supply them.
  void SetUp() override {
    SaveGameManagerTest::SetUp();
    GameObject* screen = GameObject::Create("StartInterface");
    // The object must be inactive before the component is added; added to an active object,
    // StartInterface would set itself up.
    screen->SetActive(false);
    StartInterface* start = screen->AddComponent<StartInterface>();
    start->window_BG = Window("window_BG");
    start->upload_Windows = Window("upload_Windows");
    start->upload_Hint = Window("upload_Hint");
    start->uploading_failed = Window("uploading_failed");
    start->uploading_succeeded = Window("uploading_succeeded");
    manager_ = GameObject::Create("SaveGameManager")->AddComponent<SaveGameManager>();
    manager_->startInterface = start;
    // This is the store that Record() fills, so records made by a test are what the upload reads.
    manager_->playerPrefEx = &Store();
    manager_->load = Window("load");
    manager_->ArchiveNameField = GameObject::Create("ArchiveNameField")->AddComponent<engine::InputField>();
    manager_->ArchiveDescriptionField =
        GameObject::Create("ArchiveDescriptionField")->AddComponent<engine::InputField>();
  }
  static engine::GameObject* Window(const char* name) {
    GameObject* window = GameObject::Create(name);
    window->SetActive(false);
    return window;
  }
  static bool Shown(const engine::Ref<GameObject>& window) { return window->activeSelf(); }
  StartInterface& Start() { return *manager_->startInterface; }
  // A slot that has beaten layer 100, with its file on disk, and a title typed.
  void ReadyToUpload() {
    Record(15, "knight", {kFireBolt, kFrostShard});
    Store().SetInt(pref_keys::kGameOver, 1);
    // The file's content need not match the store: the archive text comes from memory, and the
    // file is only copied as bytes.
    Write("PlayerData.VASK", "{\"key_List\":[],\"value_List\":[]}");
    manager_->ArchiveNameField->set_text("My bosses");
    manager_->ArchiveDescriptionField->set_text("Beat them if you can");
  }

  SaveGameManager* manager_ = nullptr;
};

TEST_F(UploadTest, TheFormOpensOnlyForASlotThatHasBeatenItsLastBoss) {
  manager_->OnClickUploadArchive();
  EXPECT_TRUE(Shown(Start().window_BG));
  EXPECT_TRUE(Shown(Start().upload_Hint));
  EXPECT_FALSE(Shown(Start().upload_Windows));

  // The hint is hidden by hand, so that finding it hidden after the second click means the click
  // did not open it again.
  Start().upload_Hint->SetActive(false);
  Store().SetInt(pref_keys::kGameOver, 1);
  manager_->OnClickUploadArchive();
  EXPECT_TRUE(Shown(Start().upload_Windows));
  EXPECT_FALSE(Shown(Start().upload_Hint));
}

TEST_F(UploadTest, AnUploadThatPassesItsChecksBecomesAWorkshopItem) {
  ReadyToUpload();
  manager_->OnClickUploadArchive2();
  EXPECT_EQ(manager_->metadata, "knight:10020;:;:;:;:;:;:");
  EXPECT_TRUE(log_.Contains(LogLevel::Info, "knight:10020;:;:;:;:;:;:"));
  EXPECT_FALSE(Shown(manager_->load));
  EXPECT_TRUE(Shown(Start().uploading_succeeded));
  EXPECT_FALSE(Shown(Start().uploading_failed));

  const engine::Storefront& storefront = *SteamManager::Instance()->storefront();
  // A separate store opened on the same folder shows that the item is really on disk, not just
  // held by the manager.
  const engine::WorkshopStore store(SaveGameManager::WorkshopFolder(storefront));
  const std::vector<engine::WorkshopItem> mine =
      store.Query(engine::WorkshopQuery::My, storefront.profile.userId, 1);
  // This must stop the test, since mine[0] is read below.
  ASSERT_EQ(mine.size(), 1u);
  EXPECT_EQ(mine[0].title, "My bosses");
  EXPECT_EQ(mine[0].description, "Beat them if you can");
  EXPECT_EQ(mine[0].metadata, "knight:10020;:;:;:;:;:;:");
  EXPECT_EQ(mine[0].author, storefront.profile.userId);
  std::ifstream copied(store.SlotFilePath(mine[0].id), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copied), {}), Read("PlayerData.VASK"))
      << "the whole slot file is published";
}

// A slot may be another player's (imported from the cloud): its hero names reach the log only escaped.
TEST_F(UploadTest, TheArchiveTextIsLoggedEscaped) {
  ReadyToUpload();
  // Neither control character is a separator, so the name is kept in its entry and reaches the
  // log, where each must appear as a backslash, an x and two hex digits.
  Record(30, "\x1b[2Jdruid\nForged line", {kFireBolt});
  manager_->OnClickUploadArchive2();
  ASSERT_TRUE(Shown(Start().uploading_succeeded));
  // Every captured line is checked, not just the one with the archive text, since any of them
  // might carry the name.
  for (const engine::LogEntry& entry : log_.entries()) {
    EXPECT_EQ(entry.message.find('\x1b'), std::string::npos) << entry.message;
    EXPECT_EQ(entry.message.find('\n'), std::string::npos) << entry.message;
  }
  EXPECT_TRUE(log_.Contains(LogLevel::Info, "\\x1B[2Jdruid\\x0AForged line"));
}

// An empty title ends the call before anything happens: no text is kept, no overlay or failure
// window is shown, and no error is logged.
TEST_F(UploadTest, WithoutATitleTheConfirmDoesNothing) {
  ReadyToUpload();
  manager_->ArchiveNameField->set_text("");
  manager_->OnClickUploadArchive2();
  EXPECT_EQ(manager_->metadata, "");
  EXPECT_FALSE(Shown(manager_->load));
  EXPECT_FALSE(Shown(Start().uploading_failed));
  EXPECT_EQ(log_.Count(LogLevel::Error), 0u);
}

TEST_F(UploadTest, AFailedUploadLogsItsReasonHidesTheOverlayAndShowsTheFailure) {
  struct Case {
    const char* what;
    std::function<void()> breakIt;
    std::string logged;
    std::string kept = "";  // the archive text kept: only an upload past both checks keeps it
  };
  // The first two cases fail a check made before the archive text is kept, so metadata stays
  // empty. The title one byte over the limit passes both checks and is refused only at publishing,
  // when the text is already stored.
  const std::vector<Case> cases = {
      {"no storefront", [] { SteamManager::Instance()->m_bInitialized = false; },
       "Steam Manager尚未初始化。"},
      {"no slot file", [] { engine::PlayerPrefs::SetInt(pref_keys::kPlayerDataNum, 2); },
       "文件 " + (folder_ / "PlayerData_2.VASK").string() + " 不存在。"},
      {"a title the workshop refuses",
       [this] { manager_->ArchiveNameField->set_text(std::string(engine::kMaxWorkshopTitleBytes + 1, 'x')); },
       "needs a title", "knight:10020;:;:;:;:;:;:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case leaves something broken, such as slot 2 chosen or the storefront off, so all of it
    // is put back before the next. The log is not cleared; the cases can share it because their
    // messages differ.
    ReadyToUpload();
    engine::PlayerPrefs::SetInt(pref_keys::kPlayerDataNum, 0);
    SteamManager::Instance()->m_bInitialized = true;
    Start().uploading_failed->SetActive(false);
    manager_->metadata.clear();
    // This has to follow the resets above, which would otherwise undo it.
    c.breakIt();
    manager_->OnClickUploadArchive2();
    EXPECT_EQ(manager_->metadata, c.kept);
    EXPECT_TRUE(log_.Contains(LogLevel::Error, c.logged));
    EXPECT_FALSE(Shown(manager_->load));
    EXPECT_TRUE(Shown(Start().uploading_failed));
    EXPECT_FALSE(Shown(Start().uploading_succeeded));
  }
}

}  // namespace
}  // namespace game
