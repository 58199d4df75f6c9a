// Damaged save files lose nothing: a slot, progress or tutorial file that does not read is moved aside, its
// backup from the save before is read instead, the player is told, and the next save does not erase the
// records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/io/atomic_file.h"
#include "game/meta/player_pref_ex.h"
#include "game/meta/save_manager.h"
#include "game/meta/save_system.h"
#include "game/meta/tutorial_progress_manager.h"
#include "tests/support/save_folder.h"

namespace game {
namespace {

using engine::LogLevel;
using testing::SaveFolderTest;

// Puts broken text in place of save files, loads them through the slot store, the progress manager
// or the tutorial manager, and checks both the values read and the files left on disk. An
// unreadable file is moved to a .corrupt name, and the slot and progress tests then expect the
// values of the .bak file. That backup holds the save before the last, so tests that rely on it
// save twice first. An interrupted write and lists of unequal length do not count as damage, and
// there the file stays in place.
constexpr const char* kOldSlot = R"({"key_List":["player15","maxLayer"],"value_List":["knight","16"]})";

class SaveDamageTest : public SaveFolderTest {
 protected:
  void SetUp() override {
    SaveFolderTest::SetUp();
    SetMode("normal");
    store_ = holder_->AddComponent<PlayerPrefEx>();
  }
  // Two saves: the file holds the second store, its backup the first.
  void SaveTwice() {
    // The loop below calls this once per case, so the lists are emptied first; a leftover Map1
    // pair would make the backup differ from kOldSlot.
    store_->m_key_List.clear();
    store_->m_value_List.clear();
    store_->SetString("player15", "knight");
    store_->SetInt("maxLayer", 16);
    store_->SaveByJson();
    store_->SetInt("maxLayer", 31);
    store_->SaveByJson();
  }
  PlayerPrefEx* store_ = nullptr;
};

TEST_F(SaveDamageTest, BadSlotFileIsKeptAsideAndItsBackupRead) {
  // Thirty characters end inside the second key, at "maxLa, so the text stops in an open string.
  const std::string truncated = std::string(kOldSlot).substr(0, 30);
  // The last three cases are valid JSON of the wrong shape: an array, a missing value list and a
  // key that is a number. They must be refused just like text that does not parse.
  for (const std::string& bad :
       {truncated, std::string(), std::string("not json at all"), std::string("[1,2]"),
        std::string(R"({"key_List":["a"]})"), std::string(R"({"key_List":[1],"value_List":["1"]})")}) {
    SCOPED_TRACE(bad);
    SaveTwice();
    ASSERT_EQ(Read("PlayerData.VASK.bak"), kOldSlot);
    Write("PlayerData.VASK", bad);
    // A message left from the case before would satisfy the check on LastLoadProblem() below.
    SaveSystem::ClearLastLoadProblem();
    store_->LoadFromJson();
    EXPECT_EQ(store_->GetString("player15"), std::optional<std::string>("knight"));
    // 16 and not 31: the backup is one save older than the file that was damaged.
    EXPECT_EQ(store_->GetInt("maxLayer"), 16);
    EXPECT_EQ(Read("PlayerData.VASK.corrupt"), bad);
    // Loading the backup does not put a file back under the slot's name; the next save does that.
    EXPECT_FALSE(Exists("PlayerData.VASK"));
    EXPECT_NE(SaveSystem::LastLoadProblem().find("PlayerData.VASK"), std::string::npos);
    EXPECT_TRUE(log_.Contains(LogLevel::Warning, "kept as " + File("PlayerData.VASK.corrupt").string()));

    // The next run start writes the records it read, not an empty store.
    store_->SetString("Map1", "2001");
    store_->SaveByJson();
    store_->LoadFromJson();
    EXPECT_EQ(store_->GetString("player15"), std::optional<std::string>("knight"));
    EXPECT_EQ(Read("PlayerData.VASK.corrupt"), bad);
    // With the kept copy gone, the next case gets the plain .corrupt name again and not
    // .corrupt.1.
    std::filesystem::remove(File("PlayerData.VASK.corrupt"));
    store_->DeletePlayerDataSaveFile();
  }
}

TEST_F(SaveDamageTest, BadSlotFileWithoutBackupIsKeptAndNeverOverwritten) {
  // The text breaks off inside a value, and nothing was saved before it, so there is no backup and
  // the store must come out empty.
  Write("PlayerData.VASK", "{\"key_List\":[\"player15\"],\"value_List\":[\"kni");
  store_->LoadFromJson();
  EXPECT_TRUE(store_->m_key_List.empty());
  EXPECT_NE(SaveSystem::LastLoadProblem().find("No readable earlier copy"), std::string::npos);
  store_->SetString("Map1", "2001");
  store_->SaveByJson();
  // A second save replaces a file that already exists, so the kept copy has to survive that path
  // too.
  store_->SaveByJson();
  EXPECT_EQ(Read("PlayerData.VASK.corrupt"), "{\"key_List\":[\"player15\"],\"value_List\":[\"kni");
}

TEST_F(SaveDamageTest, EveryBadCopyIsKeptUnderItsOwnName) {
  Write("PlayerData.VASK", "first");
  store_->LoadFromJson();
  Write("PlayerData.VASK", "second");
  store_->LoadFromJson();
  EXPECT_EQ(Read("PlayerData.VASK.corrupt"), "first");
  // The second bad file takes a numbered name, as replacing the first copy would lose it.
  EXPECT_EQ(Read("PlayerData.VASK.corrupt.1"), "second");
}

TEST_F(SaveDamageTest, BadSlotFileThatCannotBeMovedAsideIsNeverWrittenOver) {
  Write("PlayerData.VASK.corrupt", "taken");
  // The plain name and the numbers 1 to 999 make 1000 taken names, which leaves none free for the
  // bad file.
  for (int n = 1; n < 1000; ++n) Write("PlayerData.VASK.corrupt." + std::to_string(n), "taken");
  Write("PlayerData.VASK", "{\"key_List\":[\"player15\"],");
  store_->LoadFromJson();
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "cannot be moved aside"));
  store_->SetString("Map1", "2001");
  store_->SaveByJson();
  // The bad file is still the only copy of its records, so the save is skipped and the text stays
  // as it was.
  EXPECT_EQ(Read("PlayerData.VASK"), "{\"key_List\":[\"player15\"],");
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, "Not saving " + File("PlayerData.VASK").string()));
}

