// The unit status record: a component of every unit of a fight (hero, monsters, boss heroes, pets, summons,
// totems, golems, skeletons). Every battle system reads and changes its fields: the AI and attack code ask it
// which skill to cast, the damage rules read attack and multipliers on one side and defence and damage-taken
// values on the other, buffs change its fields (also by name, through the field table of
// status_info_fields.h), summon skills fill in the units they create, and the run driver and the shop rewrite
// its skill and talent lists.
//
// Units are pooled ("Npc"); NpcInitialized rebuilds the record and replaces every list, so nothing of a
// previous life of the object survives. The initial values below are those of a freshly made component.
//
// Conventions of the fields:
// - Stat families: value = (1 + _Add) x _Mul, _Add starting at 0 and _Mul at 1. The integer stats keep their
//   base apart: atk = (1 + atk_Add) x atk_Mul x atk_Base (the same for def, and in 64 bits for maxHP, maxES).
// - A float result stored in an integer field is truncated toward zero, saturating at the field's range:
//   engine::numbers::SaturatingToInt32 for int32_t fields, SaturatingToInt64 for int64_t fields. Only
//   writes by field name (buff rows) round instead; that rule lives in status_info_fields.h.
// - Fractions read from the NpcConfig table are thousandths (a cell of 1500 is 1.5).
// - Texts: the empty text stands for "none" (no form model, no special kind, no trigger label).
// - Rows are const DictionaryRow*: the tables are immutable and live for the whole program; null is no row.
// - Scene objects are weak handles (engine::Ref): they read null once the object is destroyed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "game/battle/skills/attack_control.h"
#include "game/battle/buffs/buff_config.h"
#include "game/battle/units/move_control.h"
#include "game/data/my_read_csv.h"

namespace game {

class BuffSkill;
class InstantSkill;
class StatusInfo;
class WorldSlider;

// A summoned unit's handle on one list of its master's record (a golem's `master_golemList` and
// `master_PetList`): it reads the master's list as it is now, and null when none was set or the master's
// record is gone.
template <class List>
class MasterListRef {
 public:
  MasterListRef() = default;
  MasterListRef(StatusInfo& owner, List StatusInfo::*member) : owner_(&owner), member_(member) {}

  const List* get() const {
    StatusInfo* owner = owner_.get();
    return owner ? &(owner->*member_) : nullptr;
  }
  explicit operator bool() const { return get() != nullptr; }

 private:
  engine::Ref<StatusInfo> owner_;
  List StatusInfo::*member_ = nullptr;
};

class StatusInfo : public engine::Component {
 public:
  using ObjectList = std::vector<engine::Ref<engine::GameObject>>;

  // ---------------------------------------------------------------------------------------------------------
  // Fields, by role, in declaration order.

  // Links and identity.
  engine::Ref<engine::Animator> anim;  // the model's animation controller
  engine::Ref<AttackControl> attack;
  engine::Ref<MoveControl> move;
  engine::Ref<engine::Component> nav;  // navigation agent (speed = moveSpeed); gets its real type with the navigation work
  engine::Ref<BuffConfig> buff;        // buff container
  int32_t ID = 0;                      // NpcConfig row id
  const DictionaryRow* m_currentNpcList = nullptr;  // the NpcConfig row of ID

  // Timers and state.
  float lifeTimer = 999;  // remaining life in s; 999 and more is unlimited
  int32_t repel = 0;
  float repelDistance = 0;
  float repelTimer = 0;
  float healthTimer = 1;  // s to the next regeneration tick
  int32_t currentLevel = 0;
  std::string levelType;  // "star" or "layer"
  bool m_Fighting = false;  // awake
  std::string NPCtype;           // unit kind: "player", "skeletons", "spellTotem", "cannibal", ...
  std::string NPCtype_special;   // "replication" for a replica made by a summon skill

  // Health and energy shield.
  int64_t HP = 0;
  int64_t maxHP_Base_ChangeSize = 0;  // reference health of the size rule
  int64_t maxHP_Base = 0;
  int64_t maxHP = 0;
  float maxHP_Add = 0;
  float maxHP_Mul = 1;
  int64_t ES = 0;
  int64_t maxES_Base = 0;
  int64_t maxES = 0;
  float maxES_Add = 0;
  float maxES_Mul = 1;
  float ES_Derate = 0.5f;    // share of each hit the shield takes while it holds
  float consumeES_Add = 0;   // a hit on the shield costs 1 / (1 + consumeES_Add) of its amount
  int32_t hpShield = 0;      // above 0: hits bypass the shield
  float healthRegeneration = 0;
  float healthRegeneration_Percent = 0;  // share of maxHP_Base per tick
  float healthRegeneration_ES = 0;
  float healthRegeneration_ES_Percent = 0;  // share of maxES_Base per tick
  float burstShield_Damage = 0;  // above 0: every shield gain becomes the burst skill

