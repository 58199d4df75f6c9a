// Navigation: a baked floor with obstacles, the nearest-point query, and agents walking on it as the game's
// units do (around obstacles, at their speed, apart from each other, stopped and resumed, pooled).
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/log.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_surface.h"
#include "support/scene_fixture.h"

namespace engine {
namespace {

using testing::kStep;
using testing::SceneTest;

// A 20 x 12 floor at y = 0 with a wall-like box across its middle (x in [-1, 1], z in [-4, 4]): walking from the
// left half to the right half means going round one of its ends.
constexpr NavBox kWall{{0, 1, 0}, {1, 1, 4}};

// The wall ends at z = -4 and 4 and the floor at -6 and 6, so each way round is 2 wide. With the
// agents' radius of 0.5 kept off both sides, their centres have a strip about 1 wide.
NavBuildInput Arena() {
  NavBuildInput input;
  input.AddFloorRect(-10, -6, 10, 6);
  input.boxes.push_back(kWall);
  return input;
}

// Looks at the floor plane only and ignores height. A positive margin grows the box on each side;
// callers use less than the 0.5 radius, because the mesh may cut corners a little.
bool InsideBox(Vector3 p, const NavBox& box, float margin = 0) {
  return std::fabs(p.x - box.center.x) < box.halfExtents.x + margin &&
         std::fabs(p.z - box.center.z) < box.halfExtents.z + margin;
}

// Height is left out, so small differences between the mesh and the floor don't count as distance.
float Flat(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// The helpers return plain pointers to objects that live in the scene. Tests that loop over
// several agents destroy the old ones and step once before making the next, so that nothing left
// standing gets in the way.
class NavTest : public SceneTest {
 protected:
  // Each call adds a new object with its own surface and leaves earlier surfaces in place. A
  // failed bake is only an EXPECT, because gtest's ASSERT can't be used in a function that returns
  // a value.
  NavMeshSurface* Bake(const NavBuildInput& input = Arena()) {
    auto* surface = GameObject::Create("navigation")->AddComponent<NavMeshSurface>();
    EXPECT_TRUE(surface->Bake(input));
    return surface;
  }
  NavMeshAgent* Agent(Vector3 at, float speed = 3.5f) {
    GameObject* go = GameObject::Create("unit");
    // The position is set before the agent is added, since an agent joins the mesh where its
    // object stands when it is enabled. Added first, it would start from the object's initial
    // position.
    go->transform()->set_position(at);
    auto* agent = go->AddComponent<NavMeshAgent>();
    agent->speed = speed;
    return agent;
  }
  static Vector3 Pos(const NavMeshAgent* a) { return a->transform()->position(); }
  // The smallest distance between any two of them, on the floor plane.
  static float ClosestPair(const std::vector<NavMeshAgent*>& agents) {
    // With fewer than two agents there is no pair, and this large value comes back.
    float closest = 1e9f;
    for (size_t i = 0; i < agents.size(); ++i)
      for (size_t j = i + 1; j < agents.size(); ++j) closest = std::min(closest, Flat(Pos(agents[i]), Pos(agents[j])));
    return closest;
  }
};

// --- The baked mesh -----------------------------------------------------------------------------------------

TEST_F(NavTest, SamplePositionFindsTheNearestFloorPointWithinTheDistanceOnly) {
  EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, 100)) << "no surface yet";
  Bake();
  struct Case {
    Vector3 from;
    float maxDistance;
    bool found;
    const char* what;
  };
  // The mesh ends about 0.5 inside the floor's edge, so from x = 12 the nearest point is about 2.5
  // away: out of reach at 1, within it at 3.5. From the middle of the wall it is about 1.5 away,
  // the half width of 1 plus the radius, so 1 fails and 2.5 succeeds.
  const Case cases[] = {
      {{5, 0, 2}, 0.5f, true, "on the floor"},
      {{5, 0.3f, 2}, 0.5f, true, "just above the floor"},
      {{5, 4, 2}, 1, false, "high above the floor"},
      {{5, 4, 2}, 4.5f, true, "high above, with reach enough"},
      {{12, 0, 0}, 1, false, "outside the floor"},
      {{12, 0, 0}, 3.5f, true, "outside the floor, with reach enough"},
      {{0, 0, 0}, 1, false, "deep inside the obstacle"},
      {{0, 0, 0}, 2.5f, true, "inside the obstacle, reaching out of it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<Vector3> hit = NavMesh::SamplePosition(c.from, c.maxDistance);
    ASSERT_EQ(hit.has_value(), c.found);
    // A case that rightly found nothing has no point to examine.
    if (!hit) continue;
    EXPECT_LE(Vector3::Distance(*hit, c.from), c.maxDistance);
    EXPECT_NEAR(hit->y, 0, 0.02) << "the mesh lies on the floor";
    EXPECT_FALSE(InsideBox(*hit, kWall, 0.4f)) << "the mesh keeps about a radius off the obstacle";
    EXPECT_LT(std::fabs(hit->x), 9.6f) << "and off the floor's edge";
  }
  EXPECT_NEAR(NavMesh::SamplePosition({5, 0, 2}, 0.5f)->x, 5, 1e-4) << "a point on the mesh is its own nearest";
  EXPECT_NEAR(NavMesh::SamplePosition({12, 0, 0}, 3.5f)->x, 9.5f, 0.3f) << "the nearest, not any, mesh point";
}

TEST_F(NavTest, BakeTakesEitherWindingAndAnyHeightAndRefusesFloorsWithNothingWalkable) {
  // One surface takes all the bakes below, so each has to replace what the one before left.
  auto* surface = GameObject::Create("navigation")->AddComponent<NavMeshSurface>();
  struct Floor {
    std::vector<Vector3> triangles;
    float height;
    const char* what;
  };
  // Each list is six corners, two triangles that make a 10 by 10 square. The first two cover the
  // same ground with the corners in opposite order.
  const Floor floors[] = {
      {{{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {-5, 0, -5}, {5, 0, 5}, {5, 0, -5}}, 0, "counter-clockwise from above"},
      {{{-5, 0, -5}, {5, 0, 5}, {-5, 0, 5}, {-5, 0, -5}, {5, 0, -5}, {5, 0, 5}}, 0, "clockwise from above"},
      {{{-5, 2.5f, -5}, {-5, 2.5f, 5}, {5, 2.5f, 5}, {-5, 2.5f, -5}, {5, 2.5f, 5}, {5, 2.5f, -5}}, 2.5f, "raised"},
  };
  for (const Floor& f : floors) {
    SCOPED_TRACE(f.what);
    NavBuildInput input;
    input.floorTriangles = f.triangles;
    ASSERT_TRUE(surface->Bake(input));
    EXPECT_GT(surface->data().polygonCount(), 0);
    const std::optional<Vector3> hit = surface->data().SamplePosition({1, f.height, 1}, 0.5f);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->y, f.height, 0.02);
  }

  // Records the errors expected from here on and keeps them off the console.
  LogCapture log;
  NavBuildInput covered;
  covered.AddFloorRect(-5, -5, 5, 5);
  // The box reaches 6 from the centre and the floor only 5, so the whole floor is covered.
  covered.boxes.push_back({{0, 1, 0}, {6, 1, 6}});
  EXPECT_FALSE(surface->Bake(covered));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "nothing on the floor is walkable"));
  EXPECT_FALSE(surface->Bake(NavBuildInput{}));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "whole triangles"));
  // The last good bake was the raised floor. A refused bake must not leave that older mesh in use,
  // either on the surface or through the global query, whose reach of 100 would find it.
  EXPECT_FALSE(surface->data().isBaked());
  EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, 100));
}

