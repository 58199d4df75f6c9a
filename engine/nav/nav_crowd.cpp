#include "engine/nav/nav_crowd.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/nav/nav_internal.h"

namespace engine {

using nav_detail::FromDetour;
using nav_detail::ToDetour;

namespace {

// Longest path (in polygons) an agent follows; the crowd's corridors hold as many.
constexpr int kMaxPath = 256;
// A destination is moved onto the mesh from at most this far away on each axis.
constexpr Vector3 kDestinationReach{5, 5, 5};
// Arrival is declared this close to the stopping distance (the last approach ends on it, give or take rounding).
constexpr float kArrivalTolerance = 0.01f;
// Detour steers (follows the path's corners, avoids and keeps apart) on every kSteerEvery-th frame; in the
// frames between, agents coast on at the velocity it chose, along the mesh. Steering is most of the crowd's
// cost; a 20th of a second between decisions does not show in how units walk. Agents accelerate that much
// harder when steered, so they pick up and lose speed as fast as their acceleration says.
constexpr int kSteerEvery = 3;
// An agent looks for shortcuts along its path (a ray cast ahead) on every kShortcutEvery-th steering, the
// agents in turns: paths are planned whole and straightened already, and a shortcut seldom opens up.
constexpr int kShortcutEvery = 4;

constexpr unsigned char kSteeringFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE |
                                         DT_CROWD_SEPARATION | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;

struct CrowdDeleter {
  void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
};

void ZeroVelocity(dtCrowdAgent& ag) {
  dtVset(ag.vel, 0, 0, 0);
  dtVset(ag.dvel, 0, 0, 0);
  dtVset(ag.nvel, 0, 0, 0);
}

float Distance2D(const float a[3], Vector3 b) {
  const float dx = b.x - a[0], dz = b.z - a[2];
  return std::sqrt(dx * dx + dz * dz);
}

}  // namespace

struct NavCrowd::Impl {
  // What the crowd does not keep itself: whether the agent still has somewhere to go, and how it gets there.
  struct Member {
    bool hasPath = false;
    bool stopped = false;
    bool approaching = false;  // on the last straight stretch, steered by velocity so it brakes to a stop
    Vector3 target;
    Vector3 requested;         // the point last asked for, before it was moved onto the mesh
    dtPolyRef targetRef = 0;   // the polygon the path ends on
    bool partial = false;      // the path ends short of the requested point (it is unreachable)
    Vector3 heldAt;            // where a stopped agent stands its ground
    AgentParams params;
  };

  const NavMeshData::Impl& mesh;
  std::unique_ptr<dtCrowd, CrowdDeleter> crowd;
  std::vector<Member> members = std::vector<Member>(kMaxAgents);
  std::vector<int> live;  // the slots in use, in ascending order (a fight uses far fewer than kMaxAgents)
  int frame = 0;      // frames stepped, for the steering rhythm
  int steerings = 0;  // steered frames, for the turns of the shortcut search
  // Scratch for ResolveOverlaps, kept to spare the allocations.
  std::vector<int> order;
  std::vector<std::pair<int, int>> pairs;
  std::vector<Vector3> shifted = std::vector<Vector3>(kMaxAgents);
  std::vector<float> radius = std::vector<float>(kMaxAgents);
  std::vector<bool> moved = std::vector<bool>(kMaxAgents);
  std::vector<int> cellFirst;                                 // per grid cell, the first of its agents (-1: none)
  std::vector<int> cellNext = std::vector<int>(kMaxAgents);  // per agent, the next one in its cell (-1: none)

  explicit Impl(const NavMeshData::Impl& m) : mesh(m) {}

  dtCrowdAgent& agent(int slot) const { return *crowd->getEditableAgent(slot); }

