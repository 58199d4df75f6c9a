// Colliders, trigger messages and queries as the battle uses them: projectiles and units with trigger
// colliders, fast projectiles at time scale 4, handlers that take colliders out in the middle of the step.
#include <algorithm>
#include <functional>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/trigger_handler.h"
#include "support/journal.h"
#include "support/scene_fixture.h"

namespace engine {
namespace {

using testing::Journal;
using testing::SceneTest;

// Writes "<own object> enter|exit <other object>" and runs an optional reaction to an enter.
class Listener : public Component, public ITriggerHandler {
 public:
  using Reaction = std::function<void(Listener&, Collider&)>;
  Listener(Journal& j, Reaction onEnter = {}) : journal_(j), onEnter_(std::move(onEnter)) {}
  void OnTriggerEnter(Collider& other) override {
    Write("enter", other);
    if (onEnter_) onEnter_(*this, other);
  }
  void OnTriggerExit(Collider& other) override { Write("exit", other); }

 private:
  void Write(const char* what, Collider& other) {
    journal_.lines.push_back(gameObject()->name() + " " + what + " " + other.gameObject()->name());
  }
  Journal& journal_;
  Reaction onEnter_;
};

// Moves its object by a constant velocity of scaled time.
class Mover : public Component {
 public:
  explicit Mover(Vector3 velocity) : velocity_(velocity) {}
  void Update() override { transform()->set_position(transform()->position() + velocity_ * Time::deltaTime()); }