TEST_F(NavTest, CylinderObstaclesLeaveARadiusWideRingFree) {
  NavBuildInput input;
  input.AddFloorRect(-10, -10, 10, 10);
  input.cylinders.push_back({{3, 0, -2}, 1.5f, 2});
  auto* surface = Bake(input);
  // The mesh should begin about 2 from the centre, 1.5 for the cylinder and 0.5 for the agent's
  // radius, so a reach of 1.5 finds nothing and a reach of 3 does.
  EXPECT_FALSE(surface->data().SamplePosition({3, 0, -2}, 1.5f)) << "the cylinder's centre is far from the mesh";
  const std::optional<Vector3> out = surface->data().SamplePosition({3, 0, -2}, 3);
  ASSERT_TRUE(out);
  EXPECT_GE(Flat(*out, {3, 0, -2}), 1.5f + 0.3f) << "a radius off, less the mesh's corner cutting";
  EXPECT_LE(Flat(*out, {3, 0, -2}), 1.5f + 0.5f + 0.5f);
}

// --- Agents -------------------------------------------------------------------------------------------------

TEST_F(NavTest, AnAgentWalksAroundTheObstacleArrivesWithinItsStoppingDistanceAndStays) {
  Bake();
  // With 0 the agent must end on the goal itself, with 1 a unit short of it.
  for (const float stop : {0.0f, 1.0f}) {
    SCOPED_TRACE(stop);
    NavMeshAgent* agent = Agent({-6, 0, 0});
    agent->stoppingDistance = stop;
    const Vector3 goal{6, 0, 0};
    ASSERT_TRUE(agent->isOnNavMesh());
    ASSERT_TRUE(agent->SetDestination(goal));
    EXPECT_TRUE(agent->hasPath());
    // From (-6, 0) to the corner near (-1.5, 4.5) is about 6.4, then 3 along the end of the wall
    // and 6.4 back to the goal: about 15.7 in all, between the two limits.
    const float way = agent->remainingDistance();
    EXPECT_GT(way, 12.5f) << "the way round is longer than the straight line";
    EXPECT_LT(way, 17.0f);

    float time = 0;
    Vector3 heading;  // the direction of the last clear step
    // The time limit turns a stuck agent into a failure below instead of an endless loop.
    while (agent->hasPath() && time < 15) {
      const Vector3 before = Pos(agent);
      Step();
      time += static_cast<float>(kStep);
      ASSERT_FALSE(InsideBox(Pos(agent), kWall, 0.3f)) << "at t=" << time;
      // Tiny moves while braking have no dependable direction, so only clear steps update the
      // heading.
      if (Flat(Pos(agent), before) > 0.02f) heading = (Pos(agent) - before).normalized();
    }
    EXPECT_FALSE(agent->hasPath()) << "it arrived";
    // The distance to walk is the path less the stopping distance. The extra 0.75 seconds allows
    // for starting, turning and braking.
    EXPECT_LT(time, (way - stop) / agent->speed + 0.75f) << "at its speed, braking only at the end";
    EXPECT_LE(Flat(Pos(agent), goal), stop + 0.02f);
    EXPECT_GE(Flat(Pos(agent), goal), stop - 0.05f) << "it stops at its stopping distance, not beyond";
    EXPECT_FLOAT_EQ(agent->remainingDistance(), 0);
    EXPECT_GT(Vector3::Dot(agent->transform()->forward(), heading), 0.9f) << "it turned to face where it walked";
    EXPECT_GT(heading.x, 0.5f);

    const Vector3 arrived = Pos(agent);
    RunFor(1);
    EXPECT_LT(Flat(Pos(agent), arrived), 1e-4f) << "then it stays put";
    EXPECT_EQ(agent->velocity(), Vector3::zero());
    // Gone before the next pass, whose agent heads for the same goal and would otherwise find this
    // one standing there.
    Object::Destroy(agent->gameObject());
    Step();
  }
}