  dtCrowdAgentParams DetourParams(const Member& m) const {
    dtCrowdAgentParams p{};
    p.radius = std::clamp(m.params.radius, 0.01f, kMaxAgentRadius);
    p.height = std::max(m.params.height, 0.01f);
    p.maxAcceleration = std::max(m.params.acceleration, 0.0f) * kSteerEvery;
    p.maxSpeed = std::max(m.params.speed, 0.0f);
    // Detour looks at no more than 32 agents within this range (and steers round the nearest 6); in a packed
    // fight a wider one sees a random few and costs more to search. Three radii reach the agents it can meet
    // within a few frames.
    p.collisionQueryRange = p.radius * 3;
    p.pathOptimizationRange = p.radius * 30;
    p.separationWeight = 0.5f;
    // A stopped agent neither steers nor side-steps (others still avoid it). On its last stretch an agent stops
    // keeping its distance, or a neighbour standing by would hold it off its goal.
    p.updateFlags = m.stopped ? 0 : m.approaching ? kSteeringFlags & ~DT_CROWD_SEPARATION : kSteeringFlags;
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    return p;
  }
  void PushParams(int slot) {
    const dtCrowdAgentParams p = DetourParams(members[slot]);
    crowd->updateAgentParameters(slot, &p);
  }
  void SetApproaching(int slot, bool on) {
    if (members[slot].approaching == on) return;
    members[slot].approaching = on;
    PushParams(slot);
  }

  // Gives the agent a full path to `endPos` on polygon `endRef`, written straight into its corridor: the crowd's
  // own request queue plans only a few polygons a frame, far too slow for hundreds of units retargeting.
  bool Plan(int slot, dtPolyRef endRef, const float endPos[3]) {
    dtCrowdAgent& ag = agent(slot);
    const dtPolyRef startRef = ag.corridor.getFirstPoly();
    if (!startRef || !endRef) return false;
    dtPolyRef path[kMaxPath];
    int n = 0;
    const dtStatus st = mesh.query->findPath(startRef, endRef, ag.npos, endPos, &mesh.filter, path, &n, kMaxPath);
    if (dtStatusFailed(st) || n == 0) return false;
    float target[3];
    dtVcopy(target, endPos);
    const bool partial = path[n - 1] != endRef;
    if (partial && dtStatusFailed(mesh.query->closestPointOnPoly(path[n - 1], endPos, target, nullptr)))
      return false;
    ag.corridor.setCorridor(target, path, n);
    ag.targetRef = path[n - 1];
    dtVcopy(ag.targetPos, target);
    ag.targetState = DT_CROWDAGENT_TARGET_VALID;
    ag.targetReplan = false;
    ag.targetReplanTime = 0;
    ag.targetPathqRef = DT_PATHQ_INVALID;
    ag.partial = partial;
    ag.ncorners = 0;  // the old look-ahead is stale; the next update finds the new corners
    Member& m = members[slot];
    m.target = FromDetour(target);
    m.targetRef = path[n - 1];
    m.partial = partial;
    m.hasPath = true;
    SetApproaching(slot, false);
    return true;
  }
  // Plans again to the destination already chosen (after a warp, a resume, or being pushed off the last stretch).
  void Replan(int slot) {
    float onMesh[3];
    const dtPolyRef ref = mesh.Nearest(members[slot].target, kDestinationReach, onMesh);
    if (!Plan(slot, ref, onMesh)) ResetPath(slot);
  }
  void ResetPath(int slot) {
    members[slot].hasPath = false;
    SetApproaching(slot, false);
    crowd->resetMoveTarget(slot);
    ZeroVelocity(agent(slot));
  }
  void Hold(int slot) {
    crowd->resetMoveTarget(slot);
    ZeroVelocity(agent(slot));
    members[slot].heldAt = FromDetour(agent(slot).npos);
  }
  // Undoes the pushes Detour gave a stopped agent: walkers go round it (ResolveOverlaps makes them give way).
  void StandGround(int slot) {
    dtCrowdAgent& ag = agent(slot);
    float at[3];
    ToDetour(members[slot].heldAt, at);
    ag.corridor.movePosition(at, mesh.query.get(), &mesh.filter);
    dtVcopy(ag.npos, ag.corridor.getPos());
  }

