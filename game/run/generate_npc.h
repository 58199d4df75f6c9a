// What arrives on the map during a fight, on the map camera beside MapConfig: the timed monster streams of
// modes "fast" and "tutorial" (from the layer's FastMode row) and, in mode "battle", the rival, which the
// online match builds. `timer` is the streaming time left; the run driver's win waits for it to run out.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"

namespace game {

class DictionaryRow;
class MapConfig;

// A unit from the pool "Npc" at `point` with no rotation, built from NpcConfig row `ID` on side `tag` at
// `level` of `levelType`, with `master` as its owner; null without a pool manager or when the row could not be
// built (the unit went back to its pool).
engine::GameObject* TakeUnit(int32_t ID, engine::Vector3 point, const std::string& tag, const std::string& levelType,
                             int32_t level, engine::GameObject* master);

class GenerateNPC : public engine::Component {
 public:
  // Draws of RandomPostion before it gives up on the ring and falls back to the mesh point nearest the centre.
  static constexpr int kMaxPointDraws = 64;

  engine::Ref<MapConfig> map;
  int32_t m_layer = 0;
  const DictionaryRow* m_FastMode = nullptr;  // the FastMode row of this layer; null when there is none
  float timer = 1;  // seconds of streaming left
  int32_t monsterID_1 = 0;
  float interval_1 = 0, intervalTimer_1 = 0;
  int32_t monsterNum_1 = 0;
  int32_t monsterID_2 = 0;
  float interval_2 = 0, intervalTimer_2 = 0;
  int32_t monsterNum_2 = 0;
  float minDistance = 7;   // nearest spawn distance from the hero
  float maxDistance = 20;  // radius of the spawn draw
  bool battle_Bool = false;  // the rival of this fight has been spawned

  void Start() override;
  void Update() override;

  // A unit from the pool "Npc" at RandomPostion(centre, ...) on the floor, built from NpcConfig row `ID`; null
  // when there is no pool or the row could not be built (the unit went back to its pool).
  engine::GameObject* Generate(int32_t ID, engine::Vector3 centre, float minDistance, float maxDistance,
                               const std::string& tag, const std::string& levelType, int32_t level,
                               engine::GameObject* master);
  // A point on the floor (height 0) within maxDistance of the centre, at least minDistance from it, with the
  // navigation mesh within 1 unit. After kMaxPointDraws failed draws: the mesh point nearest the centre (or the
  // centre on the floor when there is no mesh at all).
  static engine::Vector3 RandomPostion(engine::Vector3 centre, float minDistance, float maxDistance);

 private:
  std::string mode_;  // the run's mode, read at the start

  // Reads the stream settings from the FastMode row of `key` (all 0 when there is no such row).
  void ReadStreams(const std::string& key);
  // Advances one stream by the frame time and spawns its batch when due.
  void StepStream(int32_t monsterID, float interval, float& intervalTimer, int32_t monsterNum, float dt);
};

}  // namespace game