TEST_F(NavTest, AnAgentNeverWalksFasterThanItsSpeed) {
  Bake();
  for (const float speed : {1.0f, 3.5f, 7.0f}) {
    SCOPED_TRACE(speed);
    NavMeshAgent* agent = Agent({-8, 0, -5}, speed);
    agent->SetDestination({8, 0, 5});
    Step();
    float fastest = 0;
    // At the slowest speed the agent need not arrive within these frames; the test is about the
    // speed of each step.
    for (int frame = 0; frame < 256 && agent->hasPath(); ++frame) {
      const Vector3 before = Pos(agent);
      Step();
      // Measured from the positions, so the limit holds for the real movement and not only for the
      // velocity the agent reports.
      const float perSecond = Vector3::Distance(Pos(agent), before) / static_cast<float>(kStep);
      EXPECT_LE(perSecond, speed * 1.01f + 1e-3f);
      EXPECT_LE(agent->velocity().magnitude(), speed * 1.01f);
      fastest = std::max(fastest, perSecond);
    }
    // Without this, an agent that crept along or never moved would pass the limits above.
    EXPECT_GT(fastest, speed * 0.95f) << "and it does walk at its speed";
    Object::Destroy(agent->gameObject());
    Step();
  }
  NavMeshAgent* rooted = Agent({-8, 0, -5}, 0);  // a unit with no speed, such as a totem
  EXPECT_TRUE(rooted->SetDestination({8, 0, 5}));
  RunFor(1);
  // Compared with the mesh point, not the raw start, because an agent stands on the mesh and that
  // may lie slightly off the floor's height.
  EXPECT_EQ(Pos(rooted), NavMesh::SamplePosition({-8, 0, -5}, 0.1f).value());
}

