#include "game/battle/units/damage_config.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/numbers.h"
#include "engine/core/random.h"
#include "engine/world/world_visual.h"
#include "game/battle/buffs/buff_config.h"
#include "game/battle/buffs/buff_skill.h"
#include "game/battle/pools/game_object_pool_manager.h"
#include "game/battle/row_cells.h"
#include "game/battle/skills/attack_control.h"
#include "game/battle/units/status_info.h"
#include "game/data/game_manager.h"

namespace game {

namespace {

using engine::Vector3;

// A float result stored in a 64-bit amount: truncated toward zero, saturating.
int64_t Trunc(float value) { return engine::numbers::SaturatingToInt64(static_cast<double>(value)); }

// Sums and products of amounts saturate instead of wrapping, so huge multipliers cannot turn a hit negative.
int64_t SaturatingAdd(int64_t a, int64_t b) {
  int64_t sum = 0;
  if (__builtin_add_overflow(a, b, &sum))
    return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
  return sum;
}
int64_t SaturatingMul(int64_t a, int64_t b) {
  int64_t product = 0;
  if (__builtin_mul_overflow(a, b, &product))
    return (a < 0) == (b < 0) ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
  return product;
}

bool IsSpecialType(const DictionaryRow* row, std::string_view specialType) {
  return Cell(row, "specialType") == specialType;
}

// The boss-time bonus of the current frame, as the factor every bonused roll multiplies by.
float BossTimeFactor() { return 1 + GameManager::config().boss_Time_Demage_Add; }

// The first hit on a sleeping unit wakes it and its side around it.
void WakeUp(StatusInfo& targetStatus) {
  if (targetStatus.m_Fighting) return;
  targetStatus.m_Fighting = true;
  targetStatus.WeAreFighting(10);
}

// Σ over the list of trunc(baseDamage × multiplier): the damage before anything the target takes off.
int64_t ListedDamage(int64_t baseDamage, const DamageMulList& damageMulList) {
  int64_t sum = 0;
  for (const auto& entry : damageMulList)
    sum = SaturatingAdd(sum, Trunc(static_cast<float>(baseDamage) * entry.second));
  return sum;
}

// Appends a conversion entry when the conversion's share is above 0.
void AddConversion(DamageMulList& list, std::string_view type, float share, float damageMul, float typeMul,
                   float spellMul = 1) {
  if (share > 0) list.emplace_back(std::string(type), share * damageMul * typeMul * spellMul);
}

// What a damage number shows.
struct NumberLook {
  std::string text;
  engine::Color colour;
  float size = 40;  // text height in HP_Parent's units
};

constexpr engine::Color kHealGreen{0, 1, 0};
constexpr engine::Color kDamageYellow{1, 235.0f / 255.0f, 4.0f / 255.0f};

NumberLook LookOf(int64_t amount, std::string_view type, const std::string& evaText) {
  // A heal is shown without its sign; the magnitude is taken unsigned so the most negative amount survives.
  const uint64_t magnitude = amount < 0 ? 0 - static_cast<uint64_t>(amount) : static_cast<uint64_t>(amount);
  NumberLook look{std::to_string(magnitude), amount < 0 ? kHealGreen : kDamageYellow};
  if (type == "eva") {
    look.text = evaText;
    look.colour = engine::Color::white();
    look.size = 30;
  } else if (type == "parry") {
    look.colour = engine::Color::white();
  } else if (type != "cri" && type != "criparry" && amount >= 0) {
    look.colour = engine::Color::white();
  }
  if (type == "cri") look.size = 50;
  // The evasion text's italic style is not drawn: world labels have one style.
  return look;
}

}  // namespace

const DamageConfig::Texts& DamageConfig::StaticTexts() {
  static const Texts texts = [] {
    const GameManager& config = GameManager::config();
    const auto text = [&config](int32_t id) {
      return MyReadCSV::FindInList(config.languageList, id, config.language);
    };
    // No Language row holds a crit-and-parry text, and nothing shows one.
    return Texts{text(102), text(103), text(101), {}};
  }();
  return texts;
}

int64_t DamageConfig::AttackReductionDefense(int32_t atk, int32_t def) {
  const float quarter = static_cast<float>(atk) * 0.25f;
  const int64_t reduced = int64_t{atk} - int64_t{def};
  if (quarter > static_cast<float>(reduced)) return Trunc(quarter);
  return reduced;
}

DamageMulList DamageConfig::SkillDamageMul(const StatusInfo& m_status, const DictionaryRow* m_currentSkillsList,
                                           std::string_view castingMode, bool cri) {
  // A row without "damageRatio" throws here: a data error that abandons the hit.
  float m = engine::numbers::ParseFloat(Cell(m_currentSkillsList, "damageRatio")) / 1000;
  if (castingMode == "active") {
    m *= IsSpecialType(m_currentSkillsList, "attack") ? m_status.normalAttackDamage : m_status.skillDamage;
  } else if (castingMode == "passive") {
    m *= m_status.passiveDamage;
  } else if (castingMode == "trigger") {
    m *= m_status.triggerDamage;
  }
  const std::string& damageType = Cell(m_currentSkillsList, "damageType");
  // A fire bomb carries the damage of the hit that set it off: none of the caster's other multipliers apply.
  if (IsSpecialType(m_currentSkillsList, "fireBomb")) return {{damageType, m}};

  m = m * SkillTypeDamageMul(m_status, m_currentSkillsList) * m_status.damage * DamageTypeMul(m_status, damageType);
  if (cri) m *= m_status.criDamage;
  if (m_status.fate > 2) m *= engine::Random::Range(0.01f, m_status.fate);
  if (m_status.gambler > 0 && !cri) m = 0;
  return CollateralDamageMul(m_status, damageType, m);
}

float DamageConfig::SkillTypeDamageMul(const StatusInfo& m_status, const DictionaryRow* m_currentSkillsList) {
  const std::string& attackType = Cell(m_currentSkillsList, "attackType");
  float mul = 1;
  if (attackType == "bullet") {
    mul *= m_status.bulletDamage;
    if (MyReadCSV::FindInList_Int(m_currentSkillsList, "continuousDamage") > 0 ||
        m_status.continuousDamage_Bool > 0 || MyReadCSV::FindInList_Int(m_currentSkillsList, "explode") > 0 ||
        m_status.explode_Bool > 0 || IsSpecialType(m_currentSkillsList, "cutBlade"))
      mul *= m_status.areaDamage;
  } else if (attackType == "instant") {
    if (MyReadCSV::FindInList_Int(m_currentSkillsList, "skillSize") > 0 ||
        (IsSpecialType(m_currentSkillsList, "attack") && m_status.attack_Splash > 0))
      mul *= m_status.areaDamage;
  }
  return mul;
}

float DamageConfig::DamageTypeMul(const StatusInfo& m_status, std::string_view m_damageType) {
  const StatusInfo& s = m_status;
  // Shadow damage turns a physical hit into a chaos hit here; what the target takes off stays that of "AD".
  const bool chaos = m_damageType == "ChaosDamage" || (m_damageType == "AD" && s.AD_ShadowDamage > 0);
  if (chaos) {
    const float bondTiers = static_cast<float>(std::min(s.kizunaNum, 8));
    return s.chaosDamage * (s.chaosKizuna_Damage * bondTiers + 1) * s.physicalDamage * s.spellDamage;
  }
  if (m_damageType == "AD") return s.physicalDamage;
  if (m_damageType == "AP") return s.spellDamage;
  if (m_damageType == "FireDamage") return s.spellDamage * s.fireDamage;
  if (m_damageType == "LightningDamage") return s.spellDamage * s.lightningDamage;
  if (m_damageType == "FrostDamage") return s.spellDamage * s.frostDamage;
  if (m_damageType == "ElementDamage") return s.spellDamage * s.fireDamage * s.frostDamage * s.lightningDamage;
  return 1;
}

DamageMulList DamageConfig::CollateralDamageMul(const StatusInfo& m_status, std::string_view m_damageType,
                                                float damageMul) {
  const StatusInfo& s = m_status;
  DamageMulList list{{std::string(m_damageType), damageMul}};
  if (m_damageType == "AD") {
    AddConversion(list, "FireDamage", s.AD_FireDamage, damageMul, s.fireDamage, s.spellDamage);
    AddConversion(list, "FrostDamage", s.AD_FrostDamage, damageMul, s.frostDamage, s.spellDamage);
    AddConversion(list, "LightningDamage", s.AD_LightningDamage, damageMul, s.lightningDamage, s.spellDamage);
  } else if (m_damageType == "FireDamage") {
    AddConversion(list, "FrostDamage", s.fireDamage_FrostDamage, damageMul, s.frostDamage);
    AddConversion(list, "LightningDamage", s.fireDamage_LightningDamage, damageMul, s.lightningDamage);
  } else if (m_damageType == "FrostDamage") {
    AddConversion(list, "FireDamage", s.frostDamage_FireDamage, damageMul, s.fireDamage);
    AddConversion(list, "LightningDamage", s.frostDamage_LightningDamage, damageMul, s.lightningDamage);
  } else if (m_damageType == "LightningDamage") {
    AddConversion(list, "FireDamage", s.lightningDamage_FireDamage, damageMul, s.fireDamage);
    AddConversion(list, "FrostDamage", s.lightningDamage_FrostDamage, damageMul, s.frostDamage);
  }
  return list;
}

float DamageConfig::SpecifiedSkillDamageMul(const StatusInfo&, const DictionaryRow*) { return 1; }

int64_t DamageConfig::Damage(StatusInfo& attackerStatus, StatusInfo& targetStatus,
                             const DictionaryRow* m_currentSkillsList, int64_t baseDamage,
                             const DamageMulList& damageMulList, int32_t nextSkillNum, bool cri) {
  WakeUp(targetStatus);
  if (targetStatus.resurrection_InvincibleTimer > 0) {
    DamageText(targetStatus, 0, "");
    HitEffect(attackerStatus, targetStatus, m_currentSkillsList, 0, nextSkillNum, cri);
    return 0;
  }
  // Evaded only when the draw is strictly above hit - eva: a unit with hit - eva of 1 or more never misses.
  if (engine::Random::value() > attackerStatus.hit - targetStatus.eva) {
    DamageText(targetStatus, 0, "eva");
    HitEffect(attackerStatus, targetStatus, m_currentSkillsList, 0, nextSkillNum, cri);
    return 0;
  }
  std::string label = cri ? "cri" : "";

  int64_t dealt = 0;
  if (IsSpecialType(m_currentSkillsList, "fireBomb")) {
    // A fire bomb deals its listed damage in full: no damage taken off, no curse or boss-time bonus.
    dealt = ListedDamage(baseDamage, damageMulList);
  } else {
    for (const auto& [type, mul] : damageMulList)
      dealt = SaturatingAdd(dealt, DamageDerate(targetStatus, baseDamage, type, mul));
    dealt = SpecifiedDamageDerate(attackerStatus, targetStatus, m_currentSkillsList, dealt);
    dealt = Trunc(static_cast<float>(dealt) * BossTimeFactor());
  }
  int64_t raw = ListedDamage(baseDamage, damageMulList);

  if (engine::Random::value() <= targetStatus.parry) {
    label += "parry";
    // A parry removes at most 75 %.
    const float p = targetStatus.parryDerate;
    const float kept = p < 0.75f ? 1 - p : 0.25f;
    dealt = Trunc(kept * static_cast<float>(dealt));
    raw = Trunc(kept * static_cast<float>(raw));
  }

  const int64_t amount = std::max<int64_t>(dealt, 1);
  DamageText(targetStatus, amount, label);
  GetDamage(&attackerStatus, targetStatus, amount, false);
  HitEffect(attackerStatus, targetStatus, m_currentSkillsList, static_cast<float>(amount), nextSkillNum, cri);
  return std::max<int64_t>(raw, 1);
}

int64_t DamageConfig::DamageDerate(const StatusInfo& targetStatus, int64_t baseDamage, std::string_view damagetype,
                                   float damageMul) {
  const StatusInfo& t = targetStatus;
  const int64_t x = Trunc(static_cast<float>(baseDamage) * damageMul * t.derate);
  const float taken = static_cast<float>(x);
  if (damagetype == "AD") return Trunc(t.physicalDamageDerate * taken);
  if (damagetype == "AP") return Trunc(t.spellDamageDerate * taken);
  if (damagetype == "ChaosDamage") return Trunc(t.physicalDamageDerate * taken * t.spellDamageDerate);
  if (damagetype == "ElementDamage" || damagetype == "FrostDamage") return Trunc(t.frostDamageDerate * taken);
  return x;
}

int64_t DamageConfig::SpecifiedDamageDerate(const StatusInfo& attackerStatus, const StatusInfo& targetStatus,
                                            const DictionaryRow* m_currentSkillsList, int64_t damage) {
  const bool gelidTrial = IsSpecialType(m_currentSkillsList, "gelidTrial");
  const bool cursedAttack =
      IsSpecialType(m_currentSkillsList, "attack") && attackerStatus.normalAttackDamage_Curse_Add > 0;
  if (!gelidTrial && !cursedAttack) return damage;

  // A unit without a buff container carries no curse.
  const BuffConfig* buffs = targetStatus.buff.get();
  const CurseLayers curses = buffs ? buffs->CurseBuffs() : CurseLayers{};
  if (gelidTrial) return SaturatingMul(damage, 1 + curses.plainLayers + curses.largestShadow);
  if (curses.allLayers < 1) return damage;
  return Trunc(static_cast<float>(damage) * (1 + attackerStatus.normalAttackDamage_Curse_Add));
}

void DamageConfig::DebuffDamage(StatusInfo* attackerStatus, StatusInfo& targetStatus, int64_t baseDamage,
                                std::string_view damagetype) {
  WakeUp(targetStatus);
  if (targetStatus.resurrection_InvincibleTimer > 0) {
    DamageText(targetStatus, 0, "");
    return;
  }
  const float taken = static_cast<float>(DamageDerate(targetStatus, baseDamage, damagetype, 1));
  const int64_t amount = std::max<int64_t>(Trunc(taken * BossTimeFactor()), 1);
  DamageText(targetStatus, amount, "");
  GetDamage(attackerStatus, targetStatus, amount, false);
}

void DamageConfig::GetDamage(StatusInfo* attacker, StatusInfo& targetStatus, int64_t damage, bool selfHarm) {
  targetStatus.GetGetDamage(damage, attacker, selfHarm);
}

void DamageConfig::DamageText(StatusInfo& targetStatus, int64_t amount, std::string_view type) {
  DamageText(targetStatus, amount, type, StaticTexts().evaText);
}

void DamageConfig::DamageText(StatusInfo& targetStatus, int64_t amount, std::string_view type,
                              const std::string& evaText) {
  GameObjectPoolManager* manager = GameObjectPoolManager::poolManager.get();
  if (!manager) return;
  engine::GameObject* number = manager->GetGameObject("DamageText", manager->HP_Parent.get());
  if (!number) return;
  // The numbers are labels in the world, so the camera projects this point onto the screen as it draws them.
  // Three draws, in this order: along the left axis, the back axis, and up.
  const float left = engine::Random::Range(-0.5f, 0.5f);
  const float back = engine::Random::Range(-0.5f, 0.5f);
  const float up = engine::Random::Range(0.0f, 0.5f);
  number->transform()->set_position(targetStatus.transform()->position() + Vector3::left() * left +
                                    Vector3::back() * back + Vector3::up() * up);
  if (auto* visual = number->GetComponent<engine::WorldVisual>()) {
    NumberLook look = LookOf(amount, type, evaText);
    visual->label = std::move(look.text);
    visual->labelColor = look.colour;
    visual->labelSize = look.size;
  }
}

void DamageConfig::HitEffect(StatusInfo& attackerStatus, StatusInfo& targetStatus,
                             const DictionaryRow* m_currentSkillsList, float damage, int32_t nextSkillNum,
                             bool cri) {
  StatusInfo& a = attackerStatus;
  engine::GameObject& target = *targetStatus.gameObject();

  if (a.fireBombID > 0 && damage > 0 && a.fireBomb_Num >= 1 && JudgmentTriggerKizuna(a, m_currentSkillsList, "fire")) {
    a.fireBomb_Num -= 1;
    if (auto* attack = a.GetComponent<AttackControl>())
      attack->StartCoroutine(attack->InstantSkill(0, &target, targetStatus.transform()->position(), a.fireBombID,
                                                  a.fireBombID_currentSkillsList, 999,
                                                  (1 + a.fireBomb_Damage_Add) * damage, 1, 1, "trigger"));
  }

  // The tag is read at each step: the fire bomb acts at once and may have killed the target.
  // The attacker's buff skill, looked up only by the hits that put a buff on.
  if (a.frostKizunaID > 0 && !target.CompareTag("death") && JudgmentTriggerKizuna(a, m_currentSkillsList, "frost"))
    if (BuffSkill* buffSkill = a.GetComponent<BuffSkill>())
      buffSkill->UseNormalBuff(target, a.frostKizunaID, a.frostKizunaID_currentSkillsList, 1);

  if (!a.cursedPower_SkillsList.empty() && !target.CompareTag("death")) {
    const float chance =
        IsSpecialType(m_currentSkillsList, "attack") ? a.cursedPower_atk : a.cursedPower_skill;
    BuffSkill* buffSkill = chance > 0 ? a.GetComponent<BuffSkill>() : nullptr;
    if (chance > 0 && engine::Random::value() <= chance) {
      for (std::size_t i = 0; i < a.cursedPower_SkillsList.size(); ++i) {
        const DictionaryRow* row = i < a.cursedPower_DictionaryList.size() ? a.cursedPower_DictionaryList[i] : nullptr;
        if (buffSkill) buffSkill->UseNormalBuff(target, a.cursedPower_SkillsList[i], row, 1);
      }
    }
  }

  // Only casts from a slot feed trigger casting; 999 is a cast outside the slots.
  if (nextSkillNum <= 998) TriggerCasting(a, nextSkillNum, cri);
}

bool DamageConfig::JudgmentTriggerKizuna(const StatusInfo& attackerStatus, const DictionaryRow* m_currentSkillsList,
                                         std::string_view kizuna) {
  const DictionaryRow* row = m_currentSkillsList;
  if (Cell(row, "kizuna1") == kizuna || Cell(row, "kizuna2") == kizuna || Cell(row, "kizuna3") == kizuna)
    return true;
  const StatusInfo& s = attackerStatus;
  const std::string& type = Cell(row, "damageType");
  if (kizuna == "fire")
    return (s.AD_FireDamage > 0 && type == "AD") || (s.frostDamage_FireDamage > 0 && type == "FrostDamage") ||
           (s.lightningDamage_FireDamage > 0 && type == "LightningDamage");
  if (kizuna == "frost")
    return (s.AD_FrostDamage > 0 && type == "AD") || (s.fireDamage_FrostDamage > 0 && type == "FireDamage") ||
           (s.lightningDamage_FrostDamage > 0 && type == "LightningDamage");
  if (kizuna == "lightning")
    return (s.AD_LightningDamage > 0 && type == "AD") || (s.fireDamage_LightningDamage > 0 && type == "FireDamage") ||
           (s.frostDamage_LightningDamage > 0 && type == "FrostDamage");
  if (kizuna == "combat") return s.combatKizuna_Bool > 0 || IsSpecialType(row, "attack");
  return false;
}

}  // namespace game
