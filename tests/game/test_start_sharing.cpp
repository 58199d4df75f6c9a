// The start screen's sharing windows by pointer and typed text: the boss archive upload form (with its plain
// word that the whole slot file is published), the export of the current slot to the storefront's cloud and
// its import as a new slot by the exported code, the codes and files an import refuses, and every window's
// unavailable path.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/io/atomic_file.h"
#include "engine/io/prefs.h"
#include "engine/platform/clipboard.h"
#include "engine/services/cloud_store.h"
#include "engine/services/storefront_folder.h"
#include "engine/services/workshop_store.h"
#include "engine/ui/input_field.h"
#include "game/meta/save_game_manager.h"
#include "game/menus/player_data.h"
#include "game/meta/save_system.h"
#include "game/online/steam_manager.h"
#include "support/canvas_shot.h"
#include "test_start_screen_fixture.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using engine::LogLevel;

// A slot that has beaten layer 100 against its record, with a boss record of layer 15.
using Slot = std::vector<std::pair<std::string, std::string>>;
// Carries a save slot through upload, export and import and compares the file contents at both
// ends. OpenWith comes first: it settles whether the storefront is there, boots the screen and
// writes slot 0's file, the reference for later comparisons. Export and Import then work the
// windows as a player would, and ExpectRefused checks a failed import against a list of slot
// contents taken beforehand. The slot files, the storefront's folders and the log are the state
// shared by the steps of a test, so the order of imports decides which slot is filled next.
const Slot kWonSlot = {{"playerData_Name", "Dragon run"}, {"maxLayer", "100"},
                                                 {"player15", "knight"},            {"Boss_15_skillsList_0", "10010"},
                                                 {"Boss_15_skillsList_1", "10020"}, {"GameOver", "1"}};

class StartSharingTest : public testing::StartScreenTest {
 protected:
  // The start screen in mode "normal" over `slot`, whose file is written, with the storefront there or not.
  void OpenWith(const Slot& slot, bool storefront = true) {
    // Has to be set before Open, so that the switch is already stored while the program boots.
    if (!storefront) engine::PlayerPrefs::SetInt(engine::kStorefrontOffKey, 1);
    Open(pref_keys::kModeNormal, slot);
    // Open sets the values in memory only; saving gives the slot the file that the transfers are
    // compared with.
    Shop()->playerPrefEx->SaveByJson();
  }
  fs::path SlotFile(int32_t slot) const { return DataFolder() / PlayerPrefEx::SlotFileName(slot); }
  static std::string Contents(const fs::path& file) { return engine::ReadFile(file).value_or("<none>"); }
  // For tests opened with the storefront: its folder is read through storefront() without a check.
  static fs::path CloudFolder() {
    return engine::CloudStore::FolderOf(SteamManager::Instance()->storefront()->folder);
  }
  engine::InputField& FieldAt(std::string_view path) const { return *Find(path)->GetComponent<engine::InputField>(); }
  // Exports the current slot through the export window; the code shown.
  std::string Export() {
    Click(Find("Button_1406"));
    Click(Find("ExportArchive/Button_1414"));
    // EXPECT, not ASSERT, because gtest's fatal checks cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(Shown(Screen().exportArchive_true));
    const std::string code = FieldAt("ExportArchive_True/Url").text();
    ClickBackground();
    return code;
  }
  void Import(const std::string& typed) {
    Click(Find("Button_1407"));
    // Typed text is added to what a field already holds, so a code left by an earlier import in
    // the same test is cleared first.
    FieldAt("ImportArchive/Code").set_text("");
    if (!typed.empty()) Type(FieldAt("ImportArchive/Code"), typed);
    // The same button name as above, but looked up inside the window: the first opens the import
    // window, this one starts the import.
    Click(Find("ImportArchive/Button_1407"));
  }
  // The import ended in its failure window, with the overlay gone and no slot file made.
  void ExpectRefused(const std::vector<std::string>& filesBefore) {
    EXPECT_TRUE(Shown(Screen().importArchive_false));
    EXPECT_FALSE(Shown(Screen().load_Image));
    // Compares contents and not just the number of files, so an overwritten slot is caught as well
    // as a new one.
    EXPECT_EQ(SlotFiles(), filesBefore);
    ClickBackground();
  }
  std::vector<std::string> SlotFiles() const {
    std::vector<std::string> names;
    // Slots are visited in rising order and those without a file are skipped, so files in slots 0
    // and 2 give two entries, slot 0's first.
    for (int32_t slot = 0; slot < 3; ++slot)
      if (fs::exists(SlotFile(slot))) names.push_back(Contents(SlotFile(slot)));
    return names;
  }

