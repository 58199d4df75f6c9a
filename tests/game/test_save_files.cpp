// The save slot store, the character progress file and the tutorial file: their bytes on disk, the slot file
// names, the modes that write and read a slot, and the progress rules.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/io/prefs.h"
#include "game/meta/player_pref_ex.h"
#include "game/meta/save_manager.h"
#include "game/meta/tutorial_progress_manager.h"
#include "game/scenes/startup_scenes.h"
#include "tests/support/save_folder.h"

namespace game {
namespace {

using engine::LogLevel;
using testing::SaveFolderTest;

// Tests of three components that keep data in the scratch folder, each added to a scene object as
// the game would do. A test either writes through a component and compares the file's exact text,
// or puts a file down by hand, steps the scene so the component starts and loads it, and checks
// what came in. For the slot store, the mode decides whether a save or load touches the file, and
// the playerData_Num preference decides which file it is. Refusals and missing data are observed
// through the captured log.
class SaveFilesTest : public SaveFolderTest {
 protected:
  // The first call adds the store to the fixture's object and later calls return that same one, so
  // a test can change the mode or slot between calls and keep its values. Adding it does not load
  // the slot: that waits for a Step() or an explicit LoadFromJson().
  PlayerPrefEx& Store() {
    if (!store_) store_ = holder_->AddComponent<PlayerPrefEx>();
    return *store_;
  }
  PlayerPrefEx* store_ = nullptr;
};

// The two arrays are parallel: the value of the key at index i is at index i of value_List.
// Integers are stored as text too, so -10010 becomes "-10010".
TEST_F(SaveFilesTest, SlotFileIsCompactJsonWithKeysInInsertionOrder) {
  SetMode("normal");
  PlayerPrefEx& store = Store();
  store.SetString("player15", "knight");
  store.SetInt("Boss_15_skillsList_0", -10010);
  // The name holds the characters that need care in JSON: the quotes, the backslash and the
  // newline are written as escapes, while Ü stays as its two UTF-8 bytes C3 9C.
  store.SetString("playerData_Name", "Ana \"Ü\"\\\n");
  store.SetString("player15", "mage");  // an existing key keeps its place
  store.SaveByJson();
  EXPECT_EQ(Read("PlayerData.VASK"),
            "{\"key_List\":[\"player15\",\"Boss_15_skillsList_0\",\"playerData_Name\"],"
            "\"value_List\":[\"mage\",\"-10010\",\"Ana \\\"\xC3\x9C\\\"\\\\\\n\"]}");
}

TEST_F(SaveFilesTest, SlotNumberNamesTheFile) {
  SetMode("normal");
  struct Case {
    int32_t slot;
    const char* file;
  };
  for (const Case& c : {Case{0, "PlayerData.VASK"}, Case{2, "PlayerData_2.VASK"}, Case{11, "PlayerData_11.VASK"}}) {
    engine::PlayerPrefs::SetInt("playerData_Num", c.slot);
    // The value differs for each slot (5, 7 and 16), so a file left by an earlier pass or a save
    // to the wrong slot cannot match.
    Store().SetInt("maxLayer", c.slot + 5);
    Store().SaveByJson();
    EXPECT_EQ(Store().PLAYER_DATA_FILE_NAME, c.file);
    EXPECT_EQ(Read(c.file), "{\"key_List\":[\"maxLayer\"],\"value_List\":[\"" + std::to_string(c.slot + 5) + "\"]}");
  }
}

TEST_F(SaveFilesTest, StartWritesSlotZeroWhenAbsentAndLoadsIt) {
  Write("PlayerData.VASK", R"({"key_List":["maxLayer","player15"],"value_List":["31","knight"]})");
  PlayerPrefEx& store = Store();
  Step();
  // The default of -1 would show if the start had not stored the slot number; with a default of 0
  // a missing key would look the same as slot 0.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("playerData_Num", -1), 0);
  EXPECT_TRUE(engine::PlayerPrefs::HasKey("playerData_Num"));
  EXPECT_EQ(store.GetInt("maxLayer"), 31);
  EXPECT_EQ(store.GetString("player15"), std::optional<std::string>("knight"));
  // A missing key can be told apart from a stored value only when read as a string; read as an
  // integer it is 0, just like a stored "0".
  EXPECT_EQ(store.GetString("player30"), std::nullopt);
  EXPECT_EQ(store.GetInt("player30"), 0);
  EXPECT_TRUE(log_.Contains(LogLevel::Info, "LoadFromJson"));
}

TEST_F(SaveFilesTest, OnlyModeNormalWritesTheSlot) {
  for (const char* mode : {"fast", "tutorial", "battle", "challenge", ""}) {
    SetMode(mode);
    Store().SetInt("maxLayer", 9);
    Store().SaveByJson();
    EXPECT_FALSE(Exists("PlayerData.VASK")) << mode;
  }
  SetMode("normal");
  // The value set in the refused modes is still in memory, and the same call now makes the file,
  // so it was the mode alone that held the earlier saves back.
  Store().SaveByJson();
  EXPECT_TRUE(Exists("PlayerData.VASK"));
}

TEST_F(SaveFilesTest, EveryModeButChallengeReadsTheSlotAnew) {
  Write("PlayerData.VASK", R"({"key_List":["maxLayer"],"value_List":["45"]})");
  PlayerPrefEx& store = Store();
  SetMode("challenge");
  // This key is in memory but not in the file. It survives when the load is skipped, as in
  // challenge mode, and vanishes when the file's content replaces the store's.
  store.SetString("player15", "knight");
  store.LoadFromJson();
  EXPECT_EQ(store.GetString("player15"), std::optional<std::string>("knight"));
  EXPECT_FALSE(store.HasKey("maxLayer"));
  for (const char* mode : {"normal", "fast"}) {
    SetMode(mode);
    store.SetString("player15", "knight");
    store.LoadFromJson();  // the store's own content is dropped first
    EXPECT_EQ(store.m_key_List, std::vector<std::string>{"maxLayer"}) << mode;
    EXPECT_EQ(store.GetInt("maxLayer"), 45) << mode;
  }
}

// The text is not read up to its first bad character: "3a" gives 0, not 3.
TEST_F(SaveFilesTest, IntThatIsNotDecimalTextReadsZeroAndIsLogged) {
  Store().SetString("maxLayer", "3a");
  EXPECT_EQ(Store().GetInt("maxLayer"), 0);
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, "\"maxLayer\" is not a whole number: \"3a\""));
}