  // Detour slows an agent down within two radii of its goal in proportion to the distance left, so it never
  // quite arrives. On the last straight stretch we steer by velocity instead and brake at the agent's
  // acceleration to stop at its stopping distance. `dt` is the time until it is steered again.
  void SteerLastStretch(int slot, float dt) {
    Member& m = members[slot];
    dtCrowdAgent& ag = agent(slot);
    if (ag.state != DT_CROWDAGENT_STATE_WALKING) return;
    const float dist = Distance2D(ag.npos, m.target);
    const float left = std::max(dist - m.params.stoppingDistance, 0.0f);
    const float speed = std::max(m.params.speed, 0.0f);
    const float accel = std::max(m.params.acceleration, 0.0f);
    const float brakeZone = std::max(2 * ag.params.radius, accel > 0 ? speed * speed / (2 * accel) : 0.0f);
    if (!m.approaching) {
      const bool goalIsNext = ag.targetState == DT_CROWDAGENT_TARGET_VALID && ag.ncorners == 1 &&
                              (ag.cornerFlags[0] & DT_STRAIGHTPATH_END);
      if (!goalIsNext || left > brakeZone) return;
      SetApproaching(slot, true);
    } else if (left > brakeZone * 1.5f + 0.25f) {
      Replan(slot);  // pushed well back: follow a path again
      return;
    }
    const float v = std::min({speed, std::sqrt(2 * accel * left), left / dt});
    float vel[3] = {0, 0, 0};
    if (dist > 1e-6f) {
      vel[0] = (m.target.x - ag.npos[0]) / dist * v;
      vel[2] = (m.target.z - ag.npos[2]) / dist * v;
    }
    crowd->requestMoveVelocity(slot, vel);
  }

  // Detour's own collision pass averages the pushes of all overlapping neighbours and sees at most 32 agents
  // around each one, so a pressing crowd still squeezes units into one another, and two standing exactly on top
  // of each other never part. A few rounds of pairwise pushes finish the job. A walking agent gives way to a
  // stopped one entirely (a unit that stopped to fight holds its ground, within reach of its target); two
  // stopped ones share the push. Pushed agents slide along the mesh.
  //
  // In a frame without steering the agents' coasting is done here too (`coastTime` > 0): each walker starts
  // from where its velocity takes it, and is put back on the mesh once, after the pushes.
  void ResolveOverlaps(float coastTime) {
    order.clear();
    float widest = 0;
    for (const int a : live) {
      const dtCrowdAgent& ag = agent(a);
      if (ag.state != DT_CROWDAGENT_STATE_WALKING) continue;
      const Vector3 step = coastTime > 0 && !members[a].stopped ? CoastStep(a, coastTime) : Vector3::zero();
      shifted[a] = FromDetour(ag.npos) + step;
      moved[a] = step != Vector3::zero();
      radius[a] = ag.params.radius;
      order.push_back(a);
      widest = std::max(widest, radius[a]);
    }
    FindTouchingPairs(widest);
    constexpr int kRounds = 4;
    for (int round = 0; round < kRounds; ++round)
      for (const auto& [a, b] : pairs) Push(a, b);
    for (const int a : order) {
      if (!moved[a]) continue;
      dtCrowdAgent& ag = agent(a);
      float to[3];
      ToDetour(shifted[a], to);
      ag.corridor.movePosition(to, mesh.query.get(), &mesh.filter);
      dtVcopy(ag.npos, ag.corridor.getPos());
    }
  }
  // The touching pairs among `order`, each once, lower slot first; found through a grid of cells at least two
  // of the widest radii across, so that a pair touches only in neighbouring cells.
  void FindTouchingPairs(float widest) {
    pairs.clear();
    if (order.empty()) return;
    float minX = shifted[order[0]].x, maxX = minX, minZ = shifted[order[0]].z, maxZ = minZ;
    for (const int a : order) {
      minX = std::min(minX, shifted[a].x), maxX = std::max(maxX, shifted[a].x);
      minZ = std::min(minZ, shifted[a].z), maxZ = std::max(maxZ, shifted[a].z);
    }
    // Agents scattered far apart would make a large, empty grid: wider cells keep it about as big as the crowd.
    float cell = std::max(2 * widest, 1e-3f);
    const auto span = [&](float extent) { return static_cast<int>(extent / cell) + 1; };
    const std::size_t most = std::max<std::size_t>(64, 4 * order.size());
    while (static_cast<std::size_t>(span(maxX - minX)) * static_cast<std::size_t>(span(maxZ - minZ)) > most) cell *= 2;
    const int columns = span(maxX - minX), rows = span(maxZ - minZ);
    const auto column = [&](int a) { return std::min(static_cast<int>((shifted[a].x - minX) / cell), columns - 1); };
    const auto row = [&](int a) { return std::min(static_cast<int>((shifted[a].z - minZ) / cell), rows - 1); };
    cellFirst.assign(static_cast<std::size_t>(columns * rows), -1);
    for (const int a : order) {
      int& first = cellFirst[static_cast<std::size_t>(row(a) * columns + column(a))];
      cellNext[a] = first;
      first = a;
    }
    for (const int a : order) {
      const int ca = column(a), ra = row(a);
      for (int r = std::max(ra - 1, 0); r <= std::min(ra + 1, rows - 1); ++r)
        for (int c = std::max(ca - 1, 0); c <= std::min(ca + 1, columns - 1); ++c)
          for (int b = cellFirst[static_cast<std::size_t>(r * columns + c)]; b >= 0; b = cellNext[b]) {
            if (b <= a) continue;
            const float reach = radius[a] + radius[b];
            const float dz = shifted[a].z - shifted[b].z, dx = shifted[a].x - shifted[b].x;
            if (dx * dx + dz * dz < reach * reach) pairs.emplace_back(a, b);
          }
    }
  }
  void Push(int a, int b) {
    const float reach = radius[a] + radius[b];
    const float dx = shifted[a].x - shifted[b].x, dz = shifted[a].z - shifted[b].z;
    const float distSqr = dx * dx + dz * dz;
    if (distSqr >= reach * reach) return;
    const float dist = std::sqrt(distSqr);
    Vector3 away;
    if (dist >= 1e-4f) {
      away = {dx / dist, 0, dz / dist};
    } else {  // on top of each other: part along a direction fixed by the pair (golden-angle steps)
      const float angle = 2.39996f * static_cast<float>(a * kMaxAgents + b);
      away = {std::cos(angle), 0, std::sin(angle)};
    }
    const bool aHolds = members[a].stopped, bHolds = members[b].stopped;
    const float aShare = aHolds == bHolds ? 0.5f : (aHolds ? 0.0f : 1.0f);
    const float overlap = reach - dist;
    shifted[a] += away * (overlap * aShare);
    shifted[b] -= away * (overlap * (1 - aShare));
    moved[a] = moved[b] = true;
  }