  // Attack, defence and hit.
  int32_t atk_Base = 0;
  int32_t atk = 0;
  float atk_Add = 0;
  float atk_Mul = 1;
  int32_t def_Base = 0;
  int32_t def = 0;
  float def_Add = 0;
  float def_Mul = 1;
  float hit = 0;
  float eva = 0;
  float cri = 0;
  float criDamage = 0;
  float parry = 0;
  float criParry = 0;  // read by nothing
  float parryDerate = 0.5f;

  // Damage dealt.
  float damage_Base_Summon = 0;
  float damage = 1;
  float damage_Add = 0;
  float damage_Mul = 1;
  float damage_Mul_spellTotem = 1;  // extra multiplier of a totem's casts
  float bulletDamage = 1;
  float bulletDamage_Add = 0;
  float bulletDamage_Mul = 1;
  float ballisticDamage = 1;  // read by nothing
  float ballisticDamage_Add = 0;
  float ballisticDamage_Mul = 1;
  float skillDamage = 1;
  float skillDamage_Add = 0;
  float skillDamage_Mul = 1;
  float triggerDamage = 1;
  float triggerDamage_Add = 0;
  float triggerDamage_Mul = 1;
  float passiveDamage = 1;
  float passiveDamage_Add = 0;
  float passiveDamage_Mul = 1;
  float normalAttackDamage = 1;
  float normalAttackDamage_Add = 0;
  float normalAttackDamage_Mul = 1;
  float physicalDamage = 1;
  float physicalDamage_Add = 0;
  float physicalDamage_Mul = 1;
  float spellDamage = 1;
  float spellDamage_Add = 0;
  float spellDamage_Mul = 1;
  float fireDamage = 1;
  float fireDamage_Add = 0;
  float fireDamage_Mul = 1;
  float frostDamage = 1;
  float frostDamage_Add = 0;
  float frostDamage_Mul = 1;
  float lightningDamage = 1;
  float lightningDamage_Add = 0;
  float lightningDamage_Mul = 1;
  float chaosDamage = 1;
  float chaosDamage_Add = 0;
  float chaosDamage_Mul = 1;
  float areaDamage = 1;
  float areaDamage_Add = 0;
  float areaDamage_Mul = 1;
  float normalAttackDamage_Curse_Add = 0;  // extra basic-attack damage on cursed targets
  float chaosKizuna_Damage = 0;            // chaos bonus per bond tier
  // Conversions: a hit of the first type also deals this share as the second type.
  float AD_FireDamage = 0;
  float AD_FrostDamage = 0;
  float AD_LightningDamage = 0;
  float fireDamage_FrostDamage = 0;
  float fireDamage_LightningDamage = 0;
  float frostDamage_FireDamage = 0;
  float frostDamage_LightningDamage = 0;
  float lightningDamage_FireDamage = 0;
  float lightningDamage_FrostDamage = 0;
  float AD_ShadowDamage = 0;  // above 0: physical hits are chaos hits
  float fate = 2;      // above 2: each hit x a random number in [0.01, fate]
  float gambler = 0;   // above 0: only critical hits deal damage
  float area_Add = 0;  // area size factor (1 + area_Add) x area_Mul
  float area_Mul = 1;

  // Damage taken.
  float derate = 1;
  float derate_Add = 0;
  float derate_Mul = 1;
  float physicalDamageDerate = 1;
  float physicalDamageDerate_Add = 0;
  float physicalDamageDerate_Mul = 1;
  float spellDamageDerate = 1;
  float spellDamageDerate_Add = 0;
  float spellDamageDerate_Mul = 1;
  float frostDamageDerate = 1;
  float frostDamageDerate_Add = 0;
  float frostDamageDerate_Mul = 1;
  float area_derate_Mul = 1;  // against area hits

