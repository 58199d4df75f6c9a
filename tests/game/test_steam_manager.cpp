// The storefront's availability singleton and the time stamp written when the storefront is there.
#include <algorithm>
#include <chrono>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/numbers.h"
#include "game/online/steam_manager.h"
#include "game/online/steam_script.h"
#include "support/scene_fixture.h"

namespace game {
namespace {

using engine::LogCapture;
using engine::LogLevel;

class SteamManagerTest : public engine::testing::SceneTest {};

TEST_F(SteamManagerTest, AskingMakesTheSingletonAndTheStandInIsThere) {
  // Nothing exists before the first question, so the object found below was made by Initialized
  // itself.
  EXPECT_EQ(engine::GameObject::Find("SteamManager"), nullptr);
  EXPECT_TRUE(SteamManager::Initialized()) << "the tests have a data folder";
  engine::GameObject* made = engine::GameObject::Find("SteamManager");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(SteamManager::Instance(), made->GetComponent<SteamManager>());

  // Held through a Ref because the object is destroyed during the step: the Ref then tests false,
  // where a raw pointer would dangle. The first instance stays the singleton.
  const engine::Ref<engine::GameObject> second = engine::GameObject::Create("Another");
  second->AddComponent<SteamManager>();
  Step();
  EXPECT_FALSE(second) << "a second instance removes its object";
  EXPECT_EQ(SteamManager::Instance(), made->GetComponent<SteamManager>());

  engine::Object::Destroy(made);
  Step();
  // The result is ignored; the call is made for its side effect, which the lookup by name then
  // confirms.
  SteamManager::Instance();
  EXPECT_NE(engine::GameObject::Find("SteamManager"), nullptr) << "the next question makes a new one";
}

TEST_F(SteamManagerTest, TheTimeStampIsMillisecondsSince1970) {
  LogCapture log;
  // One clock reading before and one after enclose the stamp. Both bounds are inclusive, since the
  // whole step can fit into a single millisecond.
  const auto before = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::system_clock::now().time_since_epoch()).count();
  engine::GameObject::Create("Stamp")->AddComponent<SteamScript>();
  Step();
  const auto after = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::system_clock::now().time_since_epoch()).count();
  const auto entries = log.entries();
  // The stamp carries no label, so it is recognised as the first Info message that reads entirely
  // as a whole number.
  const auto stamp = std::find_if(entries.begin(), entries.end(), [](const engine::LogEntry& e) {
    int64_t value = 0;
    return e.level == LogLevel::Info && engine::numbers::TryParseInt64(e.message, value);
  });
  // Fatal, because the end iterator must not be dereferenced.
  ASSERT_NE(stamp, entries.end());
  const int64_t value = engine::numbers::ParseInt64(stamp->message);
  EXPECT_GE(value, before);
  EXPECT_LE(value, after);
}

}  // namespace
}  // namespace game
