// A process killed at any moment of a slot save leaves the slot holding the old store or the new one: a
// child writes the slot in a loop, alternating two stores, and is killed with SIGKILL at random moments.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "game/meta/player_pref_ex.h"
#include "game/meta/save_system.h"
#include "tests/support/save_folder.h"

namespace game {
namespace {

using testing::SaveFolderTest;

using Store = std::vector<std::pair<std::string, std::string>>;

// Two stores of different sizes, so that a file mixing them, cut short or empty cannot pass for either.
const Store kFirst = {{"player15", "knight"}, {"maxLayer", "16"}, {"Boss_15_skillsList_0", "10010"}};
const Store kSecond = {{"player15", "mage"},
                       {"maxLayer", "31"},
                       {"Boss_15_skillsList_0", "10020"},
                       {"player30", "mage"},
                       {"Boss_30_skillsList_0", "10030"},
                       {"Map1", "2001"}};

void Fill(PlayerPrefEx& store, const Store& pairs) {
  store.m_key_List.clear();
  store.m_value_List.clear();
  for (const auto& [key, value] : pairs) store.SetString(key, value);
}

Store Held(const PlayerPrefEx& store) {
  Store pairs;
  for (std::size_t i = 0; i < store.m_key_List.size(); ++i)
    pairs.emplace_back(store.m_key_List[i], store.m_value_List[i]);
  return pairs;
}

class SaveCrashTest : public SaveFolderTest {};

TEST_F(SaveCrashTest, SlotKilledMidSaveReadsAsOldOrNewStore) {
  SetMode("normal");
  auto& store = *holder_->AddComponent<PlayerPrefEx>();
  Fill(store, kFirst);
  store.SaveByJson();

  // The kill moments spread over about two saves, however fast this disk is.
  const auto started = std::chrono::steady_clock::now();
  constexpr int kTimedSaves = 6;
  for (int i = 0; i < kTimedSaves; ++i) {
    Fill(store, i % 2 == 0 ? kSecond : kFirst);
    store.SaveByJson();
  }
  const auto saveTime = (std::chrono::steady_clock::now() - started) / kTimedSaves;
  const auto window = std::chrono::duration_cast<std::chrono::microseconds>(saveTime * 2).count();

  std::mt19937 random(20261226);
  std::uniform_int_distribution<long long> killAfterMicroseconds(0, window);
  constexpr int kKills = 200;
  int readFirst = 0, readSecond = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    int startedPipe[2];
    ASSERT_EQ(::pipe(startedPipe), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The writer: only file writes, forever, until it is killed.
      const char ready = 1;
      if (::write(startedPipe[1], &ready, 1) != 1) ::_exit(1);
      for (bool first = kill % 2 == 0;; first = !first) {
        Fill(store, first ? kFirst : kSecond);
        store.SaveByJson();
      }
    }
    char ready = 0;
    ASSERT_EQ(::read(startedPipe[0], &ready, 1), 1);
    ::close(startedPipe[0]);
    ::close(startedPipe[1]);
    std::this_thread::sleep_for(std::chrono::microseconds(killAfterMicroseconds(random)));
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    store.LoadFromJson();
    const Store held = Held(store);
    ASSERT_TRUE(held == kFirst || held == kSecond) << "after kill " << kill << ": " << held.size() << " pairs";
    (held == kFirst ? readFirst : readSecond) += 1;
    ASSERT_TRUE(SaveSystem::LastLoadProblem().empty()) << SaveSystem::LastLoadProblem();
    ASSERT_FALSE(Exists("PlayerData.VASK.corrupt")) << "after kill " << kill;
  }
  // The kills fell among the writes: both stores were left behind at some of them.
  EXPECT_GT(readFirst, 0);
  EXPECT_GT(readSecond, 0);
}

}  // namespace
}  // namespace game
