// The storefront stand-in's shared folder (its settings, when it opens) and a profile's achievements kept there.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "engine/io/atomic_file.h"
#include "engine/io/data_folder.h"
#include "engine/io/prefs.h"
#include "engine/services/achievement_store.h"
#include "engine/services/storefront_folder.h"
#include "support/write_file.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Checks the folder-backed storefront: how preferences become settings, when opening succeeds, and
// how unlocks are stored as one JSON file per user. The fixture gives each test its own directory
// and removes it afterwards, together with the two preference keys. Store() builds a fresh
// AchievementStore on that directory, so a second call acts as a restart that has to read what the
// first one wrote. File() and Read() look at the stored bytes without going through a store.
constexpr std::array<std::string_view, 3> kKnown = {"FIRST", "SECOND", "THIRD"};
constexpr uint64_t kUser = 4242;

class StorefrontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Test names are unique within the fixture, so no two of its tests share a folder.
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    folder = DataFolder() / ("storefront-" + test);
    // An interrupted run never reached TearDown, so its leftovers are cleared first.
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override {
    // Preferences are shared by the whole process; left in place, these keys would change the
    // defaults another test sees.
    PlayerPrefs::DeleteKey(kStorefrontFolderKey);
    PlayerPrefs::DeleteKey(kStorefrontOffKey);
    fs::remove_all(folder);
  }
  AchievementStore Store(uint64_t user = kUser) const { return AchievementStore(folder, user, kKnown); }
  fs::path File() const { return AchievementStore::FileOf(folder, kUser); }
  // When there is no content to read, the marker text keeps that case distinct from an empty file.
  static std::string Read(const fs::path& path) { return ReadFile(path).value_or("<none>"); }

  fs::path folder;
};

TEST_F(StorefrontTest, TheSettingsNameTheSharedFolderAndTheSwitch) {
  EXPECT_EQ(StorefrontSettingsFromPrefs(folder).folder, folder / "storefront");
  EXPECT_FALSE(StorefrontSettingsFromPrefs(folder).forcedOff);
  // An empty data folder gives an empty path and not a relative "storefront", which would land in
  // the working directory.
  EXPECT_TRUE(StorefrontSettingsFromPrefs({}).folder.empty()) << "no data folder, no default";

  // The preference holds the whole path and is not joined to the data folder.
  PlayerPrefs::SetString(kStorefrontFolderKey, (folder / "shared").string());
  PlayerPrefs::SetInt(kStorefrontOffKey, 1);
  const StorefrontSettings set = StorefrontSettingsFromPrefs(folder);
  EXPECT_EQ(set.folder, folder / "shared");
  EXPECT_TRUE(set.forcedOff);
}

TEST_F(StorefrontTest, ItOpensWhenItsFolderCan) {
  // Neither "a" nor "b" exists yet, so opening has to create the whole chain.
  const std::optional<Storefront> opened = OpenStorefront({folder / "a" / "b", false}, folder);
  ASSERT_TRUE(opened);
  EXPECT_TRUE(fs::is_directory(folder / "a" / "b"));
  EXPECT_EQ(opened->profile.userId, LoadLocalProfile(folder).userId) << "the player is the data folder's profile";

  LogCapture log;
  // Folder "a" exists by now, so the switch alone can be the reason for the refusal.
  EXPECT_FALSE(OpenStorefront({folder / "a", true}, folder)) << "forced off";
  EXPECT_TRUE(log.Contains(LogLevel::Info, "\"storefrontOff\""));
  // A plain file stands where a directory is needed, first as the folder itself and then as its
  // parent.
  test_support::WriteFile(folder / "plain", "x");
  EXPECT_FALSE(OpenStorefront({folder / "plain", false}, folder));
  EXPECT_FALSE(OpenStorefront({folder / "plain" / "below", false}, folder));
  EXPECT_FALSE(OpenStorefront({{}, false}, folder));
  // The file, the path below it and the empty path count one error each; being forced off is
  // logged as information.
  EXPECT_EQ(log.Count(LogLevel::Error), 3u);
}