 private:
  Vector3 velocity_;
};

enum class Kind { Sphere, Capsule, Box };

const char* KindName(Kind k) { return k == Kind::Sphere ? "sphere" : (k == Kind::Capsule ? "capsule" : "box"); }

// Every kind is 1 unit wide along x and z at its centre height: sphere radius 0.5, capsule radius 0.5 and
// height 2, box of size 1.
Collider* AddShape(GameObject* go, Kind kind, bool trigger = true) {
  Collider* c = nullptr;
  switch (kind) {
    case Kind::Sphere: c = go->AddComponent<SphereCollider>(); break;
    case Kind::Capsule: c = go->AddComponent<CapsuleCollider>(); break;
    case Kind::Box: c = go->AddComponent<BoxCollider>(); break;
  }
  c->isTrigger = trigger;
  return c;
}

class PhysicsTest : public SceneTest {
 protected:
  GameObject* Make(const std::string& name, Kind kind, Vector3 at, bool trigger = true) {
    GameObject* go = GameObject::Create(name);
    go->transform()->set_position(at);
    AddShape(go, kind, trigger);
    go->AddComponent<Listener>(j);
    return go;
  }
  Journal j;
};

// ---------------------------------------------------------------------------------------------------------
// Enter and exit

struct ShapePair {
  Kind mover, target;
};

class EnterExitByShape : public PhysicsTest, public ::testing::WithParamInterface<ShapePair> {};

TEST_P(EnterExitByShape, EnterOnceWhileOverlappingAndExitOnceOnLeaving) {
  const ShapePair p = GetParam();
  GameObject* mover = Make("mover", p.mover, {-3, 0, 0});
  Make("target", p.target, {0, 0, 0});
  // Half widths 0.5 + 0.5: the shapes touch while |x| <= 1. Steps of 1/8 land on the touching points exactly.
  int enterFrame = -1, exitFrame = -1;
  for (int frame = 0; frame <= 48; ++frame) {
    const float x = -3.0f + 0.125f * static_cast<float>(frame);
    mover->transform()->set_position({x, 0, 0});
    Step();
    if (enterFrame < 0 && j.Count("mover enter target") == 1) enterFrame = frame;
    if (exitFrame < 0 && j.Count("mover exit target") == 1) exitFrame = frame;
  }
  EXPECT_EQ(enterFrame, 16);  // x = -1
  EXPECT_EQ(exitFrame, 33);   // x = 1.125, the first place apart after the overlap
  EXPECT_EQ(j.lines, (std::vector<std::string>{"mover enter target", "target enter mover", "mover exit target",
                                               "target exit mover"}));
}

INSTANTIATE_TEST_SUITE_P(Shapes, EnterExitByShape,
                         ::testing::Values(ShapePair{Kind::Sphere, Kind::Sphere}, ShapePair{Kind::Sphere, Kind::Capsule},
                                           ShapePair{Kind::Capsule, Kind::Capsule}, ShapePair{Kind::Sphere, Kind::Box},
                                           ShapePair{Kind::Capsule, Kind::Box}, ShapePair{Kind::Box, Kind::Box}),
                         [](const ::testing::TestParamInfo<ShapePair>& p) {
                           return std::string(KindName(p.param.mover)) + "_" + KindName(p.param.target);
                         });

TEST_F(PhysicsTest, AtLeastOneTriggerMakesBothSidesHear) {
  struct Case {
    bool aTrigger, bTrigger, heard;
  };
  for (const Case c : {Case{true, true, true}, Case{true, false, true}, Case{false, true, true},
                       Case{false, false, false}}) {
    SCOPED_TRACE(std::to_string(c.aTrigger) + std::to_string(c.bTrigger));
    Runtime::Reset();
    j.lines.clear();
    Make("a", Kind::Sphere, {0, 0, 0}, c.aTrigger);
    GameObject* b = Make("b", Kind::Capsule, {0.5f, 0, 0}, c.bTrigger);
    Step(3);
    b->transform()->set_position({5, 0, 0});
    Step(3);
    const std::vector<std::string> heard{"a enter b", "b enter a", "a exit b", "b exit a"};
    EXPECT_EQ(j.lines, c.heard ? heard : std::vector<std::string>{});
  }
}

TEST_F(PhysicsTest, PairThatStopsQualifyingEndsWithAnExit) {
  GameObject* a = Make("a", Kind::Sphere, {0, 0, 0});
  Make("b", Kind::Sphere, {0.5f, 0, 0}, false);
  Step();
  j.lines.clear();
  a->GetComponent<Collider>()->isTrigger = false;
  Step(2);
  EXPECT_EQ(j.lines, (std::vector<std::string>{"a exit b", "b exit a"}));
  j.lines.clear();
  a->GetComponent<Collider>()->isTrigger = true;
  Step();
  EXPECT_EQ(j.lines, (std::vector<std::string>{"a enter b", "b enter a"}));
}

TEST_F(PhysicsTest, CollidersOfOneObjectIgnoreEachOther) {
  GameObject* go = Make("unit", Kind::Sphere, {0, 0, 0});
  AddShape(go, Kind::Box, false);
  Step(3);
  EXPECT_TRUE(j.lines.empty());
}

TEST_F(PhysicsTest, DisabledHandlerComponentStillHears) {
  GameObject* a = Make("a", Kind::Sphere, {0, 0, 0});
  Make("b", Kind::Sphere, {0.5f, 0, 0});
  a->GetComponent<Listener>()->set_enabled(false);
  Step();
  EXPECT_EQ(j.Count("a enter b"), 1);
  EXPECT_EQ(j.Count("b enter a"), 1);
}

// ---------------------------------------------------------------------------------------------------------
// Leaving without an exit

struct LeaveCase {
  const char* name;
  std::function<void(GameObject*)> leave;
  std::function<void(GameObject*)> comeBack;  // empty when there is no way back
};

TEST_F(PhysicsTest, ColliderTakenOutWhileOverlappingSendsNoExitAndReturnsWithAFreshEnter) {
  const std::vector<LeaveCase> cases{
      {"collider disabled", [](GameObject* g) { g->GetComponent<Collider>()->set_enabled(false); },
       [](GameObject* g) { g->GetComponent<Collider>()->set_enabled(true); }},
      {"object deactivated", [](GameObject* g) { g->SetActive(false); }, [](GameObject* g) { g->SetActive(true); }},
      {"parent deactivated", [](GameObject* g) { g->transform()->parent()->gameObject()->SetActive(false); },
       [](GameObject* g) { g->transform()->parent()->gameObject()->SetActive(true); }},
      {"object destroyed", [](GameObject* g) { Object::Destroy(g); }, {}},
      {"collider destroyed", [](GameObject* g) { Object::Destroy(g->GetComponent<Collider>()); }, {}},
  };
  for (const LeaveCase& c : cases) {
    SCOPED_TRACE(c.name);
    Runtime::Reset();
    j.lines.clear();
    GameObject* holder = GameObject::Create("holder");
    GameObject* bullet = Make("bullet", Kind::Sphere, {0, 0, 0});
    bullet->transform()->SetParent(holder->transform());
    Make("unit", Kind::Capsule, {0.2f, 0, 0});
    Step();
    ASSERT_EQ(j.lines, (std::vector<std::string>{"bullet enter unit", "unit enter bullet"}));

    j.lines.clear();
    c.leave(bullet);
    Step(3);
    EXPECT_TRUE(j.lines.empty()) << j.lines.front();
    if (!c.comeBack) continue;
    c.comeBack(bullet);
    Step();
    EXPECT_EQ(j.lines, (std::vector<std::string>{"bullet enter unit", "unit enter bullet"}));
  }
}

TEST_F(PhysicsTest, ReactivatedColliderIsTestedWhereItIsNotAlongItsWayThere) {
  // A pooled projectile goes back in the pool at one end of the field and comes out at the other: crossing the
  // unit in between while inactive is no hit, whichever way round the pool moves and activates it.
  const std::vector<std::pair<const char*, bool>> orders{{"moved then activated", true},
                                                         {"activated then moved", false}};
  for (const auto& [name, moveFirst] : orders) {
    SCOPED_TRACE(name);
    Runtime::Reset();
    j.lines.clear();
    GameObject* bullet = Make("bullet", Kind::Sphere, {-5, 0, 0});
    Make("unit", Kind::Capsule, {0, 0, 0});
    Step();
    bullet->SetActive(false);
    Step();
    if (moveFirst) bullet->transform()->set_position({5, 0, 0});
    bullet->SetActive(true);
    if (!moveFirst) bullet->transform()->set_position({5, 0, 0});
    Step(2);
    EXPECT_TRUE(j.lines.empty());
  }
}

// ---------------------------------------------------------------------------------------------------------
// Fast projectiles

struct TunnelCase {
  const char* name;
  Kind target;
  float unitsPerFrame;
  float sideOffset;  // distance of the path from the target's centre, along z
  bool hits;
};

TEST_F(PhysicsTest, FastProjectileAtTimeScaleFourHitsWhatItCrossesBetweenFrames) {
  // Projectile radius 0.1, target half width 0.5: they touch within 0.6 of each other. The projectile's places
  // at the frames (-5, -3, -1, 1, 3, 5 for 2 units per frame) never touch the target.
  const std::vector<TunnelCase> cases{
      {"2 per frame through a sphere", Kind::Sphere, 2, 0, true},
      {"2 per frame through a capsule", Kind::Capsule, 2, 0, true},
      {"2 per frame through a box", Kind::Box, 2, 0, true},
      {"10 per frame through a capsule", Kind::Capsule, 10, 0.3f, true},
      {"2 per frame past a capsule", Kind::Capsule, 2, 0.7f, false},
      {"2 per frame past a box", Kind::Box, 2, 0.7f, false},
  };
  for (const TunnelCase& c : cases) {
    SCOPED_TRACE(c.name);
    Runtime::Reset();
    j.lines.clear();
    Time::set_timeScale(4);
    Make("unit", c.target, {0, 0, 0});
    GameObject* bullet = GameObject::Create("bullet");
    bullet->transform()->set_position({-2.5f * c.unitsPerFrame, 0, c.sideOffset});
    bullet->AddComponent<SphereCollider>()->radius = 0.1f;
    bullet->GetComponent<SphereCollider>()->isTrigger = true;
    bullet->AddComponent<Listener>(j);
    const auto perSecond = static_cast<float>(c.unitsPerFrame / (4 * testing::kStep));
    bullet->AddComponent<Mover>(Vector3{perSecond, 0, 0});

    int enterStep = -1, exitStep = -1;
    for (int step = 0; step < 8; ++step) {
      Step();
      if (enterStep < 0 && j.Count("bullet enter unit") > 0) enterStep = step;
      if (exitStep < 0 && j.Count("bullet exit unit") > 0) exitStep = step;
    }
    if (!c.hits) {
      EXPECT_TRUE(j.lines.empty());
      continue;
    }
    EXPECT_EQ(j.Count("bullet enter unit"), 1);
    EXPECT_EQ(j.Count("unit enter bullet"), 1);
    EXPECT_EQ(j.Count("bullet exit unit"), 1);
    EXPECT_EQ(j.Count("unit exit bullet"), 1);
    EXPECT_EQ(exitStep, enterStep + 1);  // told of the exit at the first frame after it has passed
  }
}

// ---------------------------------------------------------------------------------------------------------
// Handlers that change the world in the middle of the step

struct HitReaction {
  const char* name;
  // What the projectile does on its first hit, to itself and to `bystander` (an object in another pair).
  std::function<void(GameObject* self, GameObject* bystander)> act;
};

TEST_F(PhysicsTest, HandlerTakingOutItsOwnAndAnotherColliderLeavesTheOtherPairsToldOnce) {
  const std::vector<HitReaction> reactions{
      {"deactivates itself, disables the other's collider",
       [](GameObject* self, GameObject* other) {
         self->SetActive(false);
         other->GetComponent<Collider>()->set_enabled(false);
       }},
      {"destroys itself and the other",
       [](GameObject* self, GameObject* other) {
         Object::Destroy(self);
         Object::Destroy(other);
       }},
  };
  for (const HitReaction& r : reactions) {
    SCOPED_TRACE(r.name);
    Runtime::Reset();
    j.lines.clear();
    // Created far to near, so creation order is the reverse of the order the projectile reaches them.
    Make("u3", Kind::Capsule, {6, 0, 0});
    Make("u2", Kind::Capsule, {4, 0, 0});
    Make("u1", Kind::Capsule, {2, 0, 0});
    GameObject* v = Make("v", Kind::Sphere, {0, 0, 20});
    GameObject* w = Make("w", Kind::Sphere, {3, 0, 20});
    Make("x", Kind::Sphere, {0, 0, -20});
    GameObject* y = Make("y", Kind::Sphere, {3, 0, -20});
    GameObject* bullet = GameObject::Create("bullet");
    bullet->transform()->set_position({-1, 0, 0});
    bullet->AddComponent<SphereCollider>()->radius = 0.1f;
    bullet->GetComponent<SphereCollider>()->isTrigger = true;
    int hits = 0;
    bullet->AddComponent<Listener>(j, [&](Listener& self, Collider&) {
      if (hits++ == 0) r.act(self.gameObject(), v);
    });
    Step();
    ASSERT_TRUE(j.lines.empty());

    // One step: the projectile crosses u1, u2 and u3; w and y reach v and x near the end of the step.
    bullet->transform()->set_position({7, 0, 0});
    w->transform()->set_position({0.9f, 0, 20});
    y->transform()->set_position({0.9f, 0, -20});
    Step();
    EXPECT_EQ(hits, 1);
    std::vector<std::string> sorted = j.lines;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::string>{"bullet enter u1", "u1 enter bullet", "x enter y", "y enter x"}));

