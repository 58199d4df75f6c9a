/*
 * Runs the game frame by frame: it owns the game objects, calls their components' lifecycle
 * methods, resumes coroutines and swaps scenes. Step fixes the order of the phases within a frame.
 * Changes of activity go through ReconcileComponent, which compares the state a component should
 * have with its flags and calls Awake, OnEnable or OnDisable for the difference. Requests to
 * destroy or load are queued and carried out late in the frame, so pointers held by a running pass
 * stay valid. Lists that a pass may be walking get null slots or finished entries instead of being
 * shortened, and are compacted afterwards.
 */
#include "engine/core/runtime.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

namespace {

std::string TypeName(const Object& obj) {
  int status = 0;
  const char* mangled = typeid(obj).name();
  char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string out = (status == 0 && demangled) ? demangled : mangled;
  // The demangler allocates its result with malloc, so it must go back through free; a null result
  // is fine here.
  std::free(demangled);
  return out;
}

using Lifecycle = void (Component::*)();

// Catches everything, so one failing component does not end the pass for the rest. Callers set
// their flags before calling, so a callback that throws counts as having run and is not repeated.
void Call(Component* c, Lifecycle fn, const char* phase) {
  try {
    (c->*fn)();
  } catch (const std::exception& e) {
    Debug::LogError("Exception in " + TypeName(*c) + "." + phase + " on '" + c->gameObject()->name() +
                    "': " + e.what());
  } catch (...) {
    Debug::LogError("Unknown exception in " + TypeName(*c) + "." + phase + " on '" + c->gameObject()->name() + "'");
  }
}

}  // namespace

// The caller is not told whether fn threw. Where that matters, as in WaitOver, the lambda sets a
// flag as its last act.
void RunGuarded(const char* what, const Object* context, const std::function<void()>& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    Debug::LogError(std::string("Exception in ") + what + (context ? " on '" + context->name() + "'" : "") + ": " +
                    e.what());
  } catch (...) {
    Debug::LogError(std::string("Unknown exception in ") + what);
  }
}

// Entries are held by unique_ptr, so a reference to one stays valid when a running step starts
// more routines and the list grows. An entry can be finished with a stack that is not yet empty,
// when it was stopped from inside its own step.
struct Runtime::RoutineEntry {
  uint64_t id = 0;
  Component* owner = nullptr;
  std::vector<Routine::Handle> stack;  // outermost first; the last one is running or waiting
  bool finished = false;
};

// Activated from the start, so objects moved here wake as soon as they are reconciled.
Runtime::Runtime() : persistent_(std::make_unique<Scene>("DontDestroyOnLoad")) { persistent_->activated_ = true; }

Runtime& Runtime::Get() {
  static Runtime* runtime = new Runtime();  // never freed: objects may still refer to it at exit
  return *runtime;
}

void Runtime::Reset() {
  Runtime& rt = Get();
  // Comes before the clocks and input are reset, so the teardown callbacks still see the old
  // values. Registered scenes and prefabs survive a reset.
  rt.Shutdown();
  rt.backgroundLoadSeconds_ = 0;
  Time::Reset();
  Input::Reset();
  Application::ClearQuit();
}

void Runtime::Shutdown() {
  // Tear down with the usual callbacks so components can release what they hold.
  pendingLoad_.reset();
  // This scene was never activated, so components that did not wake elsewhere go without OnDisable
  // or OnDestroy.
  if (loading_) UnloadScene(*loading_);
  loading_.reset();
  if (loadingOp_) loadingOp_->done_ = true;
  loadingOp_.reset();
  if (active_) UnloadScene(*active_);
  UnloadScene(*persistent_);
  ProcessDestroys();
  for (auto& e : routines_) KillEntry(*e);
  routines_.clear();
  active_.reset();
  updateList_.clear();
  updateHoles_ = 0;
  startQueue_.clear();
  delayedDestroys_.clear();
  hooks_.clear();
  // Anything left (objects created in OnDestroy) goes without callbacks.
  for (auto& o : objects_) {
    // All tokens are cleared before clear() frees the first object, so a Ref read in a destructor
    // is already null.
    for (Component* c : o->components_) c->MarkDead();
    o->MarkDead();
  }
  objects_.clear();
}

int Runtime::AddHook(HookPhase phase, Hook hook) {
  hooks_.push_back({nextHookId_, phase, std::move(hook)});
  return nextHookId_++;
}