TEST_F(SaveDamageTest, WriteStoppedBeforeItsRenameLeavesTheOldStore) {
  SaveTwice();
  const std::string before = Read("PlayerData.VASK");
  // Returning false stops the rename onto the slot file alone; a rename onto any other target is
  // let through.
  engine::testing_hooks::beforeRename = [](const std::filesystem::path& target) {
    return target.filename() != "PlayerData.VASK";
  };
  store_->SetInt("maxLayer", 46);
  store_->SaveByJson();
  // The hook is global and would stop the slot saves of later tests, so it is cleared as soon as
  // the save is done.
  engine::testing_hooks::beforeRename = nullptr;
  EXPECT_TRUE(Exists("PlayerData.VASK.tmp"));  // the half-written new file
  store_->LoadFromJson();
  // 31 is the last save that finished. The .tmp file with 46 is not read, and nothing is reported
  // as a problem.
  EXPECT_EQ(store_->GetInt("maxLayer"), 31);
  EXPECT_EQ(Read("PlayerData.VASK"), before);
  EXPECT_TRUE(SaveSystem::LastLoadProblem().empty());
}

TEST_F(SaveDamageTest, SlotMovedAsideAndNotSavedSinceReadsItsBackupAgain) {
  SaveTwice();
  Write("PlayerData.VASK", "garbage");
  store_->LoadFromJson();
  // The program ends before the next save; the following start still finds the records.
  store_->LoadFromJson();
  // The first load moved the slot file away, so the second finds none under that name and must
  // still turn to the backup, which holds 16.
  EXPECT_EQ(store_->GetInt("maxLayer"), 16);
}