TEST_F(NavTest, AgentsSentThroughEachOtherKeepApart) {
  Bake();
  // Head on, slightly off line, and three in a row against one.
  struct Crossing {
    std::vector<Vector3> starts;
    std::vector<Vector3> goals;
  };
  // All of these run between x = 3 and 9, clear of the wall, so only the other agents are in the
  // way. In the first pair the agents meet exactly head on, and nothing in the layout favours
  // passing on one side.
  const Crossing crossings[] = {
      {{{3, 0, 0}, {9, 0, 0}}, {{9, 0, 0}, {3, 0, 0}}},
      {{{3, 0, 0.2f}, {9, 0, 0}}, {{9, 0, 0.2f}, {3, 0, 0}}},
      {{{3, 0, -1.5f}, {3, 0, 0}, {3, 0, 1.5f}, {9, 0, 0}}, {{9, 0, -1.5f}, {9, 0, 0}, {9, 0, 1.5f}, {3, 0, 0}}},
  };
  for (const Crossing& c : crossings) {
    SCOPED_TRACE(c.starts.size());
    std::vector<NavMeshAgent*> agents;
    for (size_t i = 0; i < c.starts.size(); ++i) {
      agents.push_back(Agent(c.starts[i]));
      ASSERT_TRUE(agents.back()->SetDestination(c.goals[i]));
    }
    float closest = 100;
    // Runs the full number of frames, not just until arrival, so agents standing at their goals
    // are held to the distance too.
    for (int frame = 0; frame < 64 * 8; ++frame) {
      Step();
      closest = std::min(closest, ClosestPair(agents));
    }
    EXPECT_GE(closest, 0.9f) << "two radii of 0.5, give or take the crowd's collision slack";
    for (size_t i = 0; i < agents.size(); ++i) {
      EXPECT_FALSE(agents[i]->hasPath()) << "each still got through, agent " << i;
      EXPECT_LT(Flat(Pos(agents[i]), c.goals[i]), 0.05f) << "agent " << i;
      Object::Destroy(agents[i]->gameObject());
    }
    Step();
  }
}