    // Nothing is told twice, and the pair left alone still ends with its exits.
    j.lines.clear();
    Step(2);
    EXPECT_TRUE(j.lines.empty());
    y->transform()->set_position({3, 0, -20});
    Step();
    EXPECT_EQ(j.lines, (std::vector<std::string>{"x exit y", "y exit x"}));
  }
}

TEST_F(PhysicsTest, ThrowingHandlerIsLoggedAndTheRestOfTheStepGoesOn) {
  LogCapture log;
  GameObject* a = GameObject::Create("a");
  a->AddComponent<SphereCollider>()->isTrigger = true;
  a->AddComponent<Listener>(j, [](Listener&, Collider&) { throw std::runtime_error("hit went wrong"); });
  Make("b", Kind::Sphere, {0.5f, 0, 0});
  Make("c", Kind::Sphere, {0, 0, 10});
  Make("d", Kind::Sphere, {0.5f, 0, 10});
  Step();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "OnTriggerEnter"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "hit went wrong"));
  EXPECT_EQ(j.Count("a enter b"), 1);
  EXPECT_EQ(j.Count("b enter a"), 1);
  EXPECT_EQ(j.Count("c enter d"), 1);
  EXPECT_EQ(j.Count("d enter c"), 1);
}

TEST_F(PhysicsTest, IgnoredLayerPairsAreNeverTold) {
  GameObject* a = Make("a", Kind::Sphere, {0, 0, 0});
  GameObject* b = Make("b", Kind::Sphere, {0.5f, 0, 0});
  GameObject* c = Make("c", Kind::Sphere, {-0.5f, 0, 0});
  a->layer = 8;
  b->layer = 9;
  c->layer = 10;
  Physics::IgnoreLayerCollision(8, 9);
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
  Step();
  Physics::IgnoreLayerCollision(9, 8, false);
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 9));
  EXPECT_EQ(j.Count("a enter b"), 0);
  EXPECT_EQ(j.Count("a enter c"), 1);
  EXPECT_EQ(j.Count("b enter c"), 1);
}

