// Sound spawners and their throttle, and the floating damage number.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/world/world_visual.h"
#include "game/battle/pools/damage_text.h"
#include "game/battle/pools/game_object_pool_manager.h"
#include "game/battle/pools/sound_vfx.h"
#include "game/data/game_manager.h"
#include "game/scenes/prefabs.h"
#include "support/battle_scene.h"
#include "support/scene_fixture.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Object;
using engine::Quaternion;
using engine::Time;
using engine::Vector3;

constexpr double kStep = engine::testing::kStep;

class SoundTest : public engine::testing::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    RegisterPrefabs();
    GameManager& config = GameManager::config();
    config.soundsNameList.clear();
    config.soundsTiemrList.clear();
    GameObject::Create("Scene Pools")->AddComponent<GameObjectPoolManager>();
    spawner = GameObject::Create("Gun")->AddComponent<SoundVFX>();
  }

  // A sound template whose clip lasts `seconds`.
  void UseSound(const std::string& path, float seconds) {
    engine::SynthRecipe recipe;
    recipe.seconds = seconds;
    engine::Prefabs::Register(path, SoundPrefab(engine::AudioClip::Synthesize(path, recipe)));
    spawner->prefabSound = *engine::Prefabs::Find(path);
  }
  // What the run driver does in a map scene: count every pending delay down by the scaled frame time.
  void CountDelaysDownEveryFrame() {
    engine::Runtime::Get().AddHook(engine::Runtime::HookPhase::BeforeUpdate, [] {
      for (float& delay : GameManager::config().soundsTiemrList) delay -= Time::deltaTime();
    });
  }
  const engine::Transform* Holder() const {
    return GameObjectPoolManager::FindPool(spawner->prefabSound->path())->trans();
  }
  // Steps `frames` frames and gives the times at which a copy of the sound started (became active).
  std::vector<double> StepAndRecordStarts(int frames) {
    std::vector<double> starts;
    for (int i = 0; i < frames; ++i) {
      Step();
      std::set<const GameObject*> now;
      for (const engine::Transform* t : Holder()->children())
        if (t->gameObject()->activeSelf()) now.insert(t->gameObject());
      for (const GameObject* g : now)
        if (!playing.contains(g)) starts.push_back(Time::timeAsDouble());
      playing = now;
    }
    return starts;
  }
  // The first frame time at or after `from` + `delay`, and never the frame the play was asked in.
  static double FrameAtOrAfter(double from, double delay) {
    double t = from + kStep;
    while (t < from + delay) t += kStep;
    return t;
  }

  SoundVFX* spawner = nullptr;
  std::set<const GameObject*> playing;
};

TEST_F(SoundTest, ABurstOfSixPlaysStartsFiveCopiesSpreadOutAndDropsTheSixth) {
  UseSound("Tests/Boom", 1.7f);
  CountDelaysDownEveryFrame();
  Step();
  const double asked = Time::timeAsDouble();
  for (int i = 0; i < 6; ++i) spawner->ThePlay();
  const std::vector<double> starts = StepAndRecordStarts(64);
  std::vector<double> expected;
  for (int i = 0; i < 5; ++i) expected.push_back(FrameAtOrAfter(asked, spawner->playInterval * static_cast<float>(i)));
  EXPECT_EQ(starts, expected);
}

TEST_F(SoundTest, APlayWhileFiveCopiesSoundIsDroppedEvenWithTheDelayCountedDown) {
  UseSound("Tests/Boom", 1.7f);
  CountDelaysDownEveryFrame();
  for (int i = 0; i < 5; ++i) spawner->ThePlay();
  EXPECT_EQ(StepAndRecordStarts(32).size(), 5u);  // all five sound now, and the delay has run down
  spawner->ThePlay();
  EXPECT_TRUE(StepAndRecordStarts(32).empty());
  StepAndRecordStarts(128);  // the five copies end and return to their pool
  spawner->ThePlay();
  EXPECT_EQ(StepAndRecordStarts(4).size(), 1u);
}