void Runtime::RemoveHook(int id) {
  std::erase_if(hooks_, [id](const HookEntry& h) { return h.id == id; });
}

void Runtime::RunHooks(HookPhase phase) {
  // Copy: a hook may add or remove hooks.
  std::vector<Hook> due;
  for (auto& h : hooks_)
    if (h.phase == phase) due.push_back(h.hook);
  // Hooks removed by an earlier hook of this phase still run this time, and added ones wait for
  // the next time the phase runs.
  for (auto& h : due) RunGuarded("frame hook", nullptr, h);
}

size_t Runtime::routineCount() const {
  return static_cast<size_t>(std::count_if(routines_.begin(), routines_.end(),
                                           [](const auto& e) { return !e->finished; }));
}

// ---------------------------------------------------------------------------------------------------------
// The frame

void Runtime::Step(double unscaledDelta) {
  // The clock moves first, so waits, delayed destroys and callbacks in this frame all compare
  // against the same new time.
  Time::Advance(unscaledDelta);
  RunHooks(HookPhase::BeforeUpdate);
  RunStarts();
  RunUpdates(false);
  // Sits between the two update passes, so LateUpdate sees what the routines changed in this
  // frame.
  RunRoutines();
  RunUpdates(true);
  RunHooks(HookPhase::AfterLateUpdate);
  ProcessDestroys();
  ProcessLoads();
  // Slots may only move once both update passes are over, because those walk the list by index.
  CompactUpdateList();
  RunHooks(HookPhase::EndOfFrame);
}

void Runtime::RunStarts() {
  std::vector<Component*> due;
  // The swap leaves an empty queue behind, so a component enabled by one of these Start calls gets
  // its own Start in the next frame.
  due.swap(startQueue_);
  for (Component* c : due) {
    if (!c) continue;
    // Cleared even when Start is skipped. A component disabled again before its first frame drops
    // out here, and its next OnEnable can queue it anew.
    c->startQueued_ = false;
    if (c->live_ && !c->started_ && !c->destroying_) {
      c->started_ = true;
      Call(c, &Component::Start, "Start");
    }
  }
}

void Runtime::RunUpdates(bool late) {
  // Components enabled during this pass start next frame, so the pass ends at the size it began with.
  const size_t n = updateList_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = updateList_[i];
    // Null slots come from LeaveUpdateList. The started_ test holds back components that were
    // enabled after RunStarts took its queue, so Update never comes before Start.
    if (!c || !c->started_ || c->destroying_) continue;
    if (late)
      Call(c, &Component::LateUpdate, "LateUpdate");
    else
      Call(c, &Component::Update, "Update");
  }
}

void Runtime::LeaveUpdateList(Component* c) {
  if (c->updateSlot_ < 0) return;
  // The slot is emptied rather than erased: erasing would shift the components behind it, making a
  // running pass skip one and leaving their updateSlot_ values wrong.
  updateList_[static_cast<size_t>(c->updateSlot_)] = nullptr;
  c->updateSlot_ = -1;
  ++updateHoles_;
}

void Runtime::CompactUpdateList() {
  if (updateHoles_ == 0) return;
  size_t out = 0;
  // Compacts in place and keeps the order: [A, null, B] becomes [A, B] and B's slot changes from 2
  // to 1. The write position never passes the read position.
  for (Component* c : updateList_) {
    if (!c) continue;
    c->updateSlot_ = static_cast<int>(out);
    updateList_[out++] = c;
  }
  updateList_.resize(out);
  updateHoles_ = 0;
}

// ---------------------------------------------------------------------------------------------------------
// Objects and lifecycle

GameObject* Runtime::CreateObject(std::string name, Transform* parent, std::unique_ptr<Transform> t) {
  auto owned = std::unique_ptr<GameObject>(new GameObject());
  GameObject* go = owned.get();
  go->name_ = std::move(name);
  // Must equal the object's index in objects_, since FreeObject uses it to find the owner pointer
  // without a search.
  go->runtimeSlot_ = objects_.size();
  objects_.push_back(std::move(owned));
  t->gameObject_ = go;
  t->name_ = go->name_;
  go->transform_ = t.get();
  // The transform is listed as a component too, and always first; owned_ holds the pointer that
  // frees it.
  go->components_.push_back(t.get());
  go->owned_.push_back(std::move(t));
  if (parent) {
    go->scene_ = parent->gameObject()->scene_;
    go->transform_->parent_ = parent;
    parent->children_.push_back(go->transform_);
  } else {
    // While a scene or prefab is being built, new roots go to that build target and not to the
    // scene now playing.
    go->scene_ = buildTarget_ ? buildTarget_ : &ActiveScene();
    go->scene_->roots_.push_back(go);
  }
  return go;
}