// ---------------------------------------------------------------------------------------------------------
// Queries and shapes

std::vector<std::string> Names(const std::vector<Collider*>& cs) {
  std::vector<std::string> out;
  for (Collider* c : cs) out.push_back(c->gameObject()->name());
  return out;
}

TEST_F(PhysicsTest, OverlapSphereFindsTouchingCollidersTakingPartInCreationOrder) {
  Make("box", Kind::Box, {-1.2f, 0, 0}, false);            // nearest face at x = -0.7
  Make("capsule", Kind::Capsule, {0, 0, 3}, false);        // 2.5 away
  GameObject* trigger = Make("trigger", Kind::Sphere, {0, 0, 1});
  trigger->layer = 3;
  GameObject* sphere = Make("sphere", Kind::Sphere, {1, 0, 0}, false);  // surface at 0.5
  Make("inactive", Kind::Sphere, {0, 0, 0}, false)->SetActive(false);
  Make("disabled", Kind::Sphere, {0, 0, 0}, false)->GetComponent<Collider>()->set_enabled(false);
  GameObject* scaled = GameObject::Create("scaled");
  scaled->transform()->set_localScale({2, 2, 2});
  GameObject* child = GameObject::Create("child", scaled->transform());
  child->transform()->set_position({0, 0, -1.8f});
  AddShape(child, Kind::Sphere, false);  // radius 0.5 x 2: surface at -0.8

  EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 1)), (std::vector<std::string>{"box", "trigger", "sphere", "child"}));
  EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 1, 1 << 3)), (std::vector<std::string>{"trigger"}));
  EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 1, Physics::AllLayers, false)),
            (std::vector<std::string>{"box", "sphere", "child"}));
  // Read where the colliders are at the call, not where the last step saw them.
  sphere->transform()->set_position({5, 0, 0});
  EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 1)), (std::vector<std::string>{"box", "trigger", "child"}));
}