TEST_F(SoundTest, WithoutTheRunDriverASoundPlaysFiveTimesInAll) {
  UseSound("Tests/Tick", 0.1f);
  size_t plays = 0;
  for (int burst = 0; burst < 10; ++burst) {
    spawner->ThePlay();
    plays += StepAndRecordStarts(32).size();
  }
  EXPECT_EQ(plays, 5u);
  EXPECT_GE(GameManager::config().soundsTiemrList.front(), spawner->playInterval * 5);
}

TEST_F(SoundTest, ASoundCopyReturnsToItsPoolWhenItsClipEnds) {
  UseSound("Tests/Long", 1.7f);
  spawner->ThePlay();
  ASSERT_EQ(StepAndRecordStarts(1).size(), 1u);
  const double started = Time::timeAsDouble();
  GameObject* copy = Holder()->GetChild(0)->gameObject();
  const double clip = copy->GetComponent<engine::AudioSource>()->clip.length();
  EXPECT_NEAR(clip, 1.7, 1e-3);
  const GameObjectPool& pool = *GameObjectPoolManager::FindPool("Tests/Long");
  while (!pool.IsQueued(copy) && Time::timeAsDouble() - started < 5) Step();
  const double lived = Time::timeAsDouble() - started;
  EXPECT_GE(lived, clip - 1e-6);
  EXPECT_LE(lived, clip + kStep + 1e-6);
  EXPECT_FALSE(copy->activeSelf());
}

TEST_F(SoundTest, TheCopyPlaysAtTheSpawnerAndFollowsItWhenAskedTo) {
  UseSound("Tests/Boom", 1.7f);
  const Vector3 at(3, 0, -2);
  spawner->transform()->set_position(at);
  spawner->ThePlay();
  Step();
  ASSERT_EQ(Holder()->childCount(), 1);
  EXPECT_EQ(Holder()->GetChild(0)->position(), at);

  spawner->soundPrefabIsChild = true;
  GameManager::config().soundsTiemrList.front() = 0;
  spawner->ThePlay();
  Step();
  ASSERT_EQ(spawner->transform()->childCount(), 1);
  const engine::Transform* follower = spawner->transform()->GetChild(0);
  EXPECT_EQ(follower->position(), at);
  spawner->transform()->set_position(Vector3(0, 0, 5));
  EXPECT_EQ(follower->position(), Vector3(0, 0, 5));
}

TEST_F(SoundTest, ThePitchSpreadsAroundTheFirstCopysPitch) {
  UseSound("Tests/Boom", 1.7f);
  spawner->pitchRandomMultiplier = 2;
  struct Case {
    float side;   // below 0.5: a lower pitch, else a higher one
    float where;  // position in the chosen range
    float pitch;
  };
  const Case cases[] = {{0.25f, 0.5f, 0.75f}, {0.75f, 0.5f, 1.5f}, {0.0f, 0.0f, 0.5f}, {0.9f, 1.0f, 2.0f}};
  for (const Case& c : cases) {
    GameManager::config().soundsTiemrList.assign(GameManager::config().soundsTiemrList.size(), 0);
    engine::ScopedRandomScript script({c.side, c.where});
    spawner->ThePlay();
    Step();
    GameObject* copy = nullptr;
    for (const engine::Transform* t : Holder()->children())
      if (t->gameObject()->activeSelf()) copy = t->gameObject();
    ASSERT_NE(copy, nullptr);
    EXPECT_FLOAT_EQ(copy->GetComponent<engine::AudioSource>()->pitch, c.pitch);
    EXPECT_TRUE(copy->GetComponent<engine::AudioSource>()->isPlaying());
    EXPECT_FLOAT_EQ(spawner->m_pitch, 1.0f);
    engine::Object::Destroy(copy);  // keeps the next case's copy the only one playing
    Step();
  }
}

