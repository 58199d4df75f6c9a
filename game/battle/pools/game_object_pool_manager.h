// The table of named pools of the current scene. Each scene that takes pooled objects carries one manager; the
// one that woke last is the live one (`poolManager`) and owns `poolDic`. When it wakes it makes the holder
// object "GameObjectPoolManager" in its scene and the eleven fixed pools; other pools are made on first use.
// Idle objects wait under the holder, so they go with the scene.
//
// `poolManager` is a weak handle: it reads null once the live manager is destroyed (its OnDestroy also drops
// the pools), so a destroyed manager is never used. Callers check it before use.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/scene.h"
#include "game/battle/pools/game_object_pool.h"

namespace game {

class GameObjectPoolManager : public engine::Component {
 public:
  static inline engine::Ref<GameObjectPoolManager> poolManager;
  static inline std::unordered_map<std::string, GameObjectPool> poolDic;

  engine::Ref<engine::Transform> parentTrans;  // root of every pool's holder
  engine::Ref<engine::GameObject> HP_Parent;   // the object tagged "HP_Parent": health bars and damage numbers

  // Fixed pools, in the order a waking manager creates them (HP_Parent is looked up after the third).
  struct FixedPool {
    std::string_view name;
    std::string_view prefabPath;
    int32_t capacity;
  };
  static const FixedPool kFixedPools[11];
  // Capacity of the pools made on first use (effects, models, sounds).
  static constexpr int32_t kDefaultCapacity = 1000;

  void Awake() override;
  void OnDestroy() override;

  // The pool named `name`; made (with its holder under parentTrans) if there is none. An existing pool keeps
  // the template and capacity it was first made with.
  GameObjectPool& CreatGameObjectPool(const std::string& name, const engine::Prefab* prefab, int32_t capacity);

  // The takes give null for a pool name that does not exist. `sound` left out means true.
  engine::GameObject* GetGameObject(const std::string& name, engine::Vector3 position, engine::Quaternion rotation,
                                    bool sound = true);
  engine::GameObject* GetGameObject(const std::string& name, engine::GameObject* parent, bool sound = true);
  engine::GameObject* GetSuicideGameObject(const std::string& name, engine::Vector3 position,
                                           engine::Quaternion rotation, float timer, bool sound = true);
  // Ignored for a pool name that does not exist.
  void RemoveGameObject(const std::string& name, engine::GameObject* obj);
  // Drops every pool and destroys the holder with all idle objects under it.
  void Destroy();

  // The pool of that name in the live table, or null.
  static GameObjectPool* FindPool(const std::string& name);
  // The live manager, once it holds the pool of effect `name` (made from the template at that resource path
  // with the default capacity when missing); null without a manager or for an empty name.
  static GameObjectPoolManager* WithEffectPool(const std::string& name);
};

}  // namespace game
