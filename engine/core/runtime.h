// The runtime owns every scene object and runs the frame. One frame, in this fixed order:
//   time advance, frame hooks (input, trigger events), Start of newly enabled components, Update (in
//   activation order), routines (in start order), LateUpdate, late hooks, deferred destroys, scene loads.
// Drawing is done by the caller after Step (see DrawSources), so headless runs skip it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"

namespace engine {

// Makes a copy of an object template. With a parent the copy is placed under it at its local origin.
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
GameObject* Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation, Transform* parent = nullptr);
// By resource path; null (and an error in the log) when no template is registered there.
GameObject* Instantiate(std::string_view prefabPath, Transform* parent = nullptr);
// Keeps a root object (and its children) alive across scene loads.
void DontDestroyOnLoad(GameObject* go);

class Runtime {
 public:
  static Runtime& Get();
  // Destroys every object, routine and scene and resets the clocks (tests, and the end of the program).
  static void Reset();

  // Runs one frame of `unscaledDelta` real seconds.
  void Step(double unscaledDelta);

  enum class HookPhase { BeforeUpdate, AfterLateUpdate, EndOfFrame };
  using Hook = std::function<void()>;
  int AddHook(HookPhase phase, Hook hook);
  void RemoveHook(int id);

  size_t objectCount() const { return objects_.size(); }
  size_t routineCount() const;
  bool loadInProgress() const { return pendingLoad_.has_value() || loading_ != nullptr; }

  // Internal entry points used by the object model.
  GameObject* CreateObject(std::string name, Transform* parent, std::unique_ptr<Transform> t);
  void Reconcile(GameObject* go);
  void ReconcileComponent(Component* c);
  void AttachComponent(GameObject* go, std::unique_ptr<Component> c);
  void Destroy(Object* obj, float delaySeconds);
  void MoveToScene(GameObject* root, Scene* scene);
  void RemoveRoot(GameObject* go);
  void AddRoot(GameObject* go);
  Scene& ActiveScene();
  Scene* PersistentScene() { return persistent_.get(); }
  std::vector<Scene*> LiveScenes();
  Coroutine StartRoutine(Component* owner, Routine routine);
  void StopRoutine(Component* owner, uint64_t id);
  void StopRoutinesOf(Component* owner);
  void RequestLoad(std::string name, std::shared_ptr<AsyncOperation> op);
  float& backgroundLoadSeconds() { return backgroundLoadSeconds_; }
  GameObject* InstantiateFrom(const Prefab& prefab, Transform* parent, const Vector3* pos, const Quaternion* rot);

 private:
  Runtime();
  struct RoutineEntry;
  struct PendingLoad {
    std::string name;
    std::shared_ptr<AsyncOperation> op;  // null for a synchronous load
  };

  void RunStarts();
  void RunUpdates(bool late);
  void RunRoutines();
  bool ResumeEntry(RoutineEntry& e);
  bool WaitOver(RoutineEntry& e);
  void KillEntry(RoutineEntry& e);
  void CompactRoutines();
  void RunHooks(HookPhase phase);
  void ProcessDestroys();
  void DestroyNow(GameObject* go);
  void DestroyComponentNow(Component* c);
  void FreeObject(GameObject* go);
  void MarkDestroying(GameObject* go);
  void ProcessLoads();
  std::unique_ptr<Scene> BuildScene(const std::string& name);
  void ActivateScene(Scene& scene);
  void UnloadScene(Scene& scene);
  void CompactUpdateList();
  void LeaveUpdateList(Component* c);
  void Shutdown();

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  std::unique_ptr<Scene> loading_;          // built, waiting for activation
  std::shared_ptr<AsyncOperation> loadingOp_;
  std::optional<PendingLoad> pendingLoad_;  // requested, not yet built
  double loadStartedAt_ = 0;                // unscaled time the held load was built
  float backgroundLoadSeconds_ = 0;
  Scene* buildTarget_ = nullptr;            // the scene a builder is filling

  std::vector<Component*> updateList_;
  size_t updateHoles_ = 0;
  std::vector<Component*> startQueue_;

  std::vector<std::unique_ptr<RoutineEntry>> routines_;
  RoutineEntry* running_ = nullptr;
  uint64_t nextRoutineId_ = 1;

  std::vector<Object*> destroyQueue_;
  struct DelayedDestroy {
    double at;
    Ref<Object> target;
  };
  std::vector<DelayedDestroy> delayedDestroys_;

  struct HookEntry {
    int id;
    HookPhase phase;
    Hook hook;
  };
  std::vector<HookEntry> hooks_;
  int nextHookId_ = 1;
};

// Runs `fn` behind the exception barrier: a throw is logged with `what` and swallowed.
void RunGuarded(const char* what, const Object* context, const std::function<void()>& fn);

}  // namespace engine