TEST_F(StorefrontTest, AchievementsAreKeptWithTheirFirstUnlock) {
  {
    // The scope ends this store before the next is built, so the values read below come from the
    // file.
    AchievementStore store = Store();
    EXPECT_FALSE(store.UnlockedAt("FIRST"));
    EXPECT_TRUE(store.Unlock("FIRST", 1000));
    EXPECT_TRUE(store.Unlock("THIRD", 2000));
    // Reports success but keeps the first time: 1000 is read back below, not 3000.
    EXPECT_TRUE(store.Unlock("FIRST", 3000)) << "again is harmless";
  }
  const AchievementStore restarted = Store();
  EXPECT_EQ(restarted.UnlockedAt("FIRST"), 1000);
  EXPECT_EQ(restarted.UnlockedAt("THIRD"), 2000);
  EXPECT_FALSE(restarted.UnlockedAt("SECOND"));
  // Compared byte for byte: times are whole numbers, a locked id is left out, and one newline ends
  // the file.
  EXPECT_EQ(Read(File()), "{\"FIRST\":1000,\"THIRD\":2000}\n");
  EXPECT_FALSE(Store(kUser + 1).UnlockedAt("FIRST")) << "each profile has its own";
}

TEST_F(StorefrontTest, AnUnknownIdIsRefused) {
  LogCapture log;
  AchievementStore store = Store();
  EXPECT_FALSE(store.Unlock("FOURTH", 1));
  EXPECT_FALSE(store.UnlockedAt("FOURTH"));
  EXPECT_FALSE(fs::exists(File())) << "nothing written";
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Unknown achievement \"FOURTH\" refused."));
}

TEST_F(StorefrontTest, AFileNotWhollyValidIsKeptAsideAndItsValidPartsStay) {
  struct Case {
    std::string text;
    // Ids whose entries survive; the others must read as locked.
    std::vector<std::string_view> kept;
  };
  // A bad entry drops out alone: -1 and 1.5 are refused as times while the 9 beside them stays.
  // The last text is valid JSON behind 70000 spaces, so its length is what gets it set aside.
  const std::vector<Case> cases = {
      {"not json", {}},
      {"[\"FIRST\"]", {}},
      {"{\"FIRST\":5,\"FOURTH\":6}", {"FIRST"}},
      {"{\"FIRST\":\"5\",\"SECOND\":7}", {"SECOND"}},
      {"{\"FIRST\":-1,\"SECOND\":1.5,\"THIRD\":9}", {"THIRD"}},
      {std::string(70000, ' ') + "{}", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    // Clears the previous case's ".corrupt" copy and its rewritten file.
    fs::remove_all(folder);
    test_support::WriteFile(File(), c.text);
    LogCapture log;
    // Construction does the reading, the setting aside and the writing back, so the damaged file
    // has to be in place before this line.
    AchievementStore store = Store();
    EXPECT_EQ(Read(fs::path(File().string() + ".corrupt")), c.text) << "kept aside byte for byte";
    EXPECT_TRUE(log.Contains(LogLevel::Warning, ".corrupt"));
    for (std::string_view id : kKnown)
      EXPECT_EQ(store.UnlockedAt(id).has_value(), std::find(c.kept.begin(), c.kept.end(), id) != c.kept.end()) << id;
    EXPECT_EQ(fs::exists(File()), !c.kept.empty()) << "what was valid is written back";
    // A store that began with a damaged file must still save, and a new store must find the
    // result.
    EXPECT_TRUE(store.Unlock("SECOND", 50));
    EXPECT_TRUE(Store().UnlockedAt("SECOND"));
  }
}

TEST_F(StorefrontTest, AFailedWriteUnlocksNothing) {
  // Returning false makes the write fail just before its rename. The hook is global, so it is
  // cleared before the second attempt.
  testing_hooks::beforeRename = [](const fs::path&) { return false; };
  LogCapture log;
  AchievementStore store = Store();
  EXPECT_FALSE(store.Unlock("FIRST", 1));
  testing_hooks::beforeRename = nullptr;
  // Memory must not run ahead of the file: an unlock counts once its write has gone through.
  EXPECT_FALSE(store.UnlockedAt("FIRST"));
  EXPECT_TRUE(store.Unlock("FIRST", 2)) << "a later unlock tries again";
  // Time 2 and not 1 shows that nothing of the failed attempt was kept.
  EXPECT_EQ(Store().UnlockedAt("FIRST"), 2);
}

}  // namespace
}  // namespace engine