void Runtime::AttachComponent(GameObject* go, std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->gameObject_ = go;
  raw->name_ = go->name_;
  go->components_.push_back(raw);
  go->owned_.push_back(std::move(c));
  // Comes last because it may run Awake and OnEnable at once, and those expect the component to be
  // linked to its game object already.
  ReconcileComponent(raw);
}

void Runtime::Reconcile(GameObject* go) {
  // Copies guard against callbacks that add components or children while we walk.
  std::vector<Component*> comps = go->components_;
  for (Component* c : comps) ReconcileComponent(c);
  // Copied only after the components have run, so children created by their callbacks are
  // included. Children moved elsewhere by an earlier callback fail the parent test below.
  std::vector<Transform*> children = go->transform_->children_;
  for (Transform* child : children)
    if (child->parent_ == go->transform_) Reconcile(child->gameObject());
}

// Calling this again when nothing has changed does nothing. The flags are set before each
// callback, so a nested call sees the new state: an OnEnable that deactivates its own object gets
// OnDisable from inside that call.
void Runtime::ReconcileComponent(Component* c) {
  if (!c->takesLifecycle()) return;
  GameObject* go = c->gameObject_;
  // In a scene still being built nothing wakes; the reconcile after activation or after a move
  // catches up.
  if (!go->scene_->activated_) return;
  bool active = go->activeInHierarchy() && !c->destroying_;
  if (active && !c->awoken_) {
    c->awoken_ = true;
    Call(c, &Component::Awake, "Awake");
    active = go->activeInHierarchy() && !c->destroying_;  // Awake may deactivate its own object
  }
  // enabled_ first counts here, so a disabled component on an active object still gets Awake, but
  // no OnEnable or Start.
  const bool want = active && c->enabled_;
  if (want && !c->live_) {
    c->live_ = true;
    if (c->takesUpdates()) {
      c->updateSlot_ = static_cast<int>(updateList_.size());
      updateList_.push_back(c);
    }
    // Start runs once in a component's life, and the queued flag stops a quick off and on from
    // adding it twice.
    if (!c->started_ && !c->startQueued_) {
      c->startQueued_ = true;
      startQueue_.push_back(c);
    }
    Call(c, &Component::OnEnable, "OnEnable");
  } else if (!want && c->live_) {
    c->live_ = false;
    // Done before OnDisable, so a callback that enables the component again gives it a fresh slot
    // at the end of the list.
    LeaveUpdateList(c);
    // Deactivating the object stops its routines; disabling only the component does not.
    if (!go->activeInHierarchy() || c->destroying_) StopRoutinesOf(c);
    Call(c, &Component::OnDisable, "OnDisable");
  }
}

void Runtime::Destroy(Object* obj, float delaySeconds) {
  if (!obj || !obj->alive()) return;
  if (delaySeconds > 0) {
    // The deadline is in scaled time, so it stands still while the time scale is zero. The weak
    // handle makes the entry harmless if the object is gone by then.
    delayedDestroys_.push_back({Time::timeAsDouble() + delaySeconds, Ref<Object>(obj)});
    return;
  }
  if (auto* go = dynamic_cast<GameObject*>(obj)) {
    if (go->destroying_) return;
    // Flags the whole subtree, so the update, start and routine passes skip it for the rest of the
    // frame although its memory is still there.
    MarkDestroying(go);
    // Leave the parent at once so that child counts read right after the call are correct.
    if (Transform* p = go->transform_->parent_) {
      // This also keeps a child that was destroyed on its own out of its parent's teardown: if
      // both are queued in one frame, each is freed exactly once.
      std::erase(p->children_, go->transform_);
      go->transform_->parent_ = nullptr;
    } else {
      RemoveRoot(go);
    }
    destroyQueue_.push_back(go);
    return;
  }
  auto* c = dynamic_cast<Component*>(obj);
  if (!c || c->destroying_) return;
  if (dynamic_cast<Transform*>(c)) {
    Debug::LogError("Destroying the transform component is not allowed; destroy its game object instead.");
    return;
  }
  // The component stays alive and readable through Ref until the queue is processed; only its
  // updates, Start and routines stop now.
  c->destroying_ = true;
  destroyQueue_.push_back(c);
}