  // Size, range and speed.
  float size_Base = 0;
  float size = 0;         // the unit object's uniform scale
  int32_t size_ES = 0;    // above 0: the shield counts in the size rule
  float resurrectionNum = 0;  // resurrections left; a fraction below 1 is a last one at that share of maxHP
  float resurrection_InvincibleTime = 0;
  float resurrection_InvincibleTimer = 0;
  float range_Base = 0;
  float range = 0;
  float moveSpeed_Base = 0;
  float moveSpeed = 0;
  float atkSpeed_Base = 0;
  float atkSpeed = 0;
  float atkSpeed_Add = 0;
  float skillSpeed_Base = 0;
  float skillSpeed = 0;
  float skillSpeed_Add = 0;
  float speedAll_Mul = 1;

  // Special effects.
  int32_t curseAura = 0;
  float loneWolf_Damage_Add = 0;
  float injured_atk = 0;
  float improvedShield_atk = 0;
  float cursedPower_atk = 0;    // chance that a basic attack applies the cursed-power skills
  float cursedPower_skill = 0;  // the same for any other skill
  std::vector<int32_t> cursedPower_SkillsList;
  std::vector<const DictionaryRow*> cursedPower_DictionaryList;
  float duration_Add = 0;
  float duration_Mul = 1;
  float buffLayer = 1;         // added to the layer cap of every stacking buff the unit casts
  int32_t frostBuffLayer = 0;  // added to the layer cap of its frost buffs
  float healAdd = 1;
  float healAdd_Add = 0;
  float healAdd_Mul = 1;
  float coolDown = 0;      // cooldown divisor
  float coolDown_Add = 0;  // cooldown addend
  float triggerCooling = 0;
  float timeShield = 0;
  int32_t fireShield = 0;  // above 0: the shield effect has its fire look
  float hpToShield = 1;    // below 1: the next fight frame moves (1 - hpToShield) of the health into the shield
  int32_t ES_Overflow = 0;
  float ES_OverflowDamage = 0.5f;
  int64_t ES_OverflowDamage_Damage = 0;
  int32_t doubleHit = 0;
  float leech = 0;
  int32_t fireBombID = 0;
  float fireBomb_Num = 0;
  float fireBomb_Num_Max = 5;
  float fireBomb_Damage_Add = 0;
  const DictionaryRow* fireBombID_currentSkillsList = nullptr;
  int32_t frostKizunaID = 0;
  int32_t frostKizuna_All = 0;  // read by nothing
  const DictionaryRow* frostKizunaID_currentSkillsList = nullptr;
  float thorns_Mul = 0;
  float thorns_Max = 0.05f;

  // Projectile and cast modifiers.
  float attack_Splash = 0;
  float attackSkill_Splash = 0;
  ObjectList fireBullet;  // the unit's live fire bullets
  int32_t bulletNum_Add = 0;
  float overhead_bulletNum_Mul_Add = 0;
  float bulletSpeed_Mul = 1;
  float offsetAngle_Mul = 1;
  int32_t pierceNum_Add = 0;
  int32_t catapult_Bool = 0;
  int32_t catapultNum_Add = 0;
  int32_t catapultSelf_Bool = 1;
  float catapultDamage_Add = 0;
  float catapultDamage_Add_Max = 999;
  float catapult_Null = 0;
  int32_t fission_Bool = 0;
  int32_t fissionBulletNum_Add = 0;
  int32_t fissionPriority_Bool = 1;
  float fissionDamage_Mul = 1;
  int32_t continuous_Bool = 0;
  int32_t volley_Bool = 0;
  int32_t volley_Sing_Bool = 0;
  int32_t trace_Bool = 0;
  int32_t trace_Sing_Bool = 0;
  int32_t boomerang_Bool = 0;
  int32_t continuousDamage_Bool = 0;
  int32_t overhead_Bool = 0;
  int32_t overhead_Sing_Bool = 0;
  int32_t satellite_Bool = 0;
  int32_t satellite_Sing_Bool = 0;
  int32_t satellite_SkillSpeed = 0;
  int32_t satellite_AttackSpeed = 0;
  int32_t explode_Bool = 0;
  float explode_NoDestroy = 0;
  float area_Bullet = 0;
  std::vector<float> traceBattlecry_Damage;  // queued battle-cry bonuses
  std::vector<float> areaBattlecry_Damage;
  std::vector<float> areaBattlecry_Area;