TEST_F(SaveFilesTest, DeletedSlotLoadsEmpty) {
  SetMode("normal");
  Store().SetInt("maxLayer", 15);
  Store().SaveByJson();
  Store().SaveByJson();  // a backup now exists too
  // The backup has to go with the slot file. The empty folder listing below shows that both are
  // gone, and the empty key list that 15 comes back from neither disk nor memory.
  Store().DeletePlayerDataSaveFile();
  Store().LoadFromJson();
  EXPECT_TRUE(Store().m_key_List.empty());
  EXPECT_EQ(Files(), std::vector<std::string>{});
}

TEST_F(SaveFilesTest, ProgressFileIsIndentedAndKeepsTheLatestWinEvenWhenLower) {
  auto& progress = *holder_->AddComponent<SaveManager>();
  Step();
  EXPECT_TRUE(log_.Contains(LogLevel::Info, "Archive file not found"));
  EXPECT_FALSE(progress.characterProgress.has_value());
  progress.UpdateCharacterProgress("knight", 4);
  progress.UpdateCharacterProgress("mage", 3);
  // The later 2 replaces the 4, so the highest progress read back below is the mage's 3. No
  // explicit save is made: each update writes the file itself.
  progress.UpdateCharacterProgress("knight", 2);
  EXPECT_EQ(Read("save.VASK"), "{\n  \"knight\": 2,\n  \"mage\": 3\n}");
  EXPECT_TRUE(log_.Contains(LogLevel::Info, "Game progress saved to: " + File("save.VASK").string()));

  // A second component on its own object has none of the first one's values, so what it reports
  // must come from the file.
  auto& reread = *engine::GameObject::Create("again")->AddComponent<SaveManager>();
  Step();
  EXPECT_TRUE(log_.Contains(LogLevel::Info, "Game progress has changed from " + File("save.VASK").string() + " load"));
  EXPECT_EQ(reread.GetCharacterProgress("knight"), 2);
  EXPECT_EQ(reread.GetHighestProgress(), 3);
}

TEST_F(SaveFilesTest, EmptyProgressIsWrittenAsEmptyObject) {
  auto& progress = *holder_->AddComponent<SaveManager>();
  Step();
  // An empty map is not the same as no map: without a progress file the optional stays unset after
  // the start, so the test fills it before saving.
  progress.characterProgress.emplace();
  progress.SaveProgress();
  EXPECT_EQ(Read("save.VASK"), "{}");
}

