/*
 * Ties a baked mesh, its crowd and the enabled agents together. Enabling a surface puts it on a
 * shared list whose last entry is current, and that one takes in agents that have joined nothing.
 * A frame hook then prepares the agents, steps the crowd and lets the agents follow up. Baking and
 * disabling both release the surface's agents.
 */
#include "engine/nav/nav_mesh_surface.h"

#include <algorithm>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/nav/nav_crowd.h"
#include "engine/nav/nav_mesh_agent.h"

namespace engine {

namespace {
std::vector<NavMeshSurface*>& LiveSurfaces() {
  static std::vector<NavMeshSurface*> v;
  return v;
}
}  // namespace

NavMeshSurface::NavMeshSurface() = default;
NavMeshSurface::~NavMeshSurface() = default;

NavMeshSurface* NavMeshSurface::current() { return LiveSurfaces().empty() ? nullptr : LiveSurfaces().back(); }

bool NavMeshSurface::Bake(const NavBuildInput& input) {
  // Agents leave while their old crowd still exists, and that crowd goes before the data it was
  // built from is replaced.
  ReleaseAgents();
  crowd_.reset();
  const bool ok = data_.Bake(input);
  // After a failed bake crowd_ stays null, so AdoptAgents returns at once.
  if (ok) crowd_ = std::make_unique<NavCrowd>(data_);
  if (isActiveAndEnabled()) AdoptAgents();
  return ok;
}

void NavMeshSurface::OnEnable() {
  LiveSurfaces().push_back(this);
  hookId_ = Runtime::Get().AddHook(Runtime::HookPhase::AfterLateUpdate, [this] { StepCrowd(); });
  AdoptAgents();
}

void NavMeshSurface::OnDisable() {
  Runtime::Get().RemoveHook(hookId_);
  hookId_ = 0;
  ReleaseAgents();
  std::erase(LiveSurfaces(), this);
  // Only once this surface is off the list can current() name another, which then takes the agents
  // released above.
  if (NavMeshSurface* next = current()) next->AdoptAgents();
}

void NavMeshSurface::AdoptAgents() {
  if (!crowd_ || current() != this) return;
  for (NavMeshAgent* agent : NavMeshAgent::Enabled())
    if (!agent->joined()) agent->Join(*this);
}

void NavMeshSurface::ReleaseAgents() {
  for (NavMeshAgent* agent : NavMeshAgent::Enabled())
    if (agent->surface_ == this) agent->Leave();
}

void NavMeshSurface::StepCrowd() {
  const float dt = Time::deltaTime();
  const std::vector<NavMeshAgent*>& agents = NavMeshAgent::Enabled();
  for (NavMeshAgent* agent : agents) agent->BeforeCrowdStep(*this);
  if (crowd_) crowd_->Update(dt);
  for (NavMeshAgent* agent : agents) agent->AfterCrowdStep(*this, dt);
}

std::optional<Vector3> NavMesh::SamplePosition(Vector3 position, float maxDistance) {
  const NavMeshSurface* surface = NavMeshSurface::current();
  if (!surface) return std::nullopt;
  return surface->data().SamplePosition(position, maxDistance);
}

}  // namespace engine
