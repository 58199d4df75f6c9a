// Achievements kept by the storefront stand-in for the player's profile, and the path without the storefront.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <vector>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/io/atomic_file.h"
#include "engine/io/json.h"
#include "engine/services/achievement_store.h"
#include "game/online/achievement_manager.h"
#include "game/online/steam_manager.h"
#include "support/save_folder.h"
#include "support/scoped_variable.h"

namespace game {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using engine::PlayerPrefs;

int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

class AchievementManagerTest : public testing::SaveFolderTest {
 protected:
  // As a new program run does: the next question to the storefront opens it again.
  void Restart() {
    // The object is missing when nothing has asked for the storefront yet, so a restart is allowed
    // then too.
    if (engine::GameObject* steam = engine::GameObject::Find("SteamManager")) engine::Object::Destroy(steam);
    Step();
  }
  // Asks the running manager for folder and user id, so the path belongs to the profile of the
  // latest restart.
  std::filesystem::path StoreFile() const {
    const auto& storefront = SteamManager::Instance()->storefront();
    return engine::AchievementStore::FileOf(storefront->folder, storefront->profile.userId);
  }
};

TEST_F(AchievementManagerTest, WithoutTheStorefrontNothingIsUnlocked) {
  const std::string blocked = File("blocked").string();
  Write("blocked", "a file where the folder should be");
  // Two ways to be without a storefront: switched off, or given a folder path that is already
  // taken by a plain file.
  const std::vector<std::function<void()>> withoutIt = {
      [] { PlayerPrefs::SetInt("storefrontOff", 1); },
      [&] { PlayerPrefs::SetString("storefrontFolder", blocked); },
  };
  for (std::size_t i = 0; i < withoutIt.size(); ++i) {
    SCOPED_TRACE(i);
    // Takes back the first case's switch, so that the second one fails because of its folder
    // alone.
    PlayerPrefs::DeleteKey("storefrontOff");
    withoutIt[i]();
    Restart();
    LogCapture log;
    EXPECT_FALSE(SteamManager::Initialized());
    EXPECT_FALSE(AchievementManager::UnlockAchievement("NORMAL_MODE_0"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Steam API not initialized!"));
    EXPECT_FALSE(AchievementManager::IsUnlocked("NORMAL_MODE_0"));
  }
  // The loop's second pass has already removed the switch; only the folder setting is left to
  // undo.
  PlayerPrefs::DeleteKey("storefrontFolder");
  Restart();
  ASSERT_TRUE(SteamManager::Initialized());
  EXPECT_FALSE(AchievementManager::IsUnlocked("NORMAL_MODE_0")) << "the unlock without it was not kept";
}

TEST_F(AchievementManagerTest, AnUnlockOutlivesARestartWithItsFirstTime) {
  // The times before and after the call enclose the moment that must be kept.
  const int64_t before = NowMs();
  LogCapture log;
  EXPECT_TRUE(AchievementManager::UnlockAchievement("CHALLENGE_MODE_1"));
  const int64_t after = NowMs();
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Achievement unlocked: CHALLENGE_MODE_1"));

  Restart();
  EXPECT_TRUE(AchievementManager::IsUnlocked("CHALLENGE_MODE_1"));
  EXPECT_FALSE(AchievementManager::IsUnlocked("FAST_MODE_0"));
  // Unlocking again still answers true, but must not write a new time over the first.
  EXPECT_TRUE(AchievementManager::UnlockAchievement("CHALLENGE_MODE_1"));
  // The file lies in a folder of its own below the shared one, hence the parent is taken twice.
  ASSERT_EQ(StoreFile().parent_path().parent_path(), File("storefront")) << "the shared folder's default";
  // Read straight from the disk, because the manager only tells whether an achievement is
  // unlocked, not when.
  const std::optional<engine::JsonValue> kept = engine::JsonValue::Parse(engine::ReadFile(StoreFile()).value_or(""));
  ASSERT_TRUE(kept);
  ASSERT_NE(kept->Find("CHALLENGE_MODE_1"), nullptr);
  const int64_t at = kept->Find("CHALLENGE_MODE_1")->AsInt64();
  // A time written by the second unlock, made after the restart, would lie past this range unless
  // both calls fell in the same millisecond.
  EXPECT_GE(at, before);
  EXPECT_LE(at, after) << "the first unlock's time stays";

  // Set before the restart, so that the storefront opened next takes the other user id.
  const test_support::ScopedVariable other("BRAWNEL_PROFILE_ID", "987654321");
  Restart();
  EXPECT_FALSE(AchievementManager::IsUnlocked("CHALLENGE_MODE_1")) << "another profile has its own";
}

TEST_F(AchievementManagerTest, AnUnknownIdIsRefused) {
  LogCapture log;
  EXPECT_FALSE(AchievementManager::UnlockAchievement("CHALLENGE_MODE_2"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "\"CHALLENGE_MODE_2\""));
  EXPECT_FALSE(AchievementManager::IsUnlocked("CHALLENGE_MODE_2"));
  // A refused id must not even create the file, let alone an entry in it.
  EXPECT_FALSE(std::filesystem::exists(StoreFile()));
}

}  // namespace
}  // namespace game
