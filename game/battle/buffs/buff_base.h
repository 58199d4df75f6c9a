// One buff on one unit: a timed or permanent modifier (stat changes, damage over time, an aura handing out
// buffs, a copy of a bond bonus). Buffs are plain objects owned by their holder's BuffConfig list; nothing
// else keeps them. The kinds (NormalBuff, AuraBuff, ShareBuff, MasterKizunaBuff) derive from this base; where a
// kind extends one of the virtual steps, it runs the base step first.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/game_object.h"
#include "game/data/my_read_csv.h"

namespace game {

class BuffConfig;
class StatusInfo;

class BuffBase {
 public:
  // The slot index of a buff that did not come from one of the holder's slots.
  static constexpr int32_t kNotFromSlot = 999;

  // The base part of every buff's set-up: the holder's container, the giving unit, the buff id, its row and
  // the slot index the buff came from (999: not from a slot). Both the holder and the giver are units with a
  // record (std::invalid_argument otherwise); a row without the numbers every buff needs ("length",
  // "maxLayer", "buffSole", "independent") throws engine::FormatError naming the row and the column.
  BuffBase(BuffConfig& buffConfig, engine::GameObject& caster, int32_t id, const DictionaryRow* m_currentSkillsList,
           int32_t nextSkillNum);
  BuffBase(const BuffBase&) = delete;
  BuffBase& operator=(const BuffBase&) = delete;
  virtual ~BuffBase() = default;

  int32_t m_Id = 0;
  const DictionaryRow* m_currentSkillsList = nullptr;
  engine::Ref<engine::GameObject> m_Caster;
  float m_Length = 0;  // seconds left; 999 and more never runs down
  int32_t m_BuffLayer = 1;
  int32_t m_MaxBuffLayer = 0;
  bool m_sole = false;         // at most one such buff per holder, whoever gave it
  bool m_independent = false;  // never merged with an existing buff
  int32_t m_nextSkillNum = kNotFromSlot;
  int32_t buffReplace = 0;  // 1 and more: a new buff of the same id replaces the old one
  float m_ComparisionNum = 0;  // strength that decides replacement
  engine::Ref<BuffConfig> m_buffConfig;
  engine::Ref<StatusInfo> m_Status;     // the holder
  engine::Ref<StatusInfo> caster_Status;
  std::string attackType;
  std::string specialType;
  std::string specialType2;
  std::string hitVFXName;  // pool name and resource path of the effect shown on the holder
  engine::Ref<engine::GameObject> hitVFX;

  virtual void OnAdd() {}
  // One frame: runs the length down and ends the buff once it is below 0.
  virtual void OnUpdata();
  // Takes the buff back; the hit effect goes back to its pool when `removeVFX`.
  virtual void OnRemove(bool removeVFX);
  virtual void OnEnd() {}
  // Shows the hit effect on the holder.
  void OnAddVFX();

  // Applies one named change with an amount to the holder (or takes it back).
  void PropertyAdd(std::string_view propertyName, float propertyNum);
  void PropertyRemove(std::string_view propertyName, float propertyNum);
};

}  // namespace game
