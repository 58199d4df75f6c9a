/*
 * Holds what buffs have in common: reading length, layer cap and flags from a row, running the
 * length down, and showing a hit effect on the holder. The constructor fixes the numbers from the
 * giver's bonuses at that moment. OnUpdata then counts down and asks the container to end the
 * buff, while OnAddVFX borrows a pooled effect that OnRemove gives back under the same name.
 */
#include "game/battle/buffs/buff_base.h"

#include <stdexcept>

#include "engine/core/numbers.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "game/battle/buffs/buff_config.h"
#include "game/battle/buffs/buff_rows.h"
#include "game/battle/pools/game_object_pool_manager.h"
#include "game/battle/units/status_info.h"

namespace game {
namespace {

constexpr float kPermanent = 999;  // a length of this many seconds or more never runs down
constexpr std::string_view kAuraHit = "VFX/Aura_Hit";

// An aura's hit effect marks the units it reaches, so it is never shown on the aura's own unit.
bool ShowsHitVFX(const BuffBase& buff) {
  if (buff.hitVFXName.empty()) return false;
  const StatusInfo* holder = buff.m_Status.get();
  return buff.hitVFXName != kAuraHit || !holder || buff.m_Caster.get() != holder->gameObject();
}

}  // namespace

BuffBase::BuffBase(BuffConfig& buffConfig, engine::GameObject& caster, int32_t id,
                   const DictionaryRow* m_currentSkillsList_, int32_t nextSkillNum)
    : m_Id(id),
      m_currentSkillsList(m_currentSkillsList_),
      m_Caster(&caster),
      m_nextSkillNum(nextSkillNum),
      m_buffConfig(&buffConfig),
      m_Status(buffConfig.GetComponent<StatusInfo>()),
      caster_Status(caster.GetComponent<StatusInfo>()) {
  // Throwing here means no buff exists without both records, so derived constructors can use them
  // unchecked.
  if (!m_Status || !caster_Status)
    throw std::invalid_argument("a buff goes from a unit to a unit, both with a record");
  const DictionaryRow* row = m_currentSkillsList;
  hitVFXName = MyReadCSV::FindInList(row, "hitVFX");
  // The result is ignored: the call is made for the pool itself, ahead of OnAddVFX asking for the
  // effect.
  GameObjectPoolManager::WithEffectPool(hitVFXName);
  attackType = MyReadCSV::FindInList(row, "attackType");
  specialType = MyReadCSV::FindInList(row, "specialType");
  specialType2 = MyReadCSV::FindInList(row, "specialType2");

  const StatusInfo& giver = *caster_Status;
  m_Length = buff_rows::Number(id, row, "length") * 0.001f;
  // Only "buff" rows stretch: 5000 is 5 s, and with duration_Add 0.2 and duration_Mul 1 it is 6 s.
  // Stretching can cross kPermanent: 900 s becomes 1080 s and never runs out.
  if (attackType == "buff") m_Length *= (1 + giver.duration_Add) * giver.duration_Mul;

  m_BuffLayer = 1;
  int32_t cap = buff_rows::Integer(id, row, "maxLayer");
  // Added before the cap is tested, so a frost row with "maxLayer" 0 and a frostBuffLayer of 2
  // still gets the buffLayer bonus: 3 with the default 1.
  if (specialType == "frost") cap += giver.frostBuffLayer;
  // The giver's buffLayer (1 by default) adds to every cap of 1 or more: "maxLayer" 3 stacks to 4 layers.
  m_MaxBuffLayer = cap >= 1 ? engine::numbers::SaturatingToInt32(giver.buffLayer + static_cast<float>(cap)) : cap;

  m_sole = buff_rows::Integer(id, row, "buffSole") > 0;
  m_independent = buff_rows::Integer(id, row, "independent") > 0;
  buffReplace = buff_rows::IntegerOr0(row, "buffReplace");
  m_ComparisionNum = 0;
}

void BuffBase::OnUpdata() {
  if (m_Length < kPermanent) m_Length -= engine::Time::deltaTime();
  // The comparison is strict, so a buff at exactly 0 lasts until the next update that takes time
  // off.
  if (m_Length < 0)
    if (BuffConfig* container = m_buffConfig.get()) container->EndBuff(*this);
}

void BuffBase::OnRemove(bool removeVFX) {
  if (!removeVFX || !hitVFX || !ShowsHitVFX(*this)) return;
  if (GameObjectPoolManager* pools = GameObjectPoolManager::poolManager.get())
    pools->RemoveGameObject(hitVFXName, hitVFX.get());
  // Forgetting the effect keeps a second call from returning it to the pool twice.
  hitVFX = nullptr;
}

void BuffBase::OnAddVFX() {
  StatusInfo* holder = m_Status.get();
  GameObjectPoolManager* pools = GameObjectPoolManager::poolManager.get();
  if (!holder || !pools || !ShowsHitVFX(*this)) return;
  engine::Transform& at = *holder->transform();
  engine::GameObject* effect =
      pools->GetGameObject(hitVFXName, at.position() + engine::Vector3::up() * 0.1f, at.rotation());
  if (!effect) return;
  effect->transform()->SetParent(&at);
  // The scale is set after parenting, so it is relative to the holder, and whatever scale the
  // pooled object had before is overwritten.
  effect->transform()->set_localScale({1, 1, 1});
  hitVFX = effect;
}

}  // namespace game