TEST_F(PhysicsTest, SizesFollowTheWorldScaleAndBoxesTurnWithTheirObject) {
  GameObject* s = GameObject::Create("s");
  s->transform()->set_localScale({2, 1, 1});
  auto* sphere = s->AddComponent<SphereCollider>();
  sphere->center = {0, 1, 0};  // scaled and turned with the object: world offset (0, 1, 0)

  GameObject* c = GameObject::Create("c");
  c->transform()->set_position({10, 0, 0});
  c->transform()->set_localScale({1, 3, 2});
  c->AddComponent<CapsuleCollider>();  // radius 0.5 x 2, height 2 x 3

  GameObject* b = GameObject::Create("b");
  b->transform()->set_localScale({2, 2, 2});
  b->transform()->set_eulerAngles({0, 90, 0});
  b->AddComponent<BoxCollider>()->size = {1, 2, 3};  // world 2 x 4 x 6, its z along world x after the turn

  auto near = [](Vector3 a, Vector3 e) {
    EXPECT_NEAR(a.x, e.x, 1e-4f);
    EXPECT_NEAR(a.y, e.y, 1e-4f);
    EXPECT_NEAR(a.z, e.z, 1e-4f);
  };
  near(sphere->bounds().center, {0, 1, 0});
  near(sphere->bounds().extents, {1, 1, 1});
  near(sphere->ClosestPoint({0, 1, 5}), {0, 1, 1});
  near(sphere->ClosestPoint({0.5f, 1, 0}), {0.5f, 1, 0});  // inside: the point itself

  Collider* capsule = c->GetComponent<Collider>();
  near(capsule->bounds().extents, {1, 3, 1});
  near(capsule->ClosestPoint({10, 10, 0}), {10, 3, 0});  // top of the upper cap
  near(capsule->ClosestPoint({13, 1, 0}), {11, 1, 0});   // side, beside the core

  Collider* box = b->GetComponent<Collider>();
  near(box->bounds().extents, {3, 2, 1});
  near(box->ClosestPoint({10, 0, 0}), {3, 0, 0});
  near(box->ClosestPoint({0, 0, 10}), {0, 0, 1});
}

