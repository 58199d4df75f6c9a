// A pool of idle, inactive copies of one object template. Taking reuses the copy that has waited longest (or
// makes a new one when none waits); returning parks the object again, or destroys it once the pool already
// keeps more than maxCount idle copies. The number of copies in use is never limited.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <unordered_set>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/scene.h"

namespace game {

class GameObjectPool {
 public:
  // `name` is the pool's name in the manager's table (self-returning copies return there); `trans` the holder
  // idle copies wait under. A null template gives a pool whose takes fail with an error in the log. The
  // template is copied, so re-registering its path later does not disturb the pool.
  GameObjectPool(std::string name, engine::Transform* trans, const engine::Prefab* prefab, int32_t maxCount);

  // Takes an object, places it at the world pose and activates it; with `sound` its SoundVFX plays.
  engine::GameObject* GetGameObject(engine::Vector3 position, engine::Quaternion rotation, bool sound = true);
  // Takes an object and puts it under `parent` at the parent's position and rotation (its local scale kept).
  engine::GameObject* GetGameObject(engine::GameObject* parent, bool sound = true);
  // As the take by pose; the object carries a Suicide that brings it back here after `timer` seconds.
  engine::GameObject* GetSuicideGameObject(engine::Vector3 position, engine::Quaternion rotation, float timer,
                                           bool sound = true);
  // Parks `obj` (deactivated, under the holder) unless it already waits here; destroys it when more than
  // maxCount copies already wait.
  void Remove(engine::GameObject* obj);
  // Forgets every idle copy (the copies themselves stay where they are).
  void Destroy();

  const std::string& name() const { return name_; }
  engine::Transform* trans() const { return trans_.get(); }
  const engine::Prefab* prefab() const { return prefab_ ? &*prefab_ : nullptr; }
  int32_t maxCount() const { return maxCount_; }
  // Idle copies waiting, including any that a scene unload destroyed behind the pool's back.
  std::size_t queueCount() const { return queue_.size(); }
  bool IsQueued(const engine::GameObject* obj) const;

 private:
  struct Idle {
    uint64_t id;
    engine::Ref<engine::GameObject> object;
  };
  // The longest-waiting idle copy that is still alive, else a new copy (deactivated, under `copyParent`).
  engine::GameObject* Take(engine::Transform* copyParent);
  engine::GameObject* MakeCopy(engine::Transform* parent);
  static void PlaySound(engine::GameObject* obj, bool sound);

  std::string name_;
  std::deque<Idle> queue_;
  std::unordered_set<uint64_t> queuedIds_;  // the ids in queue_: the "already waiting" check stays O(1)
  engine::Ref<engine::Transform> trans_;
  std::optional<engine::Prefab> prefab_;
  int32_t maxCount_;
};

}  // namespace game