  // Lives as long as the test, so a message logged in an earlier step can still be looked up at
  // the end.
  engine::LogCapture log_;
};

TEST_F(StartSharingTest, TheUploadFormSaysTheWholeSlotIsPublishedAndMakesAnItem) {
  OpenWith(kWonSlot);
  Click(Find("Button_1480"));
  ASSERT_TRUE(Shown(Screen().upload_Windows));
  Step();  // its texts take their rows as they start
  EXPECT_TRUE(Shown(Find("Upload_Windows/Text")));
  EXPECT_FALSE(Shown(Find("Upload_Windows/Unavailable")));
  EXPECT_NE(Find("Upload_Windows/Text")->GetComponent<engine::Text>()->text().find("whole save-slot file"),
            std::string::npos);
  Type(FieldAt("Upload_Windows/ArchiveNameField"), "Dragon bosses");
  Type(FieldAt("Upload_Windows/ArchiveDescriptionField"), "Only the brave");
  Step();
  testing::ShotOfFrame("start_screen_upload_form");
  Click(Find("Upload_Windows/Button_1414"));
  EXPECT_TRUE(Shown(Screen().uploading_succeeded));
  EXPECT_FALSE(Shown(Screen().upload_Windows)) << "the result takes the form's place";
  EXPECT_FALSE(Shown(Screen().load_Image));

  const engine::Storefront& storefront = *SteamManager::Instance()->storefront();
  const engine::WorkshopStore store(SaveGameManager::WorkshopFolder(storefront));
  const std::vector<engine::WorkshopItem> mine = store.Query(engine::WorkshopQuery::My, storefront.profile.userId, 1);
  // Stops the test unless there is exactly one item, as mine[0] is read next.
  ASSERT_EQ(mine.size(), 1u);
  EXPECT_EQ(mine[0].title, "Dragon bosses");
  EXPECT_EQ(mine[0].description, "Only the brave");
  // Semicolons part seven entries, each with a colon between hero and skill. The layer 15 record
  // supplies "knight" and the second value of its list, 10020; the other six are empty, as the
  // slot has no further boss record.
  EXPECT_EQ(mine[0].metadata, "knight:10020;:;:;:;:;:;:");
  // The item holds the slot file unchanged, which is what the form's text tells the player.
  EXPECT_EQ(Contents(store.SlotFilePath(mine[0].id)), Contents(SlotFile(0)));
  ClickBackground();
  EXPECT_FALSE(Shown(Screen().uploading_succeeded));
}

TEST_F(StartSharingTest, ASlotThatHasNotWonGetsTheHintInsteadOfTheForm) {
  // Neither layer 100 nor a GameOver value, unlike kWonSlot, for which the same button opens the
  // form.
  OpenWith({{"maxLayer", "40"}});
  Click(Find("Button_1480"));
  EXPECT_TRUE(Shown(Screen().upload_Hint));
  EXPECT_FALSE(Shown(Screen().upload_Windows));
}