  // Corpses, pets, golems and summons.
  float corpse = 0;  // corpse chance at death: 1 or more always
  float petCorpse = 0;
  int32_t petNum_Add = 0;
  float petMaxNum_Mul = 1;
  float pet_MaxHP_Add = 0;
  float pet_MaxHP_Mul = 1;
  float pet_atk_Add = 0;
  float pet_atk_Mul = 1;
  float pet_damage_Add = 0;
  float pet_derate_Add = 0;
  float pet_lifeTime_Add = 0;
  float pet_skillDamage_Add = 0;
  int32_t skeletonsMage = 0;
  float skeletonsCorpse_Add = 0;
  float pet_area_derate_Mul = 1;
  int32_t pet_masterShield = 0;
  int32_t masterShield = 0;  // above 0: the living master takes this unit's damage
  float pet_detonateDamage = 0;
  float detonateDamage = 0;
  bool detonating_Bool = false;
  float merge_atk_Add = 0;
  float merge_maxHP_Add = 0;
  float golem_Buff_Add = 0;
  float m_golem_Buff_Add = 0;
  float m_golem_Buff = 1;
  int32_t golem_Property_ID = 0;
  float golem_Property_Add = 0;
  float m_golem_Property_Add = 0;
  ObjectList golemList;  // the unit's live golems
  MasterListRef<ObjectList> master_golemList;
  MasterListRef<std::vector<ObjectList>> master_PetList;
  std::vector<int32_t> petSkillList;  // skill ids added to every pet
  float golemBuff_atk = 0;
  float m_golemBuff_atk = 0;
  int32_t golemBuff_Self = 0;
  ObjectList triggerElfList;
  std::vector<int32_t> cannibalList;  // skill ids summoned from a dying pet

  // Effects, shop values, bonds and casting state.
  std::vector<std::string> skillVFXNameList;  // pool names, parallel to skillVFXList
  ObjectList skillVFXList;
  ObjectList skillVFXList_Area;
  float skillHeight = 0;
  int32_t refreshOwnCard = 1;
  int32_t goldMax = 0;
  int32_t shareKizuna = 0;
  int32_t shareBuff = 0;
  int32_t druidKizuna = 0;
  float warriorKizuna_Mul = 1;
  int32_t warriorKizuna_ES = 0;
  int32_t replace_Attack_ID = 0;
  float enhanceAttack = 1;
  float m_enhanceAttack = 1;
  float enhanceSkill = 1;
  float m_enhanceSkill = 1;
  std::vector<int32_t> activeSkillBuffList;
  std::vector<int32_t> normalAttackBuffList;
  int32_t silence = 0;  // above 0: only the basic attack
  int32_t cycleCasting = 0;
  int32_t cycleCastingNumber = 0;  // the slot cast last
  std::vector<int32_t> cycleCastingList;
  float cycleCasting_DamageMul = 1;
  int32_t simultaneousCasting = 0;

  // Skill slots, all parallel to skillsList (index = slot; slot 0 the basic attack).
  std::vector<std::vector<std::string>> currentSkillsList;  // used by nothing
  std::vector<int32_t> skillsList;  // ids; for a "spellTotem" the master's slot numbers
  std::vector<const DictionaryRow*> skillsList_Dictionary;
  std::vector<std::string> skilltargetList;
  std::vector<float> skillRangeList;
  std::vector<float> currentCDList;  // s; 0 ready, 999 never chosen, 9999 left to a totem
  std::vector<float> maxCDList;
  std::vector<int32_t> petMaxNumList;

  // Pets and bonds.
  engine::Ref<engine::GameObject> master;  // the summoner
  engine::Ref<StatusInfo> master_Status;
  std::vector<int32_t> PetGroupNameList;  // pet group keys (card families)
  std::vector<ObjectList> PetGroupList;   // live pets per group, parallel to PetGroupNameList
  std::vector<int32_t> talentList;
  std::vector<int32_t> kizunaNumList;
  int32_t kizunaNum = 0;  // bond tiers reached

  // Satellites and the current choice.
  ObjectList satelliteBulletList;
  std::vector<std::shared_ptr<InstantSkill>> satelliteSingSkillList;  // used by nothing
  int32_t nextSkillNum = 0;
  std::string targetType;
  float skillRange = 0;
  bool skillReady = false;
  float atkTimer = 0;
  float maxAtkTime = 1;
  float satelliteRange = 0;