TEST_F(SaveDamageTest, UnequalListsPairUpToTheShorter) {
  Write("PlayerData.VASK", R"({"key_List":["a","b","c"],"value_List":["1","2"]})");
  store_->LoadFromJson();
  EXPECT_EQ(store_->m_key_List, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(store_->m_value_List, (std::vector<std::string>{"1", "2"}));
  EXPECT_TRUE(
      log_.Contains(LogLevel::Warning, "holds 3 keys and 2 values; reading the first 2 pairs and dropping \"c\""));
  EXPECT_FALSE(Exists("PlayerData.VASK.corrupt"));
}

TEST_F(SaveDamageTest, ProgressAndTutorialFilesOfWrongTypesAreRefusedAndKeptAside) {
  struct Case {
    const char* file;
    const char* bad;
  };
  // Right JSON with wrong types counts as damage: a quoted or fractional number, or one too large
  // for 32 bits, is refused and not converted.
  const Case cases[] = {
      {"save.VASK", R"({"knight": "2"})"},
      {"save.VASK", R"({"knight": 2.5})"},
      {"save.VASK", R"({"knight": 99999999999})"},
      {"save.VASK", "[2]"},
      {"save.VASK", "{\n  \"kni"},
      {"TutorialProgress.VASK", R"({"key_List":[0],"value_List":[1]})"},
      {"TutorialProgress.VASK", R"({"key_List":["0"],"value_List":[true]})"},
      {"TutorialProgress.VASK", R"({"key_List":[0.5],"value_List":[true]})"},
      {"TutorialProgress.VASK", R"({"key_List":[0],"value_List":[tr)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bad);
    const std::string aside = std::string(c.file) + ".corrupt";
    Write(c.file, c.bad);
    engine::GameObject* files = engine::GameObject::Create("files");
    auto& progress = *files->AddComponent<SaveManager>();
    auto& tutorial = *files->AddComponent<TutorialProgressManager>();
    // Both managers are created after the bad file is written and have read their files once this
    // step is over.
    Step();
    EXPECT_FALSE(progress.characterProgress.has_value());
    EXPECT_TRUE(tutorial.m_key_List.empty());
    EXPECT_EQ(Read(aside), c.bad);
    // Saving new progress must leave the kept copy alone, which the second check of its text
    // confirms.
    progress.UpdateCharacterProgress("mage", 1);
    tutorial.SetBool(0, true);
    EXPECT_EQ(Read(aside), c.bad);
    std::filesystem::remove(File(aside));
    // Both managers have saved by now, so both files are deleted; the next case then starts with
    // only its own bad file.
    progress.ClearProgress();
    tutorial.DeleteTutorialProgressSaveFile();
  }
}

TEST_F(SaveDamageTest, ProgressFileReadsItsBackupWhenDamaged) {
  auto& progress = *holder_->AddComponent<SaveManager>();
  Step();
  progress.UpdateCharacterProgress("knight", 3);
  progress.UpdateCharacterProgress("knight", 5);
  Write("save.VASK", "{\n  \"knight\": 5,");
  progress.LoadProgress();
  // The damaged text still shows 5, so a result of 3 can only come from the backup that the second
  // update made.
  EXPECT_EQ(progress.GetCharacterProgress("knight"), 3);
}

TEST_F(SaveDamageTest, TutorialListsOfUnequalLengthPairUpToTheShorter) {
  Write("TutorialProgress.VASK", R"({"key_List":[0,1],"value_List":[true]})");
  auto& tutorial = *holder_->AddComponent<TutorialProgressManager>();
  Step();
  EXPECT_TRUE(tutorial.GetBool(0));
  // Key 1 has no value and is dropped altogether; it is not kept as false.
  EXPECT_FALSE(tutorial.HasKey(1));
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, "holds 2 keys and 1 values; reading the first 1 pairs and dropping 1"));
}

}  // namespace
}  // namespace game