TEST_F(StartSharingTest, WithoutTheStorefrontTheWindowsSaySoAndEveryTransferEndsInItsFailure) {
  // A won slot, so that the upload form opens and the hint for unfinished slots does not come
  // first.
  OpenWith(kWonSlot, false);
  Click(Find("Button_1480"));
  EXPECT_TRUE(Shown(Find("Upload_Windows/Unavailable")));
  EXPECT_FALSE(Shown(Find("Upload_Windows/Text")));
  // A name is filled in so that an empty one cannot be the reason for the failure.
  Type(FieldAt("Upload_Windows/ArchiveNameField"), "Dragon bosses");
  Click(Find("Upload_Windows/Button_1414"));
  EXPECT_TRUE(Shown(Screen().uploading_failed));
  EXPECT_FALSE(Shown(Screen().upload_Windows));
  EXPECT_FALSE(Shown(Screen().load_Image));
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "Steam Manager尚未初始化。"));
  ClickBackground();

  Click(Find("Button_1406"));
  EXPECT_TRUE(Shown(Find("ExportArchive/Unavailable")));
  EXPECT_FALSE(Shown(Find("ExportArchive/Text")));
  Click(Find("ExportArchive/Button_1414"));
  EXPECT_TRUE(Shown(Screen().exportArchive_false));
  EXPECT_FALSE(Shown(Screen().load_Image));
  ClickBackground();

  Click(Find("Button_1407"));
  EXPECT_TRUE(Shown(Find("ImportArchive/Unavailable")));
  // A code of the right length, so that the refusal comes from the missing storefront and not from
  // the code's shape.
  Type(FieldAt("ImportArchive/Code"), std::string(engine::CloudStore::kCodeLength, 'a'));
  Click(Find("ImportArchive/Button_1407"));
  ExpectRefused({Contents(SlotFile(0))});
}

TEST_F(StartSharingTest, AnExportedSlotComesBackAsANewSlotAndTheOldOneIsUntouched) {
  OpenWith(kWonSlot);
  Click(Find("Button_1406"));
  EXPECT_TRUE(Shown(Find("ExportArchive/Text")));
  Click(Find("ExportArchive/Button_1414"));
  ASSERT_TRUE(Shown(Screen().exportArchive_true));
  EXPECT_FALSE(Shown(Screen().load_Image));
  const std::string code = FieldAt("ExportArchive_True/Url").text();
  EXPECT_TRUE(engine::CloudStore::IsCode(code)) << code;
  EXPECT_EQ(engine::Clipboard::GetText(), code);
  // The cloud keeps an export under its code, so the text shown is enough to find the file.
  const std::string exported = Contents(CloudFolder() / (code + ".VASK"));
  EXPECT_EQ(exported, Contents(SlotFile(0)));
  Step();
  testing::ShotOfFrame("start_screen_exported_code");
  ClickBackground();

  // Taken before the import, to show later that slot 0 was only read.
  const std::string before = Contents(SlotFile(0));
  Import("  " + code + "\t");  // as pasted, with white space around
  ASSERT_TRUE(Shown(Screen().playerData_List)) << "the slot list shows the new slot";
  EXPECT_FALSE(Shown(Screen().load_Image));
  EXPECT_EQ(Contents(SlotFile(1)), exported);
  EXPECT_EQ(Contents(SlotFile(0)), before) << "the player's own slot is not written";
  EXPECT_EQ(engine::PlayerPrefs::GetInt(pref_keys::kPlayerDataNum), 0) << "the current slot stays";
  EXPECT_EQ(FieldAt("PlayerData_List/Characters_Group/PlayerData_1/Name").text(), "Dragon run");
  Step();
  testing::ShotOfFrame("start_screen_imported_slot");

  Click(Find("PlayerData_List/Characters_Group/PlayerData_1/Button_Select"));
  EXPECT_EQ(Shop()->playerPrefEx->GetString("player15"), "knight") << "the imported slot plays";

  ClickBackground();
  // Slots 0 and 1 have files by now, which leaves slot 2.
  Import(code);
  EXPECT_EQ(Contents(SlotFile(2)), exported) << "a second import takes the next free slot";
  EXPECT_EQ(Contents(SlotFile(0)), before);
  ClickBackground();
  // All three slots are taken, so the same good code is now refused for lack of room.
  Import(code);
  ExpectRefused({before, exported, exported});
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "every save slot is in use"));
}

TEST_F(StartSharingTest, TheCurrentSlotIsNeverTheNewOneEvenBeforeItHasAFile) {
  OpenWith(kWonSlot);
  const std::string code = Export();
  // Slot 0 stays the current slot but loses its file, so a search for the first slot without a
  // file would wrongly choose it.
  fs::remove(SlotFile(0));
  // The backup goes too, so that nothing on disk marks slot 0 as used.
  fs::remove(SaveSystem::BackupOf(SlotFile(0)));
  Import(code);
  EXPECT_FALSE(fs::exists(SlotFile(0)));
  EXPECT_TRUE(fs::exists(SlotFile(1)));
}