  // Combos, trigger casting and mystery boxes.
  int32_t combatKizuna_Bool = 0;
  float doubleHitDamage_Add = 0;
  float doubleHitDamage_Add_Max = 999;
  int32_t bullet_Combo = 0;
  float bullet_Combo_Damage_Add = 0;
  float triggerCastingMinTimer = 0;
  std::vector<std::string> triggerCastingList;  // "hitCast", "criCast", "cast" or empty, per slot
  std::vector<float> triggerCastingList_Prob;
  std::vector<float> triggerCastingList_Time;
  std::vector<float> triggerCastingList_Timer;
  std::vector<int32_t> triggerCastingList_ChargedNum;
  std::vector<int32_t> triggerCastingList_Num;
  float mysteryBoxes = 0;
  float mysteryBoxesCounter = 0;
  std::vector<int32_t> mysteryBoxes_SkillsList;

  // Bar, model and texts.
  engine::Ref<engine::GameObject> slider;  // health and shield bar
  engine::Ref<WorldSlider> slider_HP;  // the slider on the bar's first child
  engine::Ref<WorldSlider> slider_ES;  // the slider on the bar itself
  float sliderHeight = 0;
  float sliderSize = 0;
  std::string modelName;       // resource path and pool name of the shown model
  std::string modelName_Base;  // the row's own model
  std::string modelName_Form;  // the form model set by a form buff
  engine::Ref<engine::GameObject> model;
  engine::Ref<engine::GameObject> shieldVFX;
  engine::Ref<engine::GameObject> shieldVFX_1;
  std::string evaText;
  std::string parryText;
  std::string criText;
  std::string criparryText;

  // ---------------------------------------------------------------------------------------------------------
  // Record, construction, levels, forms, bars and per-frame work: status_info.cpp.
  //
  // The Awake (lists and texts) and Update (per-frame work) overrides are declared here together with their
  // bodies in status_info.cpp: a virtual override without a body would keep every StatusInfo from linking.

  // The AnimConfig row of anim's controller (lengths of "ATK", "MAG", "SING" in ms; null without a row). It is
  // read again whenever anim is rebound (a new life, a model form), so a reused or reshaped unit never casts
  // with another model's lengths; the attack component takes its lengths from here.
  const DictionaryRow* currentAnimTimeList = nullptr;

  void Awake() override;   // the satellite lists and the four texts
  void Update() override;  // the per-frame work

  // Builds the unit from NpcConfig row `id` on side `unitTag` ("friend" or "enemy") at `level` of
  // `newLevelType`, with `summoner` as master (null for units of the run driver).
  void NpcInitialized(int32_t id, std::string_view unitTag, std::string_view newLevelType, int32_t level,
                      engine::GameObject* summoner);
  void propertyInitialized(std::string_view newLevelType, int32_t level);
  void BossConfig();
  void SetLevelAdd(std::string_view newLevelType, int32_t level);
  void ChangeSize();
  void BaseSize();
  // Gives every area effect of the unit its scale again: (1 + area_Add) x area_Mul x size.
  void RescaleAreaVFX();
  // The derived stats, recomputed after one of their modifiers changed: attack never below 0, defence may go
  // below 0, each speed at least half of its base.
  void RecomputeAtk();
  void RecomputeDef();
  void RecomputeAtkSpeed();
  void RecomputeSkillSpeed();
  void RecomputeMoveSpeed();
  void GetModel();
  void GetSlider();
  void GetSliderColour(std::string_view unitTag);  // empty: the gold bar
  void SliderMove();
  void SkillVFX_Move();
  void ShieldVFX();
  void CDTimer();
  engine::Routine RemoveSlider(float time);

  // ---------------------------------------------------------------------------------------------------------
  // Skill slots and skill choice: status_info_skills.cpp.

  std::vector<int32_t> GetSkillsList();
  void GetSkillsConfigList();
  // SkillsConfig for ids below 20000, else BuffConfig.
  static const DictionaryTable& CurrentSkillsList(int32_t id);
  std::vector<std::string> GetTargetList();
  std::vector<float> GetRangeList();
  std::vector<float> GetMaxCDList();
  std::vector<float> GetCurrentCDList();
  void DisableSkill();
  void FindNextSkill();

  // ---------------------------------------------------------------------------------------------------------
  // Damage intake, energy shield, healing, death and corpses: status_info_damage.cpp.