// A group sent across the wall squeezes round its ends, where one unit fits at a time, and still keeps apart.
// Their places are far enough apart, and the front rank's the farther ones, that no one is held up behind
// those who arrived.
TEST_F(NavTest, AGroupWalksAroundTheObstacleWithoutOverlapping) {
  Bake();
  std::vector<NavMeshAgent*> group;
  std::vector<Vector3> goals;
  for (int rank = 0; rank < 2; ++rank)
    for (int file = 0; file < 3; ++file) {
      // The front rank starts at x = -6 and goes to 8, the back rank starts at -7.5 and goes to 6.
      // Sideways the spacing grows from 1.5 to 3, so the goals are at least 2 apart.
      const float back = 1.5f * static_cast<float>(rank), z = 1.5f * static_cast<float>(file - 1);
      group.push_back(Agent({-6 - back, 0, z}));
      goals.push_back({8 - 2 * back, 0, 2 * z});
      ASSERT_TRUE(group.back()->SetDestination(goals.back()));
    }
  float closest = 100;
  bool walking = true;
  // Ends as soon as no agent has a path left, or at the frame limit if someone is stuck, which the
  // checks below then report.
  for (int frame = 0; frame < 64 * 20 && walking; ++frame) {
    Step();
    closest = std::min(closest, ClosestPair(group));
    walking = false;
    for (NavMeshAgent* agent : group) {
      ASSERT_FALSE(InsideBox(Pos(agent), kWall, 0.3f)) << "frame " << frame;
      walking = walking || agent->hasPath();
    }
  }
  EXPECT_GE(closest, 0.8f) << "radii of 0.5";
  for (size_t i = 0; i < group.size(); ++i) {
    EXPECT_FALSE(group[i]->hasPath()) << "agent " << i << " got through";
    EXPECT_LT(Flat(Pos(group[i]), goals[i]), 0.05f) << "agent " << i;
  }
}

// Two sides charge each other; a unit stops once a foe is within 1.5 (its attack range) and walks on when not,
// as the game's AI does. Units spawned on one spot part; units stopped to fight are not shoved about.
TEST_F(NavTest, APackedFightKeepsUnitsApart) {
  NavBuildInput input;
  input.AddFloorRect(-15, -10, 15, 10);
  Bake(input);
  std::vector<NavMeshAgent*> units;
  for (int i = 0; i < 60; ++i) {
    // Even numbers stand on the left and odd on the right, three deep in ten rows. The division of
    // rank by 3 is a whole-number one: unit 7 has rank 3 and stands at x = 8, z = -3.5. Neighbours
    // start 1 apart, just two radii.
    const float side = i % 2 ? 1.0f : -1.0f;
    const int rank = i / 2;
    units.push_back(Agent({side * (8 + static_cast<float>(rank % 3)), 0, static_cast<float>(rank / 3) - 4.5f}));
  }
  // These two get the numbers 60 and 61, one even and one odd, so they count as foes.
  units.push_back(Agent({0, 0, 8}));
  units.push_back(Agent({0, 0, 8}));  // the same spot: two foes, stopped to fight at once, who must still part
  auto nearestFoe = [&](size_t i) {
    Vector3 best;
    float bestDist = 1e9f;
    // Starts at the other parity and goes by twos, so only foes are looked at.
    for (size_t j = (i + 1) % 2; j < units.size(); j += 2)
      if (const float d = Flat(Pos(units[i]), Pos(units[j])); d < bestDist) bestDist = d, best = Pos(units[j]);
    return std::pair(best, bestDist);
  };
  float closest = 100, stoppedDrift = 0;
  std::vector<Vector3> before(units.size());
  std::vector<bool> wasStopped(units.size());
  for (int frame = 0; frame < 64 * 6; ++frame) {
    // Orders for the whole crowd are given before the step, and the positions kept here are what
    // the drift is measured from.
    for (size_t i = 0; i < units.size(); ++i) {
      const auto [foe, dist] = nearestFoe(i);
      wasStopped[i] = units[i]->isStopped;
      units[i]->isStopped = dist <= 1.5f;
      // Repeated each frame, because the nearest foe moves and may become a different unit.
      if (!units[i]->isStopped) units[i]->SetDestination(foe);
      before[i] = Pos(units[i]);
    }
    Step();
    for (size_t i = 0; i < units.size(); ++i)
      if (wasStopped[i] && units[i]->isStopped) stoppedDrift = std::max(stoppedDrift, Flat(before[i], Pos(units[i])));
    if (frame >= 8) closest = std::min(closest, ClosestPair(units));  // the pair on one spot takes a few frames
  }
  EXPECT_GE(closest, 0.8f) << "radii of 0.5: pressed together, but never through one another";
  EXPECT_LT(stoppedDrift, 1e-3f) << "a unit stopped to fight holds its ground; the others go round it";
  int fighting = 0;
  for (NavMeshAgent* u : units) fighting += u->isStopped;
  // If the sides never met, few units would stop, and the checks above would say little about a
  // packed fight.
  EXPECT_GT(fighting, 20) << "and the fronts did meet";
}