void Runtime::MarkDestroying(GameObject* go) {
  go->destroying_ = true;
  for (Component* c : go->components_) c->destroying_ = true;
  for (Transform* child : go->transform_->children_) MarkDestroying(child->gameObject());
}

void Runtime::ProcessDestroys() {
  for (size_t i = 0; i < delayedDestroys_.size();) {
    if (Time::timeAsDouble() >= delayedDestroys_[i].at) {
      // With a delay of 0 this only appends to destroyQueue_, which the loop below empties in the
      // same call. After an erase the index stays, since the next entry has moved into its place.
      if (Object* o = delayedDestroys_[i].target.get()) Destroy(o, 0);
      delayedDestroys_.erase(delayedDestroys_.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
  // OnDestroy may destroy more; keep going until the queue is empty.
  while (!destroyQueue_.empty()) {
    std::vector<Object*> batch;
    // Taking the batch out lets OnDestroy callbacks append to the queue without disturbing the
    // loop over it.
    batch.swap(destroyQueue_);
    for (Object* o : batch) {
      if (auto* go = dynamic_cast<GameObject*>(o))
        DestroyNow(go);
      else
        DestroyComponentNow(static_cast<Component*>(o));
    }
  }
}

void Runtime::DestroyNow(GameObject* go) {
  // Children first, so a parent's OnDestroy sees its children already gone, then the object itself.
  std::vector<Transform*> children = go->transform_->children_;
  for (Transform* child : children) DestroyNow(child->gameObject());
  std::vector<Component*> comps = go->components_;
  // All components get OnDisable before the first OnDestroy, so an OnDestroy can still reach its
  // siblings, which are freed together at the end.
  for (Component* c : comps) ReconcileComponent(c);  // destroying_ makes these OnDisable
  for (Component* c : comps)
    if (c->awoken_) Call(c, &Component::OnDestroy, "OnDestroy");
  FreeObject(go);
}

void Runtime::DestroyComponentNow(Component* c) {
  if (!c->alive()) return;
  GameObject* go = c->gameObject_;
  ReconcileComponent(c);
  if (c->awoken_) Call(c, &Component::OnDestroy, "OnDestroy");
  // A component that was already disabled can still own routines, and ReconcileComponent leaves
  // those alone. They must end here, or their entries would point to a freed owner.
  StopRoutinesOf(c);
  if (c->startQueued_) std::replace(startQueue_.begin(), startQueue_.end(), c, static_cast<Component*>(nullptr));
  std::erase(go->components_, c);
  c->MarkDead();
  // This frees the component, so c must not be used after it.
  std::erase_if(go->owned_, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
}

void Runtime::FreeObject(GameObject* go) {
  // The parent is still set only for objects reached through their parent's teardown; Destroy has
  // already detached the object it was called on.
  if (Transform* p = go->transform_->parent_) std::erase(p->children_, go->transform_);
  go->transform_->children_.clear();
  for (Component* c : go->components_) {
    StopRoutinesOf(c);
    if (c->live_) LeaveUpdateList(c);  // only when OnDisable could not run (scene never activated)
    if (c->startQueued_) std::replace(startQueue_.begin(), startQueue_.end(), c, static_cast<Component*>(nullptr));
    c->MarkDead();
  }
  go->MarkDead();
  // Swap-remove from the owner list.
  const size_t slot = go->runtimeSlot_;
  // Holds the object until the function returns, so its destructors run when the list is
  // consistent again.
  std::unique_ptr<GameObject> doomed = std::move(objects_[slot]);
  // With five objects and slot 1 freed, the object from slot 4 moves to slot 1 and its
  // runtimeSlot_ follows. If the freed object is the last one, there is nothing to move and back()
  // is already null.
  if (slot + 1 != objects_.size()) {
    objects_[slot] = std::move(objects_.back());
    objects_[slot]->runtimeSlot_ = slot;
  }
  objects_.pop_back();
}

void Runtime::RemoveRoot(GameObject* go) {
  if (go->scene_) std::erase(go->scene_->roots_, go);
}

void Runtime::AddRoot(GameObject* go) {
  if (go->scene_) go->scene_->roots_.push_back(go);
}

void Runtime::MoveToScene(GameObject* root, Scene* scene) {
  // Must come before the scene pointers change, since it finds the list to erase from through the
  // old scene_. No callbacks run here; callers reconcile afterwards.
  RemoveRoot(root);
  std::function<void(GameObject*)> assign = [&](GameObject* g) {
    g->scene_ = scene;
    for (Transform* child : g->transform_->children_) assign(child->gameObject());
  };
  assign(root);
  scene->roots_.push_back(root);
}

Scene& Runtime::ActiveScene() {
  // Created on demand and activated at once, so objects made before the first load behave
  // normally.
  if (!active_) {
    active_ = std::make_unique<Scene>("Untitled");
    active_->activated_ = true;
  }
  return *active_;
}

std::vector<Scene*> Runtime::LiveScenes() { return {&ActiveScene(), persistent_.get()}; }

GameObject* Runtime::InstantiateFrom(const Prefab& prefab, Transform* parent, const Vector3* pos,
                                     const Quaternion* rot) {
  // Build in a scene of its own that is not yet activated, so that no callback runs on a half-built copy.
  Scene staging("staging");
  // Builders may instantiate other prefabs, so the outer target is saved and put back. The guard
  // around the builder makes sure this also happens after an exception.
  Scene* previousTarget = buildTarget_;
  buildTarget_ = &staging;
  // "enemies/Bat" gives the name "Bat". Without a slash rfind returns npos, and adding 1 wraps to
  // 0, so the whole path is used.
  GameObject* root = CreateObject(prefab.path().substr(prefab.path().rfind('/') + 1), nullptr,
                                  prefab.MakeRootTransform());
  RunGuarded("prefab builder", root, [&] { prefab.builder()(*root); });
  buildTarget_ = previousTarget;
  // Objects the builder made beside the root join the target scene as roots.
  Scene& target = parent ? *parent->gameObject()->scene_ : (buildTarget_ ? *buildTarget_ : ActiveScene());
  std::vector<GameObject*> extraRoots;
  for (GameObject* g : staging.roots_)
    if (g != root) extraRoots.push_back(g);
  staging.roots_.clear();
  root->scene_ = &staging;  // MoveToScene removes it from here
  staging.roots_.push_back(root);
  MoveToScene(root, &target);
  for (GameObject* g : extraRoots) MoveToScene(g, &target);
  // The parent and pose are set before Reconcile, so Awake and OnEnable already see the object in
  // its final place.
  if (parent) root->transform_->SetParent(parent, false);
  if (pos) root->transform_->set_position(*pos);
  if (rot) root->transform_->set_rotation(*rot);
  // If the target scene is itself still being built, this does nothing and the copy wakes when
  // that scene is activated.
  Reconcile(root);
  for (GameObject* g : extraRoots) Reconcile(g);
  return root;
}

// ---------------------------------------------------------------------------------------------------------
// Routines

Coroutine Runtime::StartRoutine(Component* owner, Routine routine) {
  if (!routine.valid()) return {};
  // A disabled component may start routines as long as its object is active; only an inactive
  // hierarchy refuses. On refusal the Routine parameter frees its coroutine.
  if (!owner->live_ && !owner->gameObject_->activeInHierarchy()) {
    Debug::LogError("Coroutine couldn't be started because the game object '" + owner->gameObject_->name() +
                    "' is inactive!");
    return {};
  }
  auto entry = std::make_unique<RoutineEntry>();
  entry->id = nextRoutineId_++;
  entry->owner = owner;
  // Release hands the frame to the entry; otherwise the Routine's destructor would free it when
  // this function returns.
  entry->stack.push_back(routine.Release());
  RoutineEntry& e = *entry;
  routines_.push_back(std::move(entry));
  const uint64_t id = e.id;
  // The routine may end within this first step. The returned id then matches no unfinished entry,
  // and stopping it has no effect.
  ResumeEntry(e);
  return Coroutine(id);
}

// Resumes the innermost coroutine until it waits, ends or fails, and returns false once the whole
// routine is over.
bool Runtime::ResumeEntry(RoutineEntry& e) {
  // Steps can nest, because a routine may start another one. running_ names the entry now
  // executing, so KillEntry does not free a frame that is still on the call stack.
  RoutineEntry* outer = running_;
  running_ = &e;
  while (!e.finished) {
    Routine::Handle h = e.stack.back();
    // Clears the previous wait, which also lets go of its condition and asynchronous operation.
    h.promise().wait = {};
    h.resume();
    if (e.finished) break;  // stopped from inside its own step
    if (h.promise().error) {
      try {
        std::rethrow_exception(h.promise().error);
      } catch (const std::exception& ex) {
        Debug::LogError("Exception in routine of '" + e.owner->gameObject_->name() + "': " + ex.what());
      } catch (...) {
        Debug::LogError("Unknown exception in routine of '" + e.owner->gameObject_->name() + "'");
      }
      // An error in a nested routine ends the whole stack; it is not rethrown into the routine
      // that awaited it.
      e.finished = true;
      break;
    }
    if (h.done()) {
      // A coroutine stays suspended at its end, so its frame must be destroyed by hand. With a
      // stack of [outer, inner], inner is removed and the loop resumes outer.
      h.destroy();
      e.stack.pop_back();
      if (e.stack.empty()) {
        e.finished = true;
        break;
      }
      continue;  // the nested routine ended: its parent goes on in the same step
    }
    // The exchange empties the field, so the same child cannot be pushed again when the parent
    // next suspends.
    if (Routine::Handle child = std::exchange(h.promise().child, {})) {
      e.stack.push_back(child);
      continue;  // a nested routine runs its first step at once
    }
    h.promise().wait.frame = Time::frameCount();
    break;
  }
  // Restored before KillEntry, which would otherwise take the entry for one still running and
  // leave its frames alone.
  running_ = outer;
  if (e.finished) KillEntry(e);
  return !e.finished;
}

bool Runtime::WaitOver(RoutineEntry& e) {
  // Only the innermost routine has a wait that counts; those below it on the stack wait for it to
  // end.
  RoutineWait& w = e.stack.back().promise().wait;
  if (Time::frameCount() <= w.frame) return false;  // never twice in the frame it yielded
  switch (w.kind) {
    case RoutineWait::Kind::None:
    case RoutineWait::Kind::Frame:
      return true;
    case RoutineWait::Kind::ScaledTime:
      return Time::timeAsDouble() >= w.until;
    case RoutineWait::Kind::RealTime:
      return Time::unscaledTimeAsDouble() >= w.until;
    case RoutineWait::Kind::Condition: {
      bool met = false;
      // Assumes failure until the condition has returned, since RunGuarded swallows the exception.
      // A condition that throws ends its routine instead of being tried every frame.
      bool failed = true;
      RunGuarded("routine condition", e.owner->gameObject_, [&] {
        met = w.condition();
        failed = false;
      });
      if (failed) {
        e.finished = true;
        KillEntry(e);
        return false;
      }
      return met;
    }
    case RoutineWait::Kind::Async:
      return !w.async || w.async->isDone();
  }
  return true;
}

void Runtime::RunRoutines() {
  // Routines started during this loop have already had their first step, so they are left for the
  // next frame. Nothing is erased until the loop is over, which keeps the indexes right.
  const size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineEntry& e = *routines_[i];
    if (e.finished || e.owner->destroying_) continue;  // an owner waiting for destruction is done
    if (WaitOver(e)) ResumeEntry(e);
  }
  CompactRoutines();
}

void Runtime::KillEntry(RoutineEntry& e) {
  e.finished = true;
  if (running_ == &e) return;  // destroyed by ResumeEntry once the running step returns
  while (!e.stack.empty()) {
    // Innermost first, because a nested routine may hold references to locals in the frame of the
    // one that awaited it.
    e.stack.back().destroy();
    e.stack.pop_back();
  }
}

void Runtime::CompactRoutines() {
  if (running_) return;
  std::erase_if(routines_, [](const std::unique_ptr<RoutineEntry>& e) { return e->finished && e->stack.empty(); });
}

void Runtime::StopRoutine(Component* owner, uint64_t id) {
  // The owner must match too, so a component cannot stop a routine that belongs to another.
  for (auto& e : routines_)
    if (e->id == id && e->owner == owner && !e->finished) KillEntry(*e);
}

void Runtime::StopRoutinesOf(Component* owner) {
  for (auto& e : routines_)
    if (e->owner == owner && !e->finished) KillEntry(*e);
}

// ---------------------------------------------------------------------------------------------------------
// Scenes

namespace {
// A vector keeps the order of registration, which FirstSceneName depends on. The pointer from Find
// holds only until the list changes.
struct SceneRegistry {
  std::vector<std::pair<std::string, SceneBuilder>> scenes;
  const SceneBuilder* Find(std::string_view name) const {
    for (auto& [n, b] : scenes)
      if (n == name) return &b;
    return nullptr;
  }
};
SceneRegistry& Registry() {
  static SceneRegistry r;
  return r;
}
// Prefabs sit behind unique_ptr, so pointers from Prefabs::Find survive growth of the map.
// Registering the same path again frees the old prefab.
std::unordered_map<std::string, std::unique_ptr<Prefab>>& PrefabRegistry() {
  static std::unordered_map<std::string, std::unique_ptr<Prefab>> r;
  return r;
}
}  // namespace

void Runtime::RequestLoad(std::string name, std::shared_ptr<AsyncOperation> op) {
  // Tested before queuing, because BuildScene dereferences the lookup result without a check.
  if (!Registry().Find(name)) {
    Debug::LogError("Scene '" + name + "' couldn't be loaded because it has not been registered.");
    return;
  }
  // A newer request replaces one that has not been built yet.
  if (pendingLoad_ && pendingLoad_->op) pendingLoad_->op->done_ = true;
  pendingLoad_ = PendingLoad{std::move(name), std::move(op)};
}

std::unique_ptr<Scene> Runtime::BuildScene(const std::string& name) {
  auto scene = std::make_unique<Scene>(name);
  Scene* previousTarget = buildTarget_;
  buildTarget_ = scene.get();
  // If the builder throws, the error is logged and the scene is kept with whatever was built so
  // far.
  RunGuarded(("scene builder '" + name + "'").c_str(), nullptr, [&] { (*Registry().Find(name))(*scene); });
  buildTarget_ = previousTarget;
  return scene;
}

void Runtime::UnloadScene(Scene& scene) {
  // Copied because Destroy takes each root out of roots_ at once.
  std::vector<GameObject*> roots = scene.roots_;
  for (GameObject* go : roots) Destroy(go, 0);
  ProcessDestroys();
}

void Runtime::ActivateScene(Scene& scene) {
  // Must be set first, since ReconcileComponent ignores scenes that are not activated. Components
  // attached by the callbacks below then wake on their own.
  scene.activated_ = true;
  std::vector<GameObject*> roots = scene.roots_;
  for (GameObject* go : roots)
    if (go->alive() && !go->destroying_) Reconcile(go);
}

// Has two paths: a load with an operation is built, held and activated in a later frame, while a
// plain load is built and activated in one call.
void Runtime::ProcessLoads() {
  if (loading_ && loadingOp_) {
    const float seconds = backgroundLoadSeconds_;
    const double elapsed = Time::unscaledTimeAsDouble() - loadStartedAt_;
    const double fraction = seconds > 0 ? std::min(1.0, elapsed / static_cast<double>(seconds)) : 1.0;
    // With 2 seconds configured and 0.5 elapsed, the fraction is 0.25 and progress is 0.225. The
    // max keeps progress from falling if the configured time grows meanwhile.
    loadingOp_->progress_ = std::max(loadingOp_->progress_, static_cast<float>(0.9 * fraction));
    // A held background load activates once it has reached 0.9 and is allowed (never in the frame it was built).
    if (fraction >= 1.0 && loadingOp_->allowSceneActivation && !pendingLoad_) {
      // The old scene runs its OnDestroy callbacks before anything in the new one wakes, and
      // active_ still points to it while they run.
      if (active_) UnloadScene(*active_);
      active_ = std::move(loading_);
      Time::levelLoadTime_ = Time::time_;
      ActivateScene(*active_);
      loadingOp_->progress_ = 1.0f;
      loadingOp_->done_ = true;
      loadingOp_.reset();
      // A load requested by the callbacks of the new scene stays pending until the next frame.
      return;
    }
  }
  if (!pendingLoad_) return;
  PendingLoad load = std::move(*pendingLoad_);
  // Emptied before building, so a load requested by the builder or by a callback is kept as a new
  // request.
  pendingLoad_.reset();
  if (loading_) {  // a newer load supersedes a held one
    UnloadScene(*loading_);
    loading_.reset();
    // The operation is marked done although its scene never activates, so a routine waiting for it
    // does not wait forever.
    if (loadingOp_) loadingOp_->done_ = true;
    loadingOp_.reset();
  }
  std::unique_ptr<Scene> scene = BuildScene(load.name);
  if (load.op) {
    loading_ = std::move(scene);
    loadingOp_ = load.op;
    loadStartedAt_ = Time::unscaledTimeAsDouble();
    // Without a configured duration progress starts at 0.9, and activation can follow in the next
    // frame.
    loadingOp_->progress_ = backgroundLoadSeconds_ > 0 ? 0.0f : 0.9f;
    return;
  }
  if (active_) UnloadScene(*active_);
  active_ = std::move(scene);
  Time::levelLoadTime_ = Time::time_;
  ActivateScene(*active_);
}

void SceneManager::RegisterScene(std::string name, SceneBuilder builder) {
  auto& scenes = Registry().scenes;
  for (auto& [n, b] : scenes)
    if (n == name) {
      // Replacing the builder in place keeps the scene's position in the registration order.
      b = std::move(builder);
      return;
    }
  scenes.emplace_back(std::move(name), std::move(builder));
}

bool SceneManager::HasScene(std::string_view name) { return Registry().Find(name) != nullptr; }

std::vector<std::string> SceneManager::SceneNames() {
  std::vector<std::string> names;
  for (const auto& [name, builder] : Registry().scenes) names.push_back(name);
  return names;
}

const std::string& SceneManager::FirstSceneName() {
  // The function returns a reference, so the empty result needs storage that outlives the call.
  static const std::string none;
  return Registry().scenes.empty() ? none : Registry().scenes.front().first;
}

void SceneManager::ClearRegistry() { Registry().scenes.clear(); }

void SceneManager::LoadScene(std::string_view name) { Runtime::Get().RequestLoad(std::string(name), nullptr); }

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
  // Checked here as well, so the caller gets null instead of an operation that would never finish.
  if (!HasScene(name)) {
    Debug::LogError("Scene '" + std::string(name) + "' couldn't be loaded because it has not been registered.");
    return nullptr;
  }
  auto op = std::make_shared<AsyncOperation>();
  Runtime::Get().RequestLoad(std::string(name), op);
  return op;
}

Scene& SceneManager::GetActiveScene() { return Runtime::Get().ActiveScene(); }

void SceneManager::SetBackgroundLoadSeconds(float seconds) {
  // Negative values and NaN both fail the comparison and become 0, meaning no artificial delay.
  Runtime::Get().backgroundLoadSeconds() = seconds > 0 ? seconds : 0.0f;
}
float SceneManager::BackgroundLoadSeconds() { return Runtime::Get().backgroundLoadSeconds(); }

std::unique_ptr<Transform> Prefab::MakeRootTransform() const {
  return makeRoot_ ? makeRoot_() : std::make_unique<Transform>();
}

void Prefabs::Register(std::string path, PrefabBuilder build, TransformFactory makeRoot) {
  auto prefab = std::make_unique<Prefab>(path, std::move(build), std::move(makeRoot));
  PrefabRegistry()[std::move(path)] = std::move(prefab);
}

const Prefab* Prefabs::Find(std::string_view path) {
  auto it = PrefabRegistry().find(std::string(path));
  return it == PrefabRegistry().end() ? nullptr : it->second.get();
}

void Prefabs::ClearRegistry() { PrefabRegistry().clear(); }

GameObject* Instantiate(const Prefab& prefab, Transform* parent) {
  return Runtime::Get().InstantiateFrom(prefab, parent, nullptr, nullptr);
}

GameObject* Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation, Transform* parent) {
  return Runtime::Get().InstantiateFrom(prefab, parent, &position, &rotation);
}

GameObject* Instantiate(std::string_view prefabPath, Transform* parent) {
  const Prefab* prefab = Prefabs::Find(prefabPath);
  if (!prefab) {
    Debug::LogError("No object template at '" + std::string(prefabPath) + "'");
    return nullptr;
  }
  return Instantiate(*prefab, parent);
}

void DontDestroyOnLoad(GameObject* go) {
  if (!go) return;
  Transform* root = go->transform()->root();
  if (root != go->transform())
    Debug::LogWarning("DontDestroyOnLoad only works for root objects; keeping the root of '" + go->name() + "'.");
  Runtime& rt = Runtime::Get();
  // An object that is already persistent needs no second move, so repeated calls are harmless.
  if (root->gameObject()->scene() == rt.PersistentScene()) return;
  rt.MoveToScene(root->gameObject(), rt.PersistentScene());
  rt.Reconcile(root->gameObject());  // an object kept from a scene still being built wakes now
}

}  // namespace engine
