// Member functions of objects, components and game objects; the lifecycle itself lives in the runtime.
#include <atomic>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"

namespace engine {

namespace {
// Starts at 1, so an id of 0 never belongs to an object; the atomic increment keeps ids distinct
// even if objects are constructed on several threads.
std::atomic<uint64_t> nextInstanceId{1};
}

Object::Object() : life_(std::make_shared<ObjectLife>()), instanceId_(nextInstanceId++) {}
// The runtime has normally cleared the token already through MarkDead; doing it here too covers
// objects deleted by another path, so a Ref that outlives them still reads null.
Object::~Object() { life_->alive = false; }

void Object::Destroy(Object* obj, float delaySeconds) { Runtime::Get().Destroy(obj, delaySeconds); }

Component::Component() = default;
Component::~Component() = default;

Transform* Component::transform() const { return gameObject_->transform(); }
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(std::string_view t) const { return gameObject_->CompareTag(t); }

void Component::set_enabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // Without a game object there is no state to reconcile, so only the flag is kept;
  // AttachComponent reconciles later and reads it then.
  if (gameObject_) Runtime::Get().ReconcileComponent(this);
}

Coroutine Component::StartCoroutine(Routine routine) { return Runtime::Get().StartRoutine(this, std::move(routine)); }
void Component::StopCoroutine(const Coroutine& c) {
  if (c) Runtime::Get().StopRoutine(this, c.id());
}
void Component::StopAllCoroutines() { Runtime::Get().StopRoutinesOf(this); }

GameObject* GameObject::Create(std::string name, Transform* parent) {
  return CreateInternal(std::move(name), parent, std::make_unique<Transform>());
}

GameObject* GameObject::CreateInternal(std::string name, Transform* parent, std::unique_ptr<Transform> t) {
  return Runtime::Get().CreateObject(std::move(name), parent, std::move(t));
}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
  // The walk starts at the object itself and goes up to its root, so one inactive ancestor is
  // enough to make the whole branch below it inactive.
  for (const Transform* t = transform_; t; t = t->parent())
    if (!t->gameObject()->activeSelf_) return false;
  return true;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // The flag has to change first, because the reconcile pass works out activeInHierarchy from it.
  // Below an inactive parent the pass finds nothing to switch on.
  Runtime::Get().Reconcile(this);
}

void GameObject::Attach(std::unique_ptr<Component> c) { Runtime::Get().AttachComponent(this, std::move(c)); }

namespace {
// Visits parents before children and drops the whole subtree of an inactive or dying object. It
// cannot be stopped early, so callers that want one result must ignore later matches themselves.
template <class Fn>
void ForEachActive(GameObject* go, Fn&& fn) {
  if (!go->activeSelf() || go->destroying()) return;
  fn(go);
  for (Transform* child : go->transform()->children()) ForEachActive(child->gameObject(), fn);
}
}  // namespace

GameObject* GameObject::FindWithTag(std::string_view tag) {
  // The active scene comes before the persistent one in LiveScenes, so its match wins when both
  // contain the tag.
  for (Scene* scene : Runtime::Get().LiveScenes())
    for (GameObject* root : scene->rootObjects()) {
      GameObject* found = nullptr;
      ForEachActive(root, [&](GameObject* g) {
        if (!found && g->CompareTag(tag)) found = g;
      });
      if (found) return found;
    }
  return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  for (Scene* scene : Runtime::Get().LiveScenes())
    for (GameObject* root : scene->rootObjects())
      ForEachActive(root, [&](GameObject* g) {
        if (g->CompareTag(tag)) out.push_back(g);
      });
  return out;
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
  const auto slash = nameOrPath.find('/');
  for (Scene* scene : Runtime::Get().LiveScenes())
    for (GameObject* root : scene->rootObjects()) {
      if (slash != std::string_view::npos) {
        // For "A/B/C" the root must be called "A", and "B/C" is then looked up below it. A path
        // therefore always starts at a root object.
        if (root->name() != nameOrPath.substr(0, slash) || !root->activeSelf() || root->destroying()) continue;
        Transform* t = root->transform()->Find(nameOrPath.substr(slash + 1));
        // The root was tested above, but an object between it and the target may be inactive, so
        // the full chain is checked.
        if (t && t->gameObject()->activeInHierarchy()) return t->gameObject();
        continue;
      }
      GameObject* found = nullptr;
      ForEachActive(root, [&](GameObject* g) {
        if (!found && g->name() == nameOrPath) found = g;
      });
      if (found) return found;
    }
  return nullptr;
}

void Time::Advance(double unscaledDelta) {
  unscaledDeltaTime_ = unscaledDelta;
  // With timeScale_ at 0.5, an unscaled step of 0.02 moves time_ by 0.01 and unscaledTime_ by
  // 0.02.
  deltaTime_ = unscaledDelta * timeScale_;
  time_ += deltaTime_;
  unscaledTime_ += unscaledDelta;
  ++frameCount_;
}

// Runtime::Reset calls this after Shutdown has ended the routines: their waits hold absolute times
// and frame numbers, which clocks restarted at zero would take long to reach.
void Time::Reset() {
  deltaTime_ = unscaledDeltaTime_ = 0;
  timeScale_ = 1;
  time_ = unscaledTime_ = levelLoadTime_ = 0;
  frameCount_ = 0;
}

namespace {
// The frame number stays unset here; ResumeEntry stamps it once the routine has really suspended.
detail::WaitAwaiter MakeWait(RoutineWait::Kind kind) {
  detail::WaitAwaiter a;
  a.wait.kind = kind;
  return a;
}
}  // namespace

detail::WaitAwaiter NextFrame() { return MakeWait(RoutineWait::Kind::Frame); }

detail::WaitAwaiter WaitForSeconds(float seconds) {
  auto a = MakeWait(RoutineWait::Kind::ScaledTime);
  // The deadline is fixed when the awaiter is made: at time 10, waiting 0.5 gives 10.5. Zero or
  // negative seconds still cost one frame, since WaitOver refuses the frame of the yield.
  a.wait.until = Time::timeAsDouble() + static_cast<double>(seconds);
  return a;
}

detail::WaitAwaiter WaitForSecondsRealtime(float seconds) {
  auto a = MakeWait(RoutineWait::Kind::RealTime);
  a.wait.until = Time::unscaledTimeAsDouble() + static_cast<double>(seconds);
  return a;
}

detail::WaitAwaiter WaitUntil(std::function<bool()> condition) {
  auto a = MakeWait(RoutineWait::Kind::Condition);
  a.wait.condition = std::move(condition);
  return a;
}

detail::WaitAwaiter WaitWhile(std::function<bool()> condition) {
  return WaitUntil([c = std::move(condition)] { return !c(); });
}

detail::WaitAwaiter WaitFor(std::shared_ptr<AsyncOperation> op) {
  auto a = MakeWait(RoutineWait::Kind::Async);
  // A null operation is accepted and counts as finished from the next frame on.
  a.wait.async = std::move(op);
  return a;
}

}  // namespace engine
