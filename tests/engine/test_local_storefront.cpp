// The local stand-in for the storefront: the kept profile with its per-process overrides, and the room registry's
// entries.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/log.h"
#include "engine/io/atomic_file.h"
#include "engine/io/data_folder.h"
#include "engine/services/local_profile.h"
#include "engine/services/room_registry.h"

namespace engine {
namespace {

// Gives each test an empty folder named after it, so no profile or room entry carries over from an
// earlier run. Overrides come from the env map instead of the real process environment, so a test
// can change them between two loads and act as different processes sharing one folder.
class LocalStorefront : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = DataFolder() / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
  }
  LocalProfile Load() const {
    return LoadLocalProfile(folder, [this](const char* name) -> const char* {
      const auto it = env.find(name);
      // Null means the variable is not set. Otherwise the pointer refers to the string in env, so
      // it holds only until that entry changes.
      return it == env.end() ? nullptr : it->second.c_str();
    });
  }
  std::filesystem::path folder;
  std::map<std::string, std::string> env;
};

TEST_F(LocalStorefront, AProfileIsMadeOnceAndKept) {
  const LocalProfile first = Load();
  EXPECT_NE(first.userId, 0u);
  EXPECT_FALSE(first.displayName.empty());
  const LocalProfile again = Load();
  EXPECT_EQ(again.userId, first.userId);
  EXPECT_EQ(again.displayName, first.displayName);
  // Emptying the folder stands for a new machine: with no profile left to read, a fresh id is
  // made.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  EXPECT_NE(Load().userId, first.userId) << "another machine, another id";
}

TEST_F(LocalStorefront, AProcessCanBeSomeoneElse) {
  const LocalProfile kept = Load();
  env = {{"BRAWNEL_PROFILE_ID", "76561"}, {"BRAWNEL_PROFILE_NAME", "Second"}};
  const LocalProfile other = Load();
  EXPECT_EQ(other.userId, 76561u);
  EXPECT_EQ(other.displayName, "Second");
  env.clear();
  EXPECT_EQ(Load().userId, kept.userId) << "the override is not kept";

  LogCapture log;
  // Both overrides are invalid: 0 is not accepted as an id, and the name ends in a UTF-8 lead byte
  // with no continuation byte. Each is logged and the kept value is used.
  env = {{"BRAWNEL_PROFILE_ID", "0"}, {"BRAWNEL_PROFILE_NAME", "Bad\xc3"}};
  const LocalProfile refused = Load();
  EXPECT_EQ(refused.userId, kept.userId);
  EXPECT_EQ(refused.displayName, kept.displayName);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "BRAWNEL_PROFILE_ID \"0\""));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "BRAWNEL_PROFILE_NAME"));
}

TEST_F(LocalStorefront, ABrokenProfileIsReplaced) {
  // In order: an empty file, a zero id, no name line, a negative id, an empty name, a control
  // character, and a byte that is not valid UTF-8.
  for (const char* broken : {"", "0\nName\n", "12\n", "-5\nName\n", "12\n\n", "12\nA\x01\n", "12\n\xff\n"}) {
    ASSERT_TRUE(WriteFileAtomic(folder / "profile.txt", broken));
    LogCapture log;
    const LocalProfile profile = Load();
    EXPECT_NE(profile.userId, 0u) << '"' << broken << '"';
    EXPECT_FALSE(profile.displayName.empty());
    EXPECT_EQ(Load().userId, profile.userId) << "and the new one is kept";
  }
}

TEST_F(LocalStorefront, TheRegistryGivesOnlyAddresses) {
  const RoomRegistry registry(folder / "rooms");
  ASSERT_TRUE(registry.Publish(7, {0x7F000001, 40000}));
  ASSERT_TRUE(registry.Find(7));
  // 0x7F000001 holds the bytes 127, 0, 0, 1, from highest to lowest.
  EXPECT_EQ(FormatNetAddress(*registry.Find(7)), "127.0.0.1:40000");
  registry.Withdraw(7);
  LogCapture log;
  EXPECT_FALSE(registry.Find(7));
  // No port, a host name instead of a numeric address, text after the port, and an empty entry.
  for (const char* bad : {"127.0.0.1", "localhost:40000", "127.0.0.1:40000 rm -rf", ""}) {
    ASSERT_TRUE(WriteFileAtomic(registry.EntryPath(8), bad));
    EXPECT_FALSE(registry.Find(8)) << '"' << bad << '"';
  }
  ASSERT_TRUE(WriteFileAtomic(registry.EntryPath(9), std::string(100, '1')));
  EXPECT_FALSE(registry.Find(9)) << "an entry is small";
  // Six lookups fail during the capture: the withdrawn room, the four bad entries and the
  // oversized one.
  EXPECT_GE(log.Count(LogLevel::Error), 6u);
}

}  // namespace
}  // namespace engine