  // How far a walking agent coasts on at its velocity in `dt`, in a frame without steering. An agent on its
  // last stretch stops at its stopping distance rather than pass it.
  Vector3 CoastStep(int slot, float dt) const {
    const dtCrowdAgent& ag = agent(slot);
    if (dtVlenSqr(ag.vel) < 1e-8f) return Vector3::zero();
    float time = dt;
    const Member& m = members[slot];
    if (m.approaching) {
      const float left = std::max(Distance2D(ag.npos, m.target) - m.params.stoppingDistance, 0.0f);
      time = std::min(dt, left / dtVlen(ag.vel));
    }
    return FromDetour(ag.vel) * time;
  }
  // One frame of Detour's crowd, with what it does not do itself around it.
  void Steer(float dt) {
    const int turn = steerings++ % kShortcutEvery;
    for (const int slot : live) {
      const Member& m = members[slot];
      if (m.stopped) {
        Hold(slot);
        continue;
      }
      unsigned char& flags = agent(slot).params.updateFlags;
      flags = slot % kShortcutEvery == turn ? flags | DT_CROWD_OPTIMIZE_VIS : flags & ~DT_CROWD_OPTIMIZE_VIS;
      if (m.hasPath) SteerLastStretch(slot, dt * kSteerEvery);
    }
    crowd->update(dt, nullptr);
    for (const int slot : live)
      if (members[slot].stopped) StandGround(slot);
  }