// ---------------------------------------------------------------------------------------------------------
// Many colliders

// A seeded field of units and projectiles of every kind, each moving at its own speed.
struct Field {
  std::vector<GameObject*> objects;
  std::vector<Vector3> velocities;  // units per frame
};

Field MakeField(Journal& j, int count, float size, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> pos(-size / 2, size / 2), vel(-0.6f, 0.6f), turn(0, 360);
  Field f;
  for (int i = 0; i < count; ++i) {
    GameObject* go = GameObject::Create("o" + std::to_string(i));
    go->transform()->set_position({pos(rng), 0, pos(rng)});
    go->transform()->set_eulerAngles({0, turn(rng), 0});
    const auto kind = static_cast<Kind>(i % 3);
    AddShape(go, kind, i % 4 != 0);
    go->AddComponent<Listener>(j);
    f.objects.push_back(go);
    // Every fifth one is a fast projectile that crosses several others per frame.
    const float speed = i % 5 == 0 ? 6.0f : 1.0f;
    f.velocities.push_back(Vector3{vel(rng), 0, vel(rng)} * speed);
  }
  return f;
}

void MoveField(Field& f) {
  for (size_t i = 0; i < f.objects.size(); ++i)
    f.objects[i]->transform()->set_position(f.objects[i]->transform()->position() + f.velocities[i]);
}

TEST_F(PhysicsTest, GridFindsExactlyThePairsATestOfAllPairsFinds) {
  Field f = MakeField(j, 300, 40, 7);
  Step();
  std::set<std::pair<std::string, std::string>> inside;  // (own object, other) between enter and exit
  size_t consumed = 0;
  auto consume = [&] {
    for (; consumed < j.lines.size(); ++consumed) {
      const std::string& line = j.lines[consumed];
      const size_t a = line.find(' '), b = line.find(' ', a + 1);
      const std::pair<std::string, std::string> key{line.substr(0, a), line.substr(b + 1)};
      if (line.compare(a + 1, b - a - 1, "enter") == 0)
        EXPECT_TRUE(inside.insert(key).second) << "second enter: " << line;
      else
        EXPECT_EQ(inside.erase(key), 1u) << "exit without enter: " << line;
    }
  };
  consume();
  size_t allPairs = 0, tested = 0, seenOverlaps = 0;
  for (int frame = 0; frame < 20; ++frame) {
    std::vector<Vector3> before;
    for (GameObject* go : f.objects) before.push_back(go->GetComponent<Collider>()->worldShape().center);
    MoveField(f);
    Step();
    consume();
    std::set<std::pair<std::string, std::string>> expected;
    for (size_t a = 0; a < f.objects.size(); ++a)
      for (size_t b = a + 1; b < f.objects.size(); ++b) {
        const Collider* ca = f.objects[a]->GetComponent<Collider>();
        const Collider* cb = f.objects[b]->GetComponent<Collider>();
        if (!ca->isTrigger && !cb->isTrigger) continue;
        if (!physics::ContactDuringStep(ca->worldShape(), before[a], cb->worldShape(), before[b]).overlapping) continue;
        expected.insert({f.objects[a]->name(), f.objects[b]->name()});
        expected.insert({f.objects[b]->name(), f.objects[a]->name()});
      }
    EXPECT_EQ(inside, expected) << "frame " << frame;
    seenOverlaps += expected.size();
    allPairs += f.objects.size() * (f.objects.size() - 1) / 2;
    tested += Physics::lastStepStats().testedPairs;
  }
  EXPECT_GT(seenOverlaps, 0u);
  EXPECT_LT(tested * 20, allPairs);  // the grid tests under 5 % of all pairs
}

std::vector<std::string> RunField(Journal& j) {
  Runtime::Reset();
  j.lines.clear();
  Time::set_timeScale(4);
  Field f = MakeField(j, 200, 30, 11);
  for (int frame = 0; frame < 30; ++frame) {
    j.lines.push_back("frame " + std::to_string(frame));
    MoveField(f);
    Runtime::Get().Step(testing::kStep);
  }
  return j.lines;
}

TEST_F(PhysicsTest, SameSceneGivesTheSameMessagesInTheSameOrder) {
  const std::vector<std::string> first = RunField(j);
  const std::vector<std::string> second = RunField(j);
  EXPECT_GT(first.size(), 100u);
  EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace engine
