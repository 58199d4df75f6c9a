/*
 * Maps pool names to pools and passes takes and returns on to the pool that is named. Awake builds
 * the fixed pools up front, so those can be taken from by name alone, while WithEffectPool makes
 * sure a pool for a resource path exists before an effect is taken from it. The table and the
 * handle to the live manager are static and shared by all managers, so Awake and OnDestroy have to
 * agree on who owns them.
 */
#include "game/battle/pools/game_object_pool_manager.h"

#include "engine/core/runtime.h"

namespace game {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

// Awake walks this table from top to bottom and kPoolsBeforeHpParent is a position in it, so
// adding a row among the first three moves the point at which HP_Parent is looked up.
const GameObjectPoolManager::FixedPool GameObjectPoolManager::kFixedPools[11] = {
    {"Npc", "Prefabs/Npc", 1000},
    {"Bullet", "Prefabs/Bullet", 1000},
    {"Slider", "Prefabs/HP_Slider", 1000},
    {"DamageText", "Prefabs/DamageText", 10000},
    {"ShopCard", "Prefabs/ShopCard", 1000},
    {"MyCard", "Prefabs/MyCard", 1000},
    {"HeadCard", "Prefabs/HeadCard", 1000},
    {"SkillCard", "Prefabs/SkillCard", 1000},
    {"KizunaIcon", "Prefabs/KizunaIcon", 1000},
    {"Corpse", "Prefabs/Corpse", 1000},
    {"Death", "VFX/Death", 1000},
};

namespace {
// Health bars come first; the damage numbers and everything after them are made once HP_Parent is known.
constexpr int kPoolsBeforeHpParent = 3;
}  // namespace

void GameObjectPoolManager::Awake() {
  poolManager = this;
  poolDic.clear();  // the previous scene's pools go with their holder
  parentTrans = GameObject::Create("GameObjectPoolManager")->transform();
  int index = 0;
  for (const FixedPool& fixed : kFixedPools) {
    if (index++ == kPoolsBeforeHpParent) HP_Parent = GameObject::FindWithTag("HP_Parent");
    CreatGameObjectPool(std::string(fixed.name), engine::Prefabs::Find(fixed.prefabPath), fixed.capacity);
  }
}

void GameObjectPoolManager::OnDestroy() {
  // A manager that woke later has already taken over the handle and the table, so an older one
  // must leave both alone when it is destroyed.
  if (poolManager.get() != this) return;
  poolManager.reset();
  poolDic.clear();
}

GameObjectPool& GameObjectPoolManager::CreatGameObjectPool(const std::string& name, const engine::Prefab* prefab,
                                                           int32_t capacity) {
  if (auto it = poolDic.find(name); it != poolDic.end()) return it->second;
  GameObject* holder = GameObject::Create(name, parentTrans.get());
  // The first name is the map key, the second goes to the pool's constructor. An unordered_map
  // does not move its elements when it grows, so the returned reference holds until the table is
  // cleared.
  return poolDic.try_emplace(name, name, holder->transform(), prefab, capacity).first->second;
}

GameObjectPool* GameObjectPoolManager::FindPool(const std::string& name) {
  auto it = poolDic.find(name);
  return it == poolDic.end() ? nullptr : &it->second;
}

GameObjectPoolManager* GameObjectPoolManager::WithEffectPool(const std::string& name) {
  GameObjectPoolManager* pools = poolManager.get();
  if (name.empty() || !pools) return nullptr;
  // Effects are asked for on every cast and aura interval: look the template up only when the pool is new.
  if (!FindPool(name)) pools->CreatGameObjectPool(name, engine::Prefabs::Find(name), kDefaultCapacity);
  return pools;
}

GameObject* GameObjectPoolManager::GetGameObject(const std::string& name, Vector3 position, Quaternion rotation,
                                                 bool sound) {
  GameObjectPool* pool = FindPool(name);
  return pool ? pool->GetGameObject(position, rotation, sound) : nullptr;
}

GameObject* GameObjectPoolManager::GetGameObject(const std::string& name, GameObject* parent, bool sound) {
  GameObjectPool* pool = FindPool(name);
  return pool ? pool->GetGameObject(parent, sound) : nullptr;
}

GameObject* GameObjectPoolManager::GetSuicideGameObject(const std::string& name, Vector3 position,
                                                        Quaternion rotation, float timer, bool sound) {
  GameObjectPool* pool = FindPool(name);
  return pool ? pool->GetSuicideGameObject(position, rotation, timer, sound) : nullptr;
}

void GameObjectPoolManager::RemoveGameObject(const std::string& name, GameObject* obj) {
  if (GameObjectPool* pool = FindPool(name)) pool->Remove(obj);
}

void GameObjectPoolManager::Destroy() {
  poolDic.clear();
  if (parentTrans) engine::Object::Destroy(parentTrans->gameObject());
}

}  // namespace game