  // Path length left by the crowd's look-ahead corners; unknown (infinite) while the goal is not among them.
  float CornerDistance(int slot) const {
    const Member& m = members[slot];
    const dtCrowdAgent& ag = agent(slot);
    if (m.approaching) return (FromDetour(ag.npos) - m.target).magnitude();
    if (ag.ncorners == 0 || !(ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END))
      return std::numeric_limits<float>::infinity();
    float sum = dtVdist(ag.npos, ag.cornerVerts);
    for (int i = 1; i < ag.ncorners; ++i) sum += dtVdist(&ag.cornerVerts[(i - 1) * 3], &ag.cornerVerts[i * 3]);
    return sum;
  }
};

NavCrowd::NavCrowd(const NavMeshData& mesh) : impl_(std::make_unique<Impl>(*mesh.impl())) {
  impl_->crowd.reset(dtAllocCrowd());
  impl_->crowd->init(kMaxAgents, kMaxAgentRadius, impl_->mesh.mesh.get());
  impl_->crowd->getEditableFilter(0)->setIncludeFlags(nav_detail::kWalkableFlag);
  impl_->crowd->getEditableFilter(0)->setExcludeFlags(0);
  // Adaptive velocity sampling, much coarser than Detour's default (12 samples an agent instead of 75): fights
  // hold hundreds of units, and the pairwise pushes after each step keep them apart where sampling falls short.
  // Two refinements are kept: with one, agents crossing take noticeably longer to get round each other.
  dtObstacleAvoidanceParams avoid = *impl_->crowd->getObstacleAvoidanceParams(0);
  avoid.velBias = 0.5f;
  avoid.adaptiveDivs = 5;
  avoid.adaptiveRings = 1;
  avoid.adaptiveDepth = 2;
  impl_->crowd->setObstacleAvoidanceParams(0, &avoid);
}

NavCrowd::~NavCrowd() = default;

int NavCrowd::Add(Vector3 position, const AgentParams& params) {
  float onMesh[3];
  if (!impl_->mesh.NearestWithin(position, kPlacementDistance, onMesh)) return -1;
  Impl::Member m;
  m.params = params;
  const dtCrowdAgentParams p = impl_->DetourParams(m);
  const int slot = impl_->crowd->addAgent(onMesh, &p);
  if (slot < 0) return -1;
  impl_->members[slot] = m;
  std::vector<int>& live = impl_->live;
  live.insert(std::lower_bound(live.begin(), live.end(), slot), slot);
  return slot;
}

void NavCrowd::Remove(int slot) {
  impl_->crowd->removeAgent(slot);
  impl_->members[slot] = {};
  std::erase(impl_->live, slot);
}

void NavCrowd::SetParams(int slot, const AgentParams& params) {
  Impl::Member& m = impl_->members[slot];
  if (m.params == params) return;
  m.params = params;
  impl_->PushParams(slot);
}

void NavCrowd::SetStopped(int slot, bool stopped) {
  Impl::Member& m = impl_->members[slot];
  if (m.stopped == stopped) return;
  m.stopped = stopped;
  impl_->PushParams(slot);
  if (stopped) {
    impl_->SetApproaching(slot, false);
    impl_->Hold(slot);
  } else if (m.hasPath) {
    impl_->Replan(slot);
  }
}

bool NavCrowd::Warp(int slot, Vector3 position) {
  float onMesh[3];
  const dtPolyRef ref = impl_->mesh.NearestWithin(position, kPlacementDistance, onMesh);
  if (!ref) return false;
  dtCrowdAgent& ag = impl_->agent(slot);
  ag.corridor.reset(ref, onMesh);
  ag.boundary.reset();
  dtVcopy(ag.npos, onMesh);
  dtVset(ag.disp, 0, 0, 0);
  ZeroVelocity(ag);
  ag.ncorners = 0;
  ag.nneis = 0;
  ag.topologyOptTime = 0;
  ag.state = DT_CROWDAGENT_STATE_WALKING;
  impl_->SetApproaching(slot, false);
  impl_->crowd->resetMoveTarget(slot);
  const Impl::Member& m = impl_->members[slot];
  if (m.hasPath && !m.stopped) impl_->Replan(slot);
  return true;
}

bool NavCrowd::SetDestination(int slot, Vector3 target) {
  Impl::Member& m = impl_->members[slot];
  // Units re-aim every frame, mostly at ones standing still: the same point again changes nothing as long as
  // the path to it stands.
  if (m.hasPath && !m.partial && target == m.requested) {
    const dtCrowdAgent& ag = impl_->agent(slot);
    if (m.stopped || m.approaching ||
        (ag.targetState == DT_CROWDAGENT_TARGET_VALID && ag.corridor.getLastPoly() == m.targetRef))
      return true;
  }
  float onMesh[3];
  const dtPolyRef ref = impl_->mesh.Nearest(target, kDestinationReach, onMesh, m.hasPath ? m.targetRef : 0);
  if (!ref) return false;
  if (m.stopped) {  // planned when it resumes
    m.requested = target;
    m.target = FromDetour(onMesh);
    m.targetRef = ref;
    m.partial = false;
    m.hasPath = true;
    return true;
  }
  if (m.hasPath && m.targetRef == ref && !m.partial) {
    // Same goal polygon (a unit chasing another re-aims every frame): the path stays, only its end moves.
    if (m.approaching) {
      m.requested = target;
      m.target = FromDetour(onMesh);
      return true;
    }
    dtCrowdAgent& ag = impl_->agent(slot);
    if (ag.targetState == DT_CROWDAGENT_TARGET_VALID && ag.corridor.getLastPoly() == ref) {
      m.requested = target;
      m.target = FromDetour(onMesh);
      dtVcopy(ag.targetPos, onMesh);
      dtPolyRef path[kMaxPath];
      const int n = ag.corridor.getPathCount();
      std::copy_n(ag.corridor.getPath(), n, path);
      ag.corridor.setCorridor(onMesh, path, n);
      return true;
    }
  }
  if (!impl_->Plan(slot, ref, onMesh)) return false;
  m.requested = target;
  return true;
}

void NavCrowd::ResetPath(int slot) { impl_->ResetPath(slot); }

bool NavCrowd::hasPath(int slot) const { return impl_->members[slot].hasPath; }
Vector3 NavCrowd::destination(int slot) const { return impl_->members[slot].target; }

float NavCrowd::remainingDistance(int slot) const {
  const Impl::Member& m = impl_->members[slot];
  if (!m.hasPath) return 0;
  // Planned afresh: the crowd's corridor is cut short while an agent is stopped or on its last stretch.
  const dtCrowdAgent& ag = impl_->agent(slot);
  float end[3];
  const dtPolyRef endRef = impl_->mesh.Nearest(m.target, kDestinationReach, end);
  const dtPolyRef startRef = ag.corridor.getFirstPoly();
  dtPolyRef path[kMaxPath];
  int n = 0;
  dtNavMeshQuery& q = *impl_->mesh.query;
  if (!endRef || !startRef ||
      dtStatusFailed(q.findPath(startRef, endRef, ag.npos, end, &impl_->mesh.filter, path, &n, kMaxPath)) || n == 0)
    return std::numeric_limits<float>::infinity();
  constexpr int kMaxPoints = 64;
  float points[kMaxPoints * 3];
  int count = 0;
  if (dtStatusFailed(q.findStraightPath(ag.npos, end, path, n, points, nullptr, nullptr, &count, kMaxPoints)) ||
      count == 0)
    return std::numeric_limits<float>::infinity();
  float sum = dtVdist(ag.npos, points);
  for (int i = 1; i < count; ++i) sum += dtVdist(&points[(i - 1) * 3], &points[i * 3]);
  return sum + dtVdist(&points[(count - 1) * 3], end);  // non-zero only when the point list ran out
}

Vector3 NavCrowd::position(int slot) const { return FromDetour(impl_->agent(slot).npos); }
Vector3 NavCrowd::velocity(int slot) const { return FromDetour(impl_->agent(slot).vel); }
bool NavCrowd::onMesh(int slot) const { return impl_->agent(slot).state == DT_CROWDAGENT_STATE_WALKING; }
int NavCrowd::agentCount() const { return static_cast<int>(impl_->live.size()); }

void NavCrowd::Update(float dt) {
  if (!(dt > 0)) return;
  const bool steered = impl_->frame++ % kSteerEvery == 0;
  if (steered) impl_->Steer(dt);
  impl_->ResolveOverlaps(steered ? 0 : dt);
  for (const int slot : impl_->live) {
    const Impl::Member& m = impl_->members[slot];
    if (m.hasPath && !m.stopped &&
        impl_->CornerDistance(slot) <= m.params.stoppingDistance + kArrivalTolerance)
      impl_->ResetPath(slot);
  }
}

}  // namespace engine
