#include "engine/nav/nav_mesh_agent.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/nav/nav_crowd.h"
#include "engine/nav/nav_mesh_surface.h"

namespace engine {

namespace {

std::vector<NavMeshAgent*>& EnabledList() {
  static std::vector<NavMeshAgent*> v;
  return v;
}

// The object counts as moved by game code when it stands farther than this (1 mm) from where the agent put it;
// below that is the rounding of a world position through parent transforms.
constexpr float kMovedSqr = 1e-6f;
// Slower than this the agent keeps its facing.
constexpr float kTurnMinSpeedSqr = 1e-4f;

}  // namespace

const std::vector<NavMeshAgent*>& NavMeshAgent::Enabled() { return EnabledList(); }

void NavMeshAgent::OnEnable() {
  EnabledList().push_back(this);
  Ready();
}

void NavMeshAgent::OnDisable() {
  if (joined()) Leave();
  std::erase(EnabledList(), this);
}

bool NavMeshAgent::Join(NavMeshSurface& surface) {
  NavCrowd* crowd = surface.crowd();
  if (!crowd) return false;
  const int slot =
      crowd->Add(transform()->position(), {radius, height, speed, acceleration, stoppingDistance});
  if (slot < 0) return false;
  surface_ = &surface;
  slot_ = slot;
  crowd->SetStopped(slot_, isStopped);
  PlaceObject(crowd->position(slot_));
  return true;
}

void NavMeshAgent::Leave() {
  surface_->crowd()->Remove(slot_);
  surface_ = nullptr;
  slot_ = -1;
}

bool NavMeshAgent::Ready() {
  if (!isActiveAndEnabled()) return false;
  if (joined()) {
    FollowObject();
  } else if (NavMeshSurface* surface = NavMeshSurface::current()) {
    Join(*surface);
  }
  if (joined()) PushSettings();
  return joined();
}

void NavMeshAgent::FollowObject() {
  const Vector3 now = transform()->position();
  if ((now - placed_).sqrMagnitude() <= kMovedSqr) return;
  NavCrowd& crowd = *surface_->crowd();
  if (crowd.Warp(slot_, now))
    PlaceObject(crowd.position(slot_));
  else
    Leave();  // put off the mesh: the object stays where game code put it
}

void NavMeshAgent::PushSettings() {
  NavCrowd& crowd = *surface_->crowd();
  crowd.SetParams(slot_, {radius, height, speed, acceleration, stoppingDistance});
  crowd.SetStopped(slot_, isStopped);
}

void NavMeshAgent::PlaceObject(Vector3 position) {
  // The object reads back within rounding of `position`, far inside kMovedSqr.
  transform()->set_position(position);
  placed_ = position;
}

void NavMeshAgent::Turn(float dt) {
  const Vector3 v = surface_->crowd()->velocity(slot_);
  const Vector3 flat{v.x, 0, v.z};
  if (flat.sqrMagnitude() < kTurnMinSpeedSqr) return;
  Transform* t = transform();
  t->set_rotation(Quaternion::RotateTowards(t->rotation(), Quaternion::LookRotation(flat), angularSpeed * dt));
}

void NavMeshAgent::BeforeCrowdStep(NavMeshSurface& surface) {
  // Each surface steps its own agents; those on no mesh try the current one.
  if (joined() ? surface_ == &surface : &surface == NavMeshSurface::current()) Ready();
}

void NavMeshAgent::AfterCrowdStep(NavMeshSurface& surface, float dt) {
  if (surface_ != &surface) return;
  // No game code runs between the two steps: an agent the crowd left where it was still has its object there.
  if (const Vector3 at = surface_->crowd()->position(slot_); at != placed_) PlaceObject(at);
  if (updateRotation && !isStopped) Turn(dt);
}

bool NavMeshAgent::SetDestination(Vector3 target) {
  // An agent on a mesh catches up with its object before the crowd steps (and plans again from there if the
  // object was moved); one not on a mesh tries to join first.
  if (!(joined() ? isActiveAndEnabled() : Ready()) || !surface_->crowd()->SetDestination(slot_, target)) return false;
  destination_ = surface_->crowd()->destination(slot_);
  return true;
}

void NavMeshAgent::ResetPath() {
  if (joined()) surface_->crowd()->ResetPath(slot_);
}

bool NavMeshAgent::hasPath() const { return joined() && surface_->crowd()->hasPath(slot_); }

float NavMeshAgent::remainingDistance() const { return joined() ? surface_->crowd()->remainingDistance(slot_) : 0; }

Vector3 NavMeshAgent::velocity() const {
  return joined() && !isStopped ? surface_->crowd()->velocity(slot_) : Vector3::zero();
}

bool NavMeshAgent::isOnNavMesh() const { return joined() && surface_->crowd()->onMesh(slot_); }

bool NavMeshAgent::Warp(Vector3 position) {
  if (!isActiveAndEnabled()) return false;
  if (!joined()) {
    const Vector3 before = transform()->position();
    transform()->set_position(position);
    if (Ready()) return true;
    transform()->set_position(before);
    return false;
  }
  NavCrowd& crowd = *surface_->crowd();
  if (!crowd.Warp(slot_, position)) return false;
  PlaceObject(crowd.position(slot_));
  return true;
}

}  // namespace engine