class DamageTextTest : public engine::testing::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    const testing::BattleScene scene = testing::MakeBattleScene();
    hpParent = scene.hpParent;
    manager = scene.pools;
  }

  struct Frame {
    float scale;
    float labelSize;
    float stage1Timer;
    Vector3 position;
  };
  GameObject* TakeNumber() { return manager->GetGameObject("DamageText", manager->HP_Parent.get(), false); }
  // One record per frame until the number is back in its pool (the frame of the return included).
  std::vector<Frame> RunLife(GameObject* number) {
    const GameObjectPool& pool = *GameObjectPoolManager::FindPool("DamageText");
    std::vector<Frame> frames;
    while (!pool.IsQueued(number) && frames.size() < 128) {
      Step();
      const auto* text = number->GetComponent<DamageText>();
      frames.push_back({number->transform()->localScale().x, number->GetComponent<engine::WorldVisual>()->labelSize,
                        text->stage1Timer, number->transform()->position()});
    }
    return frames;
  }

  GameObject* hpParent = nullptr;
  GameObjectPoolManager* manager = nullptr;
};

TEST_F(DamageTextTest, TheFirstUseShrinksAndLaterUsesSwell) {
  struct Case {
    bool reused;
    float stageOneEnd;  // the scale stage 1 heads for and reaches
    float last;
  };
  for (Case c : {Case{false, 0.1f, 0.3f}, Case{true, 1.0f, 0.4f}}) {
    SCOPED_TRACE(c.reused ? "later use" : "first use");
    GameObject* number = TakeNumber();
    if (c.reused) {
      RunLife(number);
      ASSERT_EQ(TakeNumber(), number);
    }
    EXPECT_FLOAT_EQ(number->transform()->localScale().x, 0.8f);
    const std::vector<Frame> frames = RunLife(number);
    ASSERT_FALSE(frames.empty());
    float previous = 0.8f;
    size_t i = 0;
    for (; i < frames.size() && frames[i].stage1Timer > 0; ++i) {
      EXPECT_LT(std::fabs(frames[i].scale - c.stageOneEnd), std::fabs(previous - c.stageOneEnd));
      previous = frames[i].scale;
    }
    ASSERT_LT(i, frames.size());
    EXPECT_FLOAT_EQ(frames[i].scale, c.stageOneEnd);
    EXPECT_FLOAT_EQ(frames.back().scale, c.last);
    for (const Frame& f : frames) EXPECT_FLOAT_EQ(f.labelSize, 40) << "the camera scales the label by the object";
    Step(8);
  }
}

TEST_F(DamageTextTest, ANumberDriftsThenRestsAndIsBackInItsPoolAfterHalfASecond) {
  struct Case {
    float parentScale;  // the drift is measured in HP_Parent's units
  };
  for (Case c : {Case{1.0f}, Case{0.5f}}) {
    SCOPED_TRACE(c.parentScale);
    hpParent->transform()->set_localScale(Vector3(c.parentScale, c.parentScale, c.parentScale));
    // The pool's two activations draw 0 (along x); the first life's start draws again: a quarter turn, along y.
    engine::ScopedRandomScript script({0.0f, 0.0f, 0.25f});
    GameObject* number = TakeNumber();
    const Vector3 start = number->transform()->position();
    const std::vector<Frame> frames = RunLife(number);
    // The frame of the return moves the number under its pool's holder; count the frames before it.
    ASSERT_GE(frames.size(), 2u);
    const std::vector<Frame> shown(frames.begin(), frames.end() - 1);
    int moving = 0;
    Vector3 previous = start;
    for (const Frame& f : shown) {
      if (f.position != previous) ++moving;
      previous = f.position;
    }
    const double drift = moving * kStep;
    EXPECT_GE(drift, 0.28 - 1e-6);
    EXPECT_LT(drift, 0.28 + 3 * kStep);  // each of the three drifting stages ends on a frame boundary
    const double life = static_cast<double>(frames.size()) * kStep;
    EXPECT_GT(life, 0.5);
    EXPECT_LE(life, 0.5 + kStep);
    EXPECT_GE(life - drift, 0.22 - 3 * kStep);
    const Vector3 moved = shown.back().position - start;
    EXPECT_NEAR(moved.x, 0, 1e-3f);
    EXPECT_NEAR(moved.y, 50 * drift * c.parentScale, 1e-3);
    EXPECT_NEAR(moved.z, 0, 1e-3f);
    EXPECT_FALSE(number->activeSelf());
    Object::Destroy(number);  // the next case starts with a new number again
    Step();
  }
}

}  // namespace
}  // namespace game
