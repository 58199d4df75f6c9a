#include "game/battle/pools/game_object_pool.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "game/battle/pools/sound_vfx.h"
#include "game/battle/pools/suicide.h"

namespace game {

using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

GameObjectPool::GameObjectPool(std::string name, Transform* trans, const engine::Prefab* prefab, int32_t maxCount)
    : name_(std::move(name)), trans_(trans), maxCount_(maxCount) {
  if (prefab) prefab_.emplace(*prefab);
}

bool GameObjectPool::IsQueued(const GameObject* obj) const {
  return obj && queuedIds_.contains(obj->GetInstanceID());
}

GameObject* GameObjectPool::MakeCopy(Transform* parent) {
  if (!prefab_) {
    engine::Debug::LogError("Pool '" + name_ + "' has no object template");
    return nullptr;
  }
  GameObject* copy = engine::Instantiate(*prefab_, parent);
  copy->SetActive(false);
  return copy;
}

GameObject* GameObjectPool::Take(Transform* copyParent) {
  // Idle copies go with their scene; a dead or dying entry is skipped, not handed out.
  while (!queue_.empty()) {
    Idle idle = std::move(queue_.front());
    queue_.pop_front();
    queuedIds_.erase(idle.id);
    GameObject* obj = idle.object.get();
    if (obj && !obj->destroying()) return obj;
  }
  return MakeCopy(copyParent);
}

void GameObjectPool::PlaySound(GameObject* obj, bool sound) {
  if (!sound) return;
  if (auto* spawner = obj->GetComponent<SoundVFX>()) spawner->ThePlay();
}

GameObject* GameObjectPool::GetGameObject(Vector3 position, Quaternion rotation, bool sound) {
  GameObject* obj = Take(trans_.get());
  if (!obj) return nullptr;
  obj->transform()->SetPositionAndRotation(position, rotation);
  obj->SetActive(true);
  PlaySound(obj, sound);
  return obj;
}

GameObject* GameObjectPool::GetGameObject(GameObject* parent, bool sound) {
  GameObject* obj = Take(nullptr);
  if (!obj) return nullptr;
  Transform* parentTrans = parent ? parent->transform() : nullptr;
  // Keep the local scale: a card widget moved from a holder onto a scaled canvas keeps its template size.
  obj->transform()->SetParent(parentTrans, false);
  if (parentTrans) obj->transform()->SetPositionAndRotation(parentTrans->position(), parentTrans->rotation());
  obj->SetActive(true);
  PlaySound(obj, sound);
  return obj;
}

GameObject* GameObjectPool::GetSuicideGameObject(Vector3 position, Quaternion rotation, float timer, bool sound) {
  GameObject* obj = Take(trans_.get());
  if (!obj) return nullptr;
  // New copies get their timed removal here; so does a copy first made by a plain take, which would otherwise
  // never come back.
  auto* suicide = obj->GetComponent<Suicide>();
  if (!suicide) {
    suicide = obj->AddComponent<Suicide>();
    suicide->poolName = name_;
  }
  obj->transform()->SetPositionAndRotation(position, rotation);
  obj->SetActive(true);
  suicide->m_timer = timer;  // after the activation, which resets it
  PlaySound(obj, sound);
  return obj;
}

void GameObjectPool::Remove(GameObject* obj) {
  if (!obj || obj->destroying() || IsQueued(obj)) return;
  if (static_cast<int64_t>(queue_.size()) > maxCount_) {
    engine::Object::Destroy(obj);
    return;
  }
  queue_.push_back({obj->GetInstanceID(), obj});
  queuedIds_.insert(obj->GetInstanceID());
  obj->SetActive(false);
  obj->transform()->SetParent(trans_.get(), false);
}

void GameObjectPool::Destroy() {
  queue_.clear();
  queuedIds_.clear();
}

}  // namespace game