TEST_F(NavTest, AnAgentReachesAGoalBesideOneStandingThere) {
  Bake();
  NavMeshAgent* standing = Agent({6, 0, 0});
  NavMeshAgent* walker = Agent({3, 0, 3});
  // The goal is 1.2 from the standing agent, a little more than the two radii of 0.5, so there is
  // just room for both.
  ASSERT_TRUE(walker->SetDestination({6, 0, 1.2f}));
  RunFor(3);
  EXPECT_FALSE(walker->hasPath());
  EXPECT_LT(Flat(Pos(walker), {6, 0, 1.2f}), 0.05f) << "keeping apart does not hold it off its goal";
  EXPECT_LT(Flat(Pos(standing), {6, 0, 0}), 0.05f);
}

TEST_F(NavTest, IsStoppedFreezesTheAgentAndClearingItResumesThePath) {
  Bake();
  NavMeshAgent* agent = Agent({-6, 0, 5});
  agent->SetDestination({6, 0, 5});
  RunFor(0.5);
  agent->isStopped = true;
  // No step in between: the velocity must read zero as soon as the flag is set.
  EXPECT_EQ(agent->velocity(), Vector3::zero());
  // The position to hold is taken one step after the flag is set, and from then on it must match
  // exactly.
  Step();
  const Vector3 held = Pos(agent);
  EXPECT_GT(held.x, -5.5f) << "it had started walking";
  RunFor(1);
  EXPECT_EQ(Pos(agent), held);
  EXPECT_TRUE(agent->hasPath()) << "a stopped agent keeps its destination";
  EXPECT_TRUE(agent->SetDestination({6, 0, -5})) << "and takes a new one while stopped";
  RunFor(0.5);
  EXPECT_EQ(Pos(agent), held);

  agent->isStopped = false;
  RunFor(10);
  EXPECT_FALSE(agent->hasPath());
  // The destination given while stopped is the one that counts, not the one it first set out for.
  EXPECT_LT(Flat(Pos(agent), {6, 0, -5}), 0.05f);
}

