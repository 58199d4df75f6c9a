// A process killed at any moment of a slot save leaves the slot holding the old store or the new one: a
// child writes the slot in a loop, three stores in turn, telling the parent after each save, and is
// killed with SIGKILL at random moments. What the slot holds then is told by how many saves were done.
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

// Three stores of different sizes, so that a file mixing them, cut short or empty cannot pass for any.
const Store kFirst = {{"player15", "knight"}, {"maxLayer", "16"}, {"Boss_15_skillsList_0", "10010"}};
const Store kSecond = {{"player15", "mage"},
                       {"maxLayer", "31"},
                       {"Boss_15_skillsList_0", "10020"},
                       {"player30", "mage"},
                       {"Boss_30_skillsList_0", "10030"},
                       {"Map1", "2001"}};
const Store kThird = {{"player15", "rogue"}, {"maxLayer", "7"}};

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

// The store the writer of kill `kill` saves as its `save`-th (from 0): the three in turn, each writer starting
// one further than the writer before it.
const Store& StoreOfSave(int kill, long save) {
  const Store* const stores[] = {&kFirst, &kSecond, &kThird};
  return *stores[(kill + save) % 3];
}

TEST_F(SaveCrashTest, SlotKilledMidSaveReadsAsTheLastSavedStoreOrTheOneBeingSaved) {
  SetMode("normal");
  auto& store = *holder_->AddComponent<PlayerPrefEx>();
  Fill(store, kSecond);
  store.SaveByJson();

  // The kill moments spread over about two saves after the first one, however fast this disk is. The timing
  // only spreads them: what is checked holds wherever a kill falls.
  const auto started = std::chrono::steady_clock::now();
  constexpr int kTimedSaves = 6;
  for (int i = 0; i < kTimedSaves; ++i) {
    Fill(store, i % 2 == 0 ? kFirst : kSecond);
    store.SaveByJson();
  }
  const auto saveTime = (std::chrono::steady_clock::now() - started) / kTimedSaves;
  const auto window = std::chrono::duration_cast<std::chrono::microseconds>(saveTime * 2).count();

  std::mt19937 random(20261226);
  std::uniform_int_distribution<long long> killAfterMicroseconds(0, window);
  constexpr int kKills = 200;
  for (int kill = 0; kill < kKills; ++kill) {
    int saves[2];
    ASSERT_EQ(::pipe(saves), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The writer: only file writes, forever, until it is killed, with a byte down the pipe after each save.
      ::close(saves[0]);
      const char saved = 1;
      for (long save = 0;; ++save) {
        Fill(store, StoreOfSave(kill, save));
        store.SaveByJson();
        if (::write(saves[1], &saved, 1) != 1) ::_exit(1);
      }
    }
    ::close(saves[1]);
    char saved = 0;
    ASSERT_EQ(::read(saves[0], &saved, 1), 1) << "the writer saved once";
    std::this_thread::sleep_for(std::chrono::microseconds(killAfterMicroseconds(random)));
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    long done = 1;
    for (char buffer[256]; const ssize_t n = ::read(saves[0], buffer, sizeof buffer);) {
      ASSERT_GT(n, 0);
      done += n;
    }
    ::close(saves[0]);

    store.LoadFromJson();
    const Store held = Held(store);
    // The last save the writer finished, or the one it was in (it may have finished it, not yet told).
    const bool lastSaved = held == StoreOfSave(kill, done - 1), beingSaved = held == StoreOfSave(kill, done);
    ASSERT_TRUE(lastSaved || beingSaved) << "after kill " << kill << ", " << done << " saves: " << held.size()
                                         << " pairs";
    ASSERT_TRUE(SaveSystem::LastLoadProblem().empty()) << SaveSystem::LastLoadProblem();
    ASSERT_FALSE(Exists("PlayerData.VASK.corrupt")) << "after kill " << kill;
  }
}

}  // namespace
}  // namespace game