TEST_F(StartSharingTest, AnImportedSlotsNameIsCleanedAndCutToWhatItsFieldTakes) {
  OpenWith(kWonSlot);
  // No export has run in this test, so the folder may not exist when the file is written by hand.
  fs::create_directories(CloudFolder());
  const std::string code(engine::CloudStore::kCodeLength, 'h');
  std::string name = "\\u0007";  // a bell, escaped as the JSON of a slot file carries it
  // Thirty characters in sixty bytes, more than the field takes; a limit counted in bytes would
  // leave only half as many Omegas as expected.
  for (int i = 0; i < 30; ++i) name += "\xCE\xA9";  // Omega, two bytes each
  ASSERT_TRUE(engine::WriteFileAtomic(CloudFolder() / (code + ".VASK"),
                                      "{\"key_List\":[\"playerData_Name\"],\"value_List\":[\"" + name + "\"]}"));
  Import(code);
  ASSERT_TRUE(Shown(Screen().playerData_List));
  // The bell must not use up a place: cutting before cleaning would leave one Omega too few.
  std::string expected;
  for (int i = 0; i < kMaxSlotNameCharacters; ++i) expected += "\xCE\xA9";
  EXPECT_EQ(FieldAt("PlayerData_List/Characters_Group/PlayerData_1/Name").text(), expected)
      << "no bell, and whole characters up to the field's limit";

  // The list of a later start reads every slot's name from its file.
  ClickBackground();
  // Build and not Open: a second screen is made in the running program, without booting again.
  Build(pref_keys::kModeNormal);
  Click(Find("Button_1403"));
  ASSERT_TRUE(Shown(Screen().playerData_List));
  Step();  // the list reads the names as it starts
  EXPECT_EQ(FieldAt("PlayerData_List/Characters_Group/PlayerData_1/Name").text(), expected)
      << "the slot file keeps the cleaned name";
  EXPECT_EQ(engine::PlayerPrefs::GetString(pref_keys::PlayerDataNameKey(1)), expected);
}

TEST_F(StartSharingTest, ACodeThatIsNotOneOrAFileThatIsNotASlotIsRefused) {
  OpenWith(kWonSlot);
  const std::vector<std::string> files = {Contents(SlotFile(0))};
  // A file beside the cloud folder that "../x" would name if the text were taken as a path.
  const fs::path storefront = SteamManager::Instance()->storefront()->folder;
  // The contents are a good slot, so an import that followed the path would succeed and be
  // noticed.
  ASSERT_TRUE(engine::WriteFileAtomic(storefront / "x.VASK", Contents(SlotFile(0))));
  // One character over the length, with the letter used for a well-formed code elsewhere, so the
  // length alone is wrong.
  const std::string tooLong(engine::CloudStore::kCodeLength + 1, 'a');
  for (const std::string& typed : {std::string("../x"), std::string(), tooLong}) {
    SCOPED_TRACE("\"" + typed + "\"");
    Import(typed);
    ExpectRefused(files);
    EXPECT_TRUE(log_.Contains(LogLevel::Error, "is not a code"));
  }

  fs::create_directories(CloudFolder());
  const std::string corrupt(engine::CloudStore::kCodeLength, 'c');
  const std::string notASlot(engine::CloudStore::kCodeLength, 'n');
  // JSON broken off in the middle of a key, as a partly written file would be.
  ASSERT_TRUE(engine::WriteFileAtomic(CloudFolder() / (corrupt + ".VASK"), "{\"key_List\":[\"a\"],\"value_Li"));
  // This one parses as JSON, but its key is a number instead of a string and has no value beside
  // it.
  ASSERT_TRUE(engine::WriteFileAtomic(CloudFolder() / (notASlot + ".VASK"), "{\"key_List\":[1],\"value_List\":[]}"));
  for (const std::string& code : {corrupt, notASlot}) {
    SCOPED_TRACE(code);
    Import(code);
    ExpectRefused(files);
  }
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "is not a save slot file"));
  Step();
  // ExpectRefused has closed the failure window, so the import is repeated to have it open for the
  // picture.
  Import(corrupt);
  Step();
  testing::ShotOfFrame("start_screen_import_refused");
}

}  // namespace
}  // namespace game