TEST_F(NavTest, ADisabledAgentDoesNotMoveAndRejoinsWhereItsObjectStandsWhenEnabledAgain) {
  Bake();
  // The component switched off, or its pooled object deactivated and reused elsewhere.
  for (const bool wholeObject : {false, true}) {
    SCOPED_TRACE(wholeObject ? "object deactivated" : "agent disabled");
    NavMeshAgent* agent = Agent({-6, 0, -5});
    auto setOn = [&](bool on) { wholeObject ? agent->gameObject()->SetActive(on) : agent->set_enabled(on); };
    agent->SetDestination({6, 0, -5});
    RunFor(0.5);
    setOn(false);
    const Vector3 left = Pos(agent);
    RunFor(1);
    EXPECT_EQ(Pos(agent), left) << "a disabled agent moves nothing";
    // Off the mesh, an agent refuses destinations as well.
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->SetDestination({0, 0, 5}));

    // Moved while switched off, as a pool does before reuse. On enabling, the agent must take this
    // position and not go back to where it stopped.
    agent->transform()->set_position({4, 0, 4});
    setOn(true);
    EXPECT_TRUE(agent->isOnNavMesh()) << "on the mesh as soon as it is enabled";
    EXPECT_LT(Flat(Pos(agent), {4, 0, 4}), 1e-4f);
    EXPECT_FALSE(agent->hasPath()) << "the old path went with the disable";
    RunFor(1);
    EXPECT_LT(Flat(Pos(agent), {4, 0, 4}), 1e-4f) << "and it stays where it rejoined";
    ASSERT_TRUE(agent->SetDestination({4, 0, -4}));
    RunFor(5);
    EXPECT_LT(Flat(Pos(agent), {4, 0, -4}), 0.05f) << "walking on from there";

    // Reused at a spot with no mesh near (inside the obstacle): not on the mesh, and left where it was put.
    setOn(false);
    agent->transform()->set_position({0, 0, 0});
    // Nothing in reach here, as the wall's middle is about 1.5 from the nearest mesh. The object
    // must not be pulled to the edge of the obstacle.
    setOn(true);
    EXPECT_FALSE(agent->isOnNavMesh());
    RunFor(0.5);
    EXPECT_EQ(Pos(agent), Vector3(0, 0, 0));
    Object::Destroy(agent->gameObject());
    Step();
  }
}

TEST_F(NavTest, AnObjectMovedByGameCodeTakesItsAgentAlongAndKeepsItsDestination) {
  Bake();
  NavMeshAgent* agent = Agent({-6, 0, 5});
  agent->SetDestination({6, 0, 5});
  RunFor(0.5);
  agent->transform()->set_position({3, 0, -5});
  Step();
  // The step may already include some walking, so the limit is one step's distance at the default
  // speed of 3.5.
  EXPECT_LT(Flat(Pos(agent), {3, 0, -5}), 3.5f * static_cast<float>(kStep) + 1e-3f) << "it goes on from there";
  EXPECT_TRUE(agent->hasPath());
  RunFor(6);
  // Still the first destination: moving the object changed where the agent walks from, not where
  // it is going.
  EXPECT_LT(Flat(Pos(agent), {6, 0, 5}), 0.05f);

  EXPECT_TRUE(agent->Warp({-6, 0, -5}));
  EXPECT_EQ(Pos(agent), NavMesh::SamplePosition({-6, 0, -5}, 0.1f).value());
  EXPECT_FALSE(agent->Warp({0, 0, 0})) << "no mesh within reach inside the obstacle";
  EXPECT_LT(Flat(Pos(agent), {-6, 0, -5}), 1e-4f) << "and a refused warp moves nothing";

  agent->transform()->set_position({0, 0, 0});  // game code puts it off the mesh
  Step();
  EXPECT_FALSE(agent->isOnNavMesh());
  EXPECT_EQ(Pos(agent), Vector3(0, 0, 0));
  agent->transform()->set_position({-6, 0, 5});
  // The agent's state is read after a step here, unlike on enabling, where it has joined the mesh
  // at once.
  Step();
  EXPECT_TRUE(agent->isOnNavMesh()) << "back near the mesh, it joins again";
}

TEST_F(NavTest, AgentsEnabledBeforeTheMeshIsBakedJoinItWhenItIs) {
  NavMeshAgent* agent = Agent({-6, 0, 0});
  EXPECT_FALSE(agent->isOnNavMesh());
  EXPECT_FALSE(agent->SetDestination({6, 0, 0}));
  RunFor(0.25);
  Bake();
  // Checked with no step after the bake, so the bake itself must take in the agents that are
  // waiting.
  EXPECT_TRUE(agent->isOnNavMesh());
  EXPECT_TRUE(agent->SetDestination({6, 0, 0}));
  RunFor(8);
  EXPECT_LT(Flat(Pos(agent), {6, 0, 0}), 0.05f);
}