  int64_t GetDamage(StatusInfo* attacker, int64_t damage, float hitChance, bool cri_Bool, float criMul,
                    std::string_view damageTypes, std::string_view areaTypes, bool selfHarm);
  int32_t SelfDamage(int64_t damage);
  void GetGetDamage(int64_t damage, StatusInfo* attacker, bool selfHarm);
  int64_t ChangeES(int64_t damage, bool consumeES);
  void ChangeHP_ES_Max();
  void Healing(int64_t healingNum, float criChance = 0, float criMul = 0);
  // Inside StatusInfo this name hides the DamageText component: write game::DamageText for that.
  void DamageText(int64_t amount, std::string_view type);
  void WeAreFighting(float wakeRange);
  void Resurrection();
  void Death(bool resurrection);
  void RemoveSelfAndPet();
  engine::Routine RemoveModelc(float time);
  engine::Routine RemoveNpc(float time);
  // The corpse step of RemoveSlider: 0.3 s after death, once the bar is returned and the buffs are removed.
  void DropCorpse();
  engine::GameObject* FindCorpse(int32_t skillID, const DictionaryRow* m_currentSkillsList,
                                 std::string_view findType, bool closest, engine::Vector3 centre,
                                 engine::GameObject* catapultExclude);

  // ---------------------------------------------------------------------------------------------------------
  // Pets, bonds and special skill lists: status_info_pets.cpp.

  bool Unendowed(const std::vector<int32_t>& slots, int32_t i) const;
  std::vector<int32_t> GetPetMaxNumList();
  std::vector<int32_t> GetKizunaBuffList();
  void GetCurseAura(BuffConfig& buffConfig, BuffSkill& buffSkill);
  void GetCursedPowerSkillsList();
  void GetAutoSummon(BuffConfig& buffConfig);
  void GetMysteryBoxes();
  std::vector<int32_t> EndowSkillsList(int32_t id);
  void RefreshPetList();
  void SetPet();
  // The skills every pet of card `id`'s family is given, in the order they are appended: the shared bond skill,
  // the pet skills and the skills the endow cards hand to that family.
  std::vector<int32_t> SkillsForPets(int32_t id);
  // The owner's pet bonuses on `pet` (its corpse chance, health, attack, damage, damage taken, lifetime, master
  // shield and detonation); they add up each time.
  void GivePetBonuses(StatusInfo& pet) const;

 private:
  // ---------------------------------------------------------------------------------------------------------
  // Private helpers, one block per source file; each file adds only to its own block.

  // status_info.cpp helpers.

  // status_info_skills.cpp helpers.
  friend class StatusInfoConfig;  // trigger casting reads the slot rows the way the slot lists do

  // The row of skill or card `id`; the SkillsConfig row "404" when it has none; null when that is missing too.
  static const DictionaryRow* SlotRow(int32_t id);
  // Cell `column` of `row` as a number; an empty or missing cell, like any other text that is not a number,
  // throws engine::FormatError naming the column (a data error that abandons the caller).
  static float RowNumber(const DictionaryRow* row, std::string_view column);
  // The same, but an empty or missing cell gives `whenEmpty`.
  static float RowNumberOr(const DictionaryRow* row, std::string_view column, float whenEmpty);
  // The reach of a slot of this unit with `row` (not a totem's): the row's "range", else the unit's range.
  float SlotReach(const DictionaryRow* row) const;
  // Returns the slot effects to their pools and empties the effect lists.
  void ReturnSkillVFX();
  // Slot 0 becomes `replace_Attack_ID` when that id has a row.
  void ReplaceAttackSkill();
  // The choice search from slot `from` down to 0; TrySlot tells whether `slot` is chosen and ends the search.
  void FindSkill(int32_t from);
  bool TrySlot(int32_t slot, bool checkCooldown);

  // status_info_damage.cpp helpers.

  bool removingPets_ = false;  // RemoveSelfAndPet is removing this unit's pets

  // status_info_pets.cpp helpers.

  // SetPet for a unit `depth` levels of masters below the first; `setUp` holds the units set up so far.
  void SetPetTree(std::unordered_set<const StatusInfo*>& setUp, int depth);
  // Every group down to the largest pet cap of its family's slots (none left: no pets), oldest pets first.
  void TrimPetGroups();
  // With merge bonuses each group's oldest pet takes in the others.
  void MergePets();
};

}  // namespace game