// The search does not go below 0: of -2 and -1 the largest is -1, yet the result is 0. The log is
// cleared after the start so that only the call itself is judged.
TEST_F(SaveFilesTest, HighestProgressOfOnlyNegativeValuesIsZeroWithoutWarning) {
  Write("save.VASK", "{\n  \"knight\": -2,\n  \"mage\": -1\n}");
  auto& progress = *holder_->AddComponent<SaveManager>();
  Step();
  log_.Clear();
  EXPECT_EQ(progress.GetHighestProgress(), 0);
  EXPECT_EQ(log_.Count(LogLevel::Warning), 0u);
}

TEST_F(SaveFilesTest, MissingProgressReadsZeroWithAWarning) {
  auto& progress = *holder_->AddComponent<SaveManager>();
  Step();
  EXPECT_EQ(progress.GetHighestProgress(), 0);
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, "No game progress"));
  EXPECT_EQ(progress.GetCharacterProgress("knight"), 0);
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, "Role knight The progress does not exist"));
}

TEST_F(SaveFilesTest, ClearedProgressHasNoFile) {
  auto& progress = *holder_->AddComponent<SaveManager>();
  Step();
  progress.UpdateCharacterProgress("knight", 1);
  progress.ClearProgress();
  EXPECT_FALSE(Exists("save.VASK"));
  EXPECT_FALSE(progress.characterProgress.has_value());
  EXPECT_TRUE(log_.Contains(LogLevel::Info, "Deleted archive files：" + File("save.VASK").string()));
}

// Unlike the slot file, keys are plain numbers and values plain booleans. Setting false does not
// remove an entry: 3 is added with false, and 0 keeps its first place when it changes back.
TEST_F(SaveFilesTest, TutorialFileIsCompactAndWrittenOnEverySet) {
  SetMode("tutorial");
  auto& tutorial = *holder_->AddComponent<TutorialProgressManager>();
  Step();
  EXPECT_FALSE(tutorial.GetBool(0));
  tutorial.SetBool(0, true);
  EXPECT_EQ(Read("TutorialProgress.VASK"), R"({"key_List":[0],"value_List":[true]})");
  tutorial.SetBool(3, false);
  tutorial.SetBool(0, false);
  EXPECT_EQ(Read("TutorialProgress.VASK"), R"({"key_List":[0,3],"value_List":[false,false]})");

  // The file is replaced by hand with content the first component does not hold, so key 0 being
  // true and key 3 missing can only come from reading it anew.
  Write("TutorialProgress.VASK", R"({"key_List":[0],"value_List":[true]})");
  auto& reread = *engine::GameObject::Create("again")->AddComponent<TutorialProgressManager>();
  Step();
  EXPECT_TRUE(reread.GetBool(0));
  EXPECT_TRUE(reread.HasKey(0));
  EXPECT_FALSE(reread.HasKey(3));
}

TEST_F(SaveFilesTest, ShopObjectReadsTheSlotAndBothProgressFilesWhenTheLoadingSceneStarts) {
  engine::PlayerPrefs::SetInt("playerData_Num", 1);
  Write("PlayerData_1.VASK", R"({"key_List":["maxLayer"],"value_List":["46"]})");
  Write("save.VASK", "{\n  \"knight\": 3\n}");
  Write("TutorialProgress.VASK", R"({"key_List":[0],"value_List":[true]})");
  // The scene registry is shared by the whole program, so it is emptied before the startup scenes
  // are registered and again at the end, to leave nothing for the next test.
  engine::SceneManager::ClearRegistry();
  RegisterStartupScenes();
  engine::SceneManager::LoadScene(kLoadingScene);
  Step(2);
  engine::GameObject* shopObject = engine::GameObject::FindWithTag("shopConfig");
  ASSERT_NE(shopObject, nullptr);
  EXPECT_EQ(shopObject->GetComponent<PlayerPrefEx>()->GetInt("maxLayer"), 46);
  EXPECT_EQ(shopObject->GetComponent<SaveManager>()->GetHighestProgress(), 3);
  EXPECT_TRUE(shopObject->GetComponent<TutorialProgressManager>()->GetBool(0));
  engine::SceneManager::ClearRegistry();
}

}  // namespace
}  // namespace game