TEST_F(NavTest, WhenItsSurfaceGoesAnAgentJoinsTheOneStillThere) {
  NavMeshSurface* first = Bake();
  NavMeshAgent* agent = Agent({-6, 0, 5});
  // The agent was enabled while only the first surface existed, so it walks on that one, although
  // the newer surface is now the current one.
  NavMeshSurface* second = Bake();
  EXPECT_EQ(NavMeshSurface::current(), second);
  ASSERT_TRUE(agent->isOnNavMesh());
  Object::Destroy(first->gameObject());
  Step();
  EXPECT_TRUE(agent->isOnNavMesh()) << "handed over to the remaining surface";
  ASSERT_TRUE(agent->SetDestination({6, 0, 5}));
  RunFor(5);
  EXPECT_LT(Flat(Pos(agent), {6, 0, 5}), 0.05f);
  // With the last surface off there is nothing to hand over to, so the agent leaves the mesh and
  // no surface is current.
  second->gameObject()->SetActive(false);
  EXPECT_FALSE(agent->isOnNavMesh());
  EXPECT_EQ(NavMeshSurface::current(), nullptr);
}

TEST_F(NavTest, TimeFrozenMeansNoMovement) {
  Bake();
  NavMeshAgent* agent = Agent({-6, 0, 5});
  agent->SetDestination({6, 0, 5});
  RunFor(0.25);
  Time::set_timeScale(0);
  const Vector3 frozen = Pos(agent);
  RunFor(1);
  EXPECT_EQ(Pos(agent), frozen);
  // The time scale is shared by the whole engine. The checks above don't leave the test when they
  // fail, so this line is reached and time runs again.
  Time::set_timeScale(1);
  RunFor(0.25);
  // At 3.5 a quarter of a second covers at most about 0.88, so 0.5 shows that it walked on without
  // allowing for much delay.
  EXPECT_GT(Pos(agent).x, frozen.x + 0.5f);
}

// A small fight's worth of walking: the same inputs and frame steps give the same positions.
class NavDeterminism : public NavTest {
 protected:
  // Two calls must start from the same state, so each builds its own mesh and agents and keeps
  // only positions, not pointers, from the run.
  std::vector<Vector3> CrowdRun() {
    // Must come first: with objects from an earlier run left in the scene, the second crowd would
    // walk among the first.
    Runtime::Reset();
    Bake();
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 24; ++i) {
      const float side = i % 2 ? 1.0f : -1.0f;
      // Twelve rows from z = -5.5 to 5.5 on each side. Goals are mirrored in both x and z, so the
      // two sides have to cross, and speeds from 2.0 to 4.3 make agents catch up with each other.
      const float row = static_cast<float>(i / 2) - 5.5f;
      agents.push_back(Agent({side * 7, 0, row}, 2.0f + 0.1f * static_cast<float>(i)));
      agents.back()->SetDestination({-side * 7, 0, -row});
    }
    std::vector<Vector3> trace;
    for (int frame = 0; frame < 64 * 6; ++frame) {
      Step();
      // The order is frame by frame and agent by agent within a frame, 24 entries each, which the
      // comparison of the two runs depends on.
      for (const NavMeshAgent* a : agents) trace.push_back(Pos(a));
    }
    return trace;
  }
};

TEST_F(NavDeterminism, ARunTwiceGivesTheSamePositions) {
  const std::vector<Vector3> first = CrowdRun();
  const std::vector<Vector3> second = CrowdRun();
  ASSERT_EQ(first.size(), second.size());
  // No tolerance here: a small difference in one step could grow in a crowd, so every position of
  // both runs has to be equal.
  EXPECT_TRUE(first == second);
  // The first entry is agent 0 after the first frame, and the one 24 from the end is the same
  // agent after the last. Two crowds that stood still would also match.
  EXPECT_NE(first.front(), first[first.size() - 24]) << "and they did walk";
}

}  // namespace
}  // namespace engine
