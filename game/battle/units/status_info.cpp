// The unit record's construction from its NpcConfig row, level scaling, the fight multipliers, the size rule,
// the model forms, the health and shield bar, the effects on the unit and the per-frame work.
//
// Arithmetic: fields that are floats are computed in float, and "/ 1000" stands where the rules write it
// (x / 1000 does not always round like x * 0.001 in float). An integer field times a float factor is a float
// product, truncated toward zero into the field through the saturating helpers; only the summon's health share
// is an exact 64-bit product.
//
// Data errors: a missing row or a cell that is no number. NpcInitialized checks every row and cell it will
// read before it changes anything; a unit that fails is logged with its row and column and goes straight back
// to the pool "Npc", tagged, listed and drawn nowhere. SetLevelAdd, which the shop also calls on living
// units, reads both level rows before it changes a field, so a failure leaves the unit as it was.
#include "game/battle/units/status_info.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

#include "engine/core/log.h"
#include "engine/core/numbers.h"
#include "engine/core/time.h"
#include "engine/io/prefs.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/world/world_visual.h"
#include "game/battle/pools/game_object_pool_manager.h"
#include "game/battle/units/status_info_config.h"
#include "game/battle/units/unit_look.h"
#include "game/battle/units/world_slider.h"
#include "game/data/game_manager.h"

namespace game {

namespace {

using engine::GameObject;
using engine::Vector3;

float F(int64_t value) { return static_cast<float>(value); }
int32_t TruncInt(float value) { return engine::numbers::SaturatingToInt32(value); }
int64_t Trunc64(float value) { return engine::numbers::SaturatingToInt64(value); }
Vector3 Uniform(float scale) { return {scale, scale, scale}; }

constexpr std::string_view kNpcPool = "Npc";
constexpr std::string_view kSliderPool = "Slider";
constexpr std::string_view kShieldPath = "VFX_New/Shield";
constexpr std::string_view kFireShieldPath = "VFX_New/Shield_Fire";
constexpr std::string_view kFireShieldPath_1 = "VFX_New/Shield_Fire_1";

// ------------------------------------------------------------------------------------------- data errors

// A row or cell the unit needs is missing or no number; the text names the table, row and column.
class UnitDataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One row of a table, read cell by cell; every failed read throws UnitDataError.
class RowReader {
 public:
  RowReader(std::string_view table, std::string key, const DictionaryRow* row)
      : table_(table), key_(std::move(key)), row_(row) {}

  const std::string& Text(std::string_view column) const {
    Require(column);
    return MyReadCSV::FindInList(row_, column);
  }
  // A number cell (thousandths, lengths): an empty one is an error.
  float Number(std::string_view column) const {
    float value = 0;
    if (!engine::numbers::TryParseFloat(Text(column), value)) Fail(column, "is not a number");
    return value;
  }
  int32_t Int(std::string_view column) const {
    int32_t value = 0;
    if (!engine::numbers::TryParseInt32(Text(column), value)) Fail(column, "is not a 32-bit integer");
    return value;
  }
  int64_t Int64(std::string_view column) const {
    int64_t value = 0;
    if (!engine::numbers::TryParseInt64(Text(column), value)) Fail(column, "is not a 64-bit integer");
    return value;
  }
  // An integer cell that reads as 0 when empty or missing ("repel", "corpse", the skill ids).
  int32_t OptionalInt(std::string_view column) const {
    return Text(column).empty() ? 0 : Int(column);
  }

 private:
  std::string Name() const { return std::string(table_) + " row \"" + key_ + "\""; }
  void Require(std::string_view column) const {
    if (!row_) throw UnitDataError(Name() + ": is missing (column \"" + std::string(column) + "\" is read)");
  }
  [[noreturn]] void Fail(std::string_view column, std::string_view problem) const {
    const std::string& text = MyReadCSV::FindInList(row_, column);
    throw UnitDataError(Name() + " column \"" + std::string(column) + "\": " +
                        (text.empty() ? std::string("is empty") : "\"" + text + "\" " + std::string(problem)));
  }

  std::string_view table_;
  std::string key_;
  const DictionaryRow* row_;
};

RowReader NpcRow(int32_t id) {
  return {"NpcConfig", std::to_string(id), MyReadCSV::FindInDictionary(GameManager::config().npcList, id)};
}
RowReader NpcRow(const StatusInfo& unit) { return {"NpcConfig", std::to_string(unit.ID), unit.m_currentNpcList}; }

// The master's record of a summon, or null for a unit without master.
const StatusInfo* Summoner(const StatusInfo& unit) { return unit.master ? unit.master_Status.get() : nullptr; }

// The level multipliers of one level of one kind (thousandths).
struct LevelScale {
  float Damage;
  float Atk;
  float Def;
  float Hp;
};

// "layer" units of modes "fast" and "tutorial" read FastMode ("Difficulty_Level" or 0, "_", the level);
// every other unit reads the Level row of the level, in the columns named by its kind.
LevelScale ReadLevelScale(std::string_view kind, int32_t level) {
  const GameManager& config = GameManager::config();
  const std::string mode = engine::PlayerPrefs::GetString("mode");
  if (kind == "layer" && (mode == "fast" || mode == "tutorial")) {
    const int32_t difficulty = mode == "fast" ? engine::PlayerPrefs::GetInt("Difficulty_Level") : 0;
    std::string key = std::to_string(difficulty) + "_" + std::to_string(level);
    const DictionaryRow* row = MyReadCSV::FindInDictionary(config.fastModeList, key);
    const RowReader reader("FastMode", std::move(key), row);
    return {reader.Number("Damage"), reader.Number("Atk"), reader.Number("Def"), reader.Number("Hp")};
  }
  const RowReader reader("Level", std::to_string(level), MyReadCSV::FindInDictionary(config.levelList, level));
  const std::string prefix(kind);
  return {reader.Number(prefix + "Damage"), reader.Number(prefix + "Atk"), reader.Number(prefix + "Def"),
          reader.Number(prefix + "Hp")};
}

// The number cells of a unit's row (thousandths); "maxHP", "atk" and "def" are integers.
constexpr std::array<std::string_view, 16> kNumberColumns = {
    "modelSize", "sliderHeight", "sliderSize", "skillHeight", "healthRegeneration_Percent", "hit", "eva", "cri",
    "criDamage", "parry", "damage", "size", "range", "moveSpeed", "atkSpeed", "skillSpeed"};
constexpr std::array<std::string_view, 10> kSkillColumns = {"attackSkill", "skill1", "skill2", "skill3", "skill4",
                                                             "skill5",      "skill6", "skill7", "skill8", "skill9"};

// Reads, without keeping anything, every row and cell the construction of unit `id` will read: its NpcConfig
// row, its master's cells, and the row of its level.
void CheckUnitData(int32_t id, std::string_view levelType, int32_t level, GameObject* summoner) {
  const RowReader row = NpcRow(id);
  if (row.Text("model").empty()) throw UnitDataError("NpcConfig row \"" + std::to_string(id) +
                                                      "\" column \"model\": is empty (no model to show)");
  for (std::string_view column : kNumberColumns) row.Number(column);
  row.Int64("maxHP");
  row.Int("atk");
  row.Int("def");
  row.OptionalInt("repel");
  row.OptionalInt("corpse");
  for (std::string_view column : kSkillColumns) row.OptionalInt(column);
  if (summoner) {
    const StatusInfo* master = summoner->GetComponent<StatusInfo>();
    if (!master)
      throw UnitDataError("NpcConfig row \"" + std::to_string(id) + "\": the master \"" + summoner->name() +
                          "\" carries no unit record");
    const RowReader masterRow = NpcRow(*master);
    masterRow.Int64("maxHP");
    masterRow.Number("damage");
  }
  ReadLevelScale(levelType, level);
}

// ------------------------------------------------------------------------------------------- pools

GameObjectPoolManager* Pools() { return GameObjectPoolManager::poolManager.get(); }

void ReturnToPool(std::string_view pool, GameObject* obj) {
  if (GameObjectPoolManager* pools = Pools(); pools && obj) pools->RemoveGameObject(std::string(pool), obj);
}

// Takes an object of the pool named `path` (made from the template at that path on first use) as a child
// of `parent`.
GameObject* TakeChild(const std::string& path, const engine::Prefab* prefab, GameObject& parent) {
  GameObjectPoolManager* pools = Pools();
  if (!pools) return nullptr;
  pools->CreatGameObjectPool(path, prefab, GameObjectPoolManager::kDefaultCapacity);
  return pools->GetGameObject(path, &parent);
}

GameObject* TakeModel(StatusInfo& unit, const std::string& path, float scale) {
  GameObject* model = TakeChild(path, UnitModelPrefab(path), *unit.gameObject());
  if (model) model->transform()->set_localScale(Uniform(scale));
  return model;
}

void ReturnModel(StatusInfo& unit) {
  ReturnToPool(unit.modelName, unit.model.get());
  unit.model = nullptr;
}

void ReturnShield(StatusInfo& unit) {
  // Back to the pools the effects came from: the second effect exists only with the fire look.
  const bool fireLook = static_cast<bool>(unit.shieldVFX_1);
  ReturnToPool(fireLook ? kFireShieldPath : kShieldPath, unit.shieldVFX.get());
  ReturnToPool(kFireShieldPath_1, unit.shieldVFX_1.get());
  unit.shieldVFX = nullptr;
  unit.shieldVFX_1 = nullptr;
}

// A record built again while it still holds objects of its last build gives them back first, so that no model,
// bar or shield effect of that build stays in the world without an owner.
void ReleaseLeftovers(StatusInfo& unit) {
  if (unit.model) ReturnModel(unit);
  if (unit.slider) {
    ReturnToPool(kSliderPool, unit.slider.get());
    unit.slider = nullptr;
    unit.slider_HP = nullptr;
    unit.slider_ES = nullptr;
  }
  if (unit.shieldVFX || unit.shieldVFX_1) ReturnShield(unit);
}

// ------------------------------------------------------------------------------------------- animation

// anim becomes `controller` at speed 1, and the animation lengths are read again for it.
void BindAnim(StatusInfo& unit, engine::Animator* controller) {
  unit.anim = controller;
  unit.currentAnimTimeList = nullptr;
  if (!controller) return;
  controller->speed = 1;
  unit.currentAnimTimeList = MyReadCSV::FindInDictionary(GameManager::config().animList, controller->controllerName);
}

// After a model change: the new model's controller, in the record, the attack and the movement component.
void RebindModelAnim(StatusInfo& unit) {
  GameObject* model = unit.model.get();
  BindAnim(unit, model ? model->GetComponentInChildren<engine::Animator>() : nullptr);
  if (AttackControl* attack = unit.attack.get()) attack->AnimRebound();
  if (MoveControl* move = unit.move.get()) {
    move->AnimRebound();
    move->RunAgain();
  }
}

// The look of a form model: bar and effect heights and the model's scale; unknown paths keep the heights.
struct FormLook {
  std::string_view path;
  float sliderHeight;
  float skillHeight;
  float scale;
};
constexpr FormLook kFormLooks[] = {
    {"Models/Player/TreeMan", 1.4f, 1.2f, 1.2f}, {"Models/DemonCome", 1.4f, 1.2f, 0.7f},
    {"Models/Bear", 1.0f, 1.0f, 0.8f},           {"Models/DragonForm", 1.4f, 1.4f, 0.3f},
    {"Models/Monster/Werewolf_Grey", 1.05f, 1.2f, 1.0f},
};

// ------------------------------------------------------------------------------------------- sides

std::vector<engine::Ref<GameObject>>* SideList(std::string_view tag) {
  GameManager& config = GameManager::config();
  if (tag == "enemy") return &config.enemyList;
  if (tag == "friend") return &config.friendList;
  return nullptr;
}
std::vector<engine::Ref<GameObject>>* SkeletonList(std::string_view tag) {
  GameManager& config = GameManager::config();
  if (tag == "enemy") return &config.enemySkeletonsList;
  if (tag == "friend") return &config.friendSkeletonsList;
  return nullptr;
}

engine::Color SideColour(std::string_view tag) {
  if (tag == "enemy") return {181 / 255.0f, 0, 0, 1};
  if (tag == "friend") return {0, 1, 90 / 255.0f, 1};
  return {243 / 255.0f, 197 / 255.0f, 40 / 255.0f, 1};
}

// The size factor of a health (and shield) ratio r.
float SizeFactor(float r) { return engine::mathf::Clamp(1 + 0.2f * (r - 1), 0.1f, 5.0f); }

// A reference of 0 or less has no ratio: the health term counts as 1 (the base size), the shield term as 0.
float Ratio(int64_t value, int64_t reference, float without) {
  return reference > 0 ? F(value) / F(reference) : without;
}

}  // namespace

// ------------------------------------------------------------------------------------------- construction

void StatusInfo::NpcInitialized(int32_t id, std::string_view unitTag, std::string_view newLevelType, int32_t level,
                                engine::GameObject* summoner) {
  try {
    CheckUnitData(id, newLevelType, level, summoner);
  } catch (const UnitDataError& error) {
    engine::Debug::LogError(std::string(error.what()) + "; unit " + std::to_string(id) + " is not built");
    ReleaseLeftovers(*this);
    if (GameObjectPoolManager::FindPool(std::string(kNpcPool)))
      ReturnToPool(kNpcPool, gameObject());
    else
      gameObject()->SetActive(false);
    return;
  }
  ReleaseLeftovers(*this);
  GameManager& config = GameManager::config();

  // 1-2.
  ID = id;
  m_currentNpcList = MyReadCSV::FindInDictionary(config.npcList, id);
  const RowReader row = NpcRow(*this);
  gameObject()->set_tag(std::string(unitTag));

  // 3.
  modelName = modelName_Base = row.Text("model");
  modelName_Form.clear();
  model = TakeModel(*this, modelName, row.Number("modelSize") / 1000);

  // 4-5.
  shieldVFX = nullptr;
  shieldVFX_1 = nullptr;
  auto* agent = GetComponent<engine::NavMeshAgent>();
  if (agent) agent->set_enabled(true);
  if (auto* side = SideList(unitTag)) side->emplace_back(gameObject());

  // 6.
  NPCtype = row.Text("type");
  ShowUnitKind(*gameObject(), NPCtype, row.Text("icon"));
  if (NPCtype == "skeletons")
    if (auto* skeletons = SkeletonList(unitTag)) skeletons->emplace_back(gameObject());

  // 7.
  nav = agent;
  master = summoner;
  master_Status = summoner ? summoner->GetComponent<StatusInfo>() : nullptr;  // nothing of an old master stays

  // 8-10.
  propertyInitialized(newLevelType, level);
  BossConfig();
  skillReady = false;
  satelliteRange = 0;
  atkTimer = 0;
  maxAtkTime = 1;
  transform()->set_localScale(Uniform(size));

  // 11.
  if (GameObjectPoolManager* pools = Pools())
    slider = pools->GetGameObject(std::string(kSliderPool), pools->HP_Parent.get());
  sliderHeight = row.Number("sliderHeight") / 1000;
  sliderSize = row.Number("sliderSize") / 1000;
  if (GameObject* bar = slider.get()) {
    bar->transform()->set_localScale(Uniform(sliderSize));
    slider_ES = bar->GetComponent<WorldSlider>();
    if (bar->transform()->childCount() > 0)
      slider_HP = bar->transform()->GetChild(0)->gameObject()->GetComponent<WorldSlider>();
  }
  GetSlider();
  GetSliderColour(unitTag);
  SliderMove();  // over the unit at once, not at the pool's holder until the next frame

  // 12.
  BindAnim(*this, gameObject()->GetComponentInChildren<engine::Animator>());
  attack = GetComponent<AttackControl>();
  if (AttackControl* attackPart = attack.get()) attackPart->NewLife();
  move = GetComponent<MoveControl>();
  if (MoveControl* movePart = move.get()) movePart->AnimRebound();
  buff = GetComponent<BuffConfig>();

  // 13-14.
  talentList = {};
  PetGroupNameList = {};
  PetGroupList = {};
  skillsList = GetSkillsList();
  GetSkillsConfigList();
  ChangeSize();
}

void StatusInfo::propertyInitialized(std::string_view newLevelType, int32_t level) {
  const RowReader row = NpcRow(*this);
  const std::string mode = engine::PlayerPrefs::GetString("mode");

  // 1. Timers and state.
  m_Fighting = CompareTag("friend") || (mode != "normal" && mode != "challenge");
  NPCtype_special.clear();
  currentLevel = 0;
  lifeTimer = 999;
  repel = row.OptionalInt("repel");
  repelDistance = 0;
  repelTimer = 0;
  healthTimer = 1;

  // 2-3. Health and energy shield.
  maxHP_Base_ChangeSize = maxHP_Base = Trunc64(F(row.Int64("maxHP")) * GameManager::config().pvp_HP_Mul);
  if (const StatusInfo* summoner = Summoner(*this)) maxHP_Base = maxHP_Base * NpcRow(*summoner).Int64("maxHP") / 1000;
  maxHP = HP = maxES_Base = maxES = maxHP_Base;
  ES = 0;
  hpShield = 0;
  healthRegeneration = 0;
  maxHP_Add = 0;
  maxHP_Mul = 1;
  maxES_Add = 0;
  maxES_Mul = 1;
  ES_Derate = 0.5f;
  consumeES_Add = 0;
  healthRegeneration_Percent = row.Number("healthRegeneration_Percent") / 1000;
  healthRegeneration_ES = 0;
  healthRegeneration_ES_Percent = 0;
  burstShield_Damage = 0;

  // 4-5. Attack, defence and hit.
  atk_Base = atk = row.Int("atk");
  def_Base = def = row.Int("def");
  atk_Add = 0;
  atk_Mul = 1;
  def_Add = 0;
  def_Mul = 1;
  hit = row.Number("hit") / 1000;
  eva = row.Number("eva") / 1000;
  cri = row.Number("cri") / 1000;
  criDamage = row.Number("criDamage") / 1000;
  parry = row.Number("parry") / 1000;
  criParry = 0;
  parryDerate = 0.5f;

  // 6. Damage dealt and taken.
  damage_Base_Summon = row.Number("damage") / 1000;
  if (const StatusInfo* summoner = Summoner(*this))
    damage_Base_Summon = damage_Base_Summon * NpcRow(*summoner).Number("damage") / 1000;
  damage_Mul = damage_Base_Summon;
  damage = 1;
  damage_Add = 0;
  damage_Mul_spellTotem = 1;
  for (float* family : {&bulletDamage, &ballisticDamage, &skillDamage, &triggerDamage, &passiveDamage,
                        &normalAttackDamage, &physicalDamage, &spellDamage, &fireDamage, &frostDamage,
                        &lightningDamage, &chaosDamage, &areaDamage, &derate, &physicalDamageDerate,
                        &spellDamageDerate, &frostDamageDerate})
    *family = 1;
  for (float* add : {&bulletDamage_Add, &ballisticDamage_Add, &skillDamage_Add, &triggerDamage_Add,
                     &passiveDamage_Add, &normalAttackDamage_Add, &physicalDamage_Add, &spellDamage_Add,
                     &fireDamage_Add, &frostDamage_Add, &lightningDamage_Add, &chaosDamage_Add, &areaDamage_Add,
                     &derate_Add, &physicalDamageDerate_Add, &spellDamageDerate_Add, &frostDamageDerate_Add})
    *add = 0;
  for (float* mul : {&bulletDamage_Mul, &ballisticDamage_Mul, &skillDamage_Mul, &triggerDamage_Mul,
                     &passiveDamage_Mul, &normalAttackDamage_Mul, &physicalDamage_Mul, &spellDamage_Mul,
                     &fireDamage_Mul, &frostDamage_Mul, &lightningDamage_Mul, &chaosDamage_Mul, &areaDamage_Mul,
                     &derate_Mul, &physicalDamageDerate_Mul, &spellDamageDerate_Mul, &frostDamageDerate_Mul})
    *mul = 1;
  for (float* zero : {&AD_FireDamage, &AD_FrostDamage, &AD_LightningDamage, &fireDamage_FrostDamage,
                      &fireDamage_LightningDamage, &frostDamage_FireDamage, &frostDamage_LightningDamage,
                      &lightningDamage_FireDamage, &lightningDamage_FrostDamage, &AD_ShadowDamage,
                      &chaosKizuna_Damage, &normalAttackDamage_Curse_Add, &gambler, &area_Add})
    *zero = 0;
  area_derate_Mul = 1;
  fate = 2;
  area_Mul = 1;

  // 7. Size, range and speed.
  size_Base = size = row.Number("size") / 1000;
  size_ES = 0;
  resurrectionNum = 0;
  resurrection_InvincibleTime = 0;
  resurrection_InvincibleTimer = 0;
  range_Base = row.Number("range") / 1000;
  range = range_Base * size;
  moveSpeed_Base = moveSpeed = row.Number("moveSpeed") / 1000;
  if (auto* agent = dynamic_cast<engine::NavMeshAgent*>(nav.get())) agent->speed = moveSpeed;
  atkSpeed_Base = atkSpeed = row.Number("atkSpeed") / 1000;
  skillSpeed_Base = skillSpeed = row.Number("skillSpeed") / 1000;
  atkSpeed_Add = 0;
  skillSpeed_Add = 0;
  speedAll_Mul = 1;

  // 8. Special effects, projectile and cast modifiers, casting state.
  for (float* zero : {&loneWolf_Damage_Add, &injured_atk, &improvedShield_atk, &cursedPower_atk, &cursedPower_skill,
                      &duration_Add, &healAdd_Add, &coolDown, &coolDown_Add, &triggerCooling, &timeShield, &leech,
                      &fireBomb_Num, &fireBomb_Damage_Add, &thorns_Mul, &attack_Splash, &attackSkill_Splash,
                      &overhead_bulletNum_Mul_Add, &catapultDamage_Add, &catapult_Null, &explode_NoDestroy,
                      &area_Bullet, &doubleHitDamage_Add, &bullet_Combo_Damage_Add, &triggerCastingMinTimer,
                      &mysteryBoxes, &mysteryBoxesCounter})
    *zero = 0;
  for (int32_t* zero : {&curseAura, &frostBuffLayer, &fireShield, &ES_Overflow, &doubleHit, &fireBombID,
                        &frostKizunaID, &frostKizuna_All, &bulletNum_Add, &pierceNum_Add, &catapult_Bool,
                        &catapultNum_Add, &fission_Bool, &fissionBulletNum_Add, &continuous_Bool, &volley_Bool,
                        &volley_Sing_Bool, &trace_Bool, &trace_Sing_Bool, &boomerang_Bool, &continuousDamage_Bool,
                        &overhead_Bool, &overhead_Sing_Bool, &satellite_Bool, &satellite_Sing_Bool,
                        &satellite_SkillSpeed, &satellite_AttackSpeed, &explode_Bool, &goldMax, &shareKizuna,
                        &shareBuff, &druidKizuna, &warriorKizuna_ES, &replace_Attack_ID, &silence, &cycleCasting,
                        &cycleCastingNumber, &simultaneousCasting, &combatKizuna_Bool, &bullet_Combo})
    *zero = 0;
  for (float* one : {&duration_Mul, &buffLayer, &healAdd, &healAdd_Mul, &hpToShield, &bulletSpeed_Mul,
                     &offsetAngle_Mul, &fissionDamage_Mul, &warriorKizuna_Mul, &enhanceAttack, &m_enhanceAttack,
                     &enhanceSkill, &m_enhanceSkill, &cycleCasting_DamageMul})
    *one = 1;
  ES_OverflowDamage = 0.5f;
  ES_OverflowDamage_Damage = 0;
  fireBomb_Num_Max = 5;
  thorns_Max = 0.05f;
  catapultSelf_Bool = 1;
  catapultDamage_Add_Max = 999;
  fissionPriority_Bool = 1;
  refreshOwnCard = 1;
  doubleHitDamage_Add_Max = 999;
  fireBullet = {};
  traceBattlecry_Damage = {};
  areaBattlecry_Damage = {};
  areaBattlecry_Area = {};

  // 9.
  SetLevelAdd(newLevelType, level);

  // 10. Corpses, pets, golems, summons and the lists that come with them.
  corpse = static_cast<float>(row.OptionalInt("corpse"));
  for (float* zero : {&petCorpse, &pet_MaxHP_Add, &pet_atk_Add, &pet_damage_Add, &pet_derate_Add, &pet_lifeTime_Add,
                      &pet_skillDamage_Add, &skeletonsCorpse_Add, &pet_detonateDamage, &detonateDamage,
                      &merge_atk_Add, &merge_maxHP_Add, &golem_Buff_Add, &m_golem_Buff_Add, &golem_Property_Add,
                      &m_golem_Property_Add, &golemBuff_atk, &m_golemBuff_atk})
    *zero = 0;
  for (int32_t* zero : {&petNum_Add, &skeletonsMage, &pet_masterShield, &masterShield, &golem_Property_ID,
                        &golemBuff_Self})
    *zero = 0;
  for (float* one : {&petMaxNum_Mul, &pet_MaxHP_Mul, &pet_atk_Mul, &pet_area_derate_Mul, &m_golem_Buff}) *one = 1;
  detonating_Bool = false;
  golemList = {};
  master_golemList = {};
  master_PetList = {};
  petSkillList = {};
  triggerElfList = {};
  cannibalList = {};
  skillVFXNameList = {};
  skillVFXList = {};
  skillVFXList_Area = {};
  activeSkillBuffList = {};
  normalAttackBuffList = {};
  cycleCastingList = {};

  // 11.
  skillHeight = row.Number("skillHeight") / 1000;
}

void StatusInfo::SetLevelAdd(std::string_view newLevelType, int32_t level) {
  // Everything is read first: a data error leaves the unit as it was.
  const RowReader row = NpcRow(*this);
  const float oldDamage = currentLevel > 0 ? ReadLevelScale(newLevelType, currentLevel).Damage : 0;
  const LevelScale scale = ReadLevelScale(newLevelType, level);
  const int32_t rowAtk = row.Int("atk");
  const int32_t rowDef = row.Int("def");
  const int64_t rowMaxHP = row.Int64("maxHP");
  const StatusInfo* summoner = Summoner(*this);
  const int64_t masterMaxHP = summoner ? NpcRow(*summoner).Int64("maxHP") : 0;

  levelType = std::string(newLevelType);
  if (currentLevel > 0) damage_Mul = damage_Mul / (oldDamage / 1000);
  atk_Base = rowAtk;
  def_Base = rowDef;
  maxHP_Base_ChangeSize = maxHP_Base = Trunc64(F(rowMaxHP) * GameManager::config().pvp_HP_Mul);
  if (summoner) maxHP_Base = maxHP_Base * masterMaxHP / 1000;
  currentLevel = level;

  atk_Base = TruncInt(static_cast<float>(atk_Base) * scale.Atk / 1000);
  def_Base = TruncInt(static_cast<float>(def_Base) * scale.Def / 1000);
  maxHP_Base = Trunc64(F(maxHP_Base) * scale.Hp / 1000);
  maxES_Base = maxHP_Base;
  maxHP_Base_ChangeSize = Trunc64(F(maxHP_Base_ChangeSize) * scale.Hp / 1000);
  damage_Mul = damage_Mul * scale.Damage / 1000;

  atk = std::max(0, TruncInt((1 + atk_Add) * atk_Mul * static_cast<float>(atk_Base)));
  def = TruncInt((1 + def_Add) * def_Mul * static_cast<float>(def_Base));
  maxHP = HP = Trunc64((1 + maxHP_Add) * maxHP_Mul * F(maxHP_Base));
  maxES = Trunc64((1 + maxES_Add) * maxES_Mul * F(maxES_Base));
  damage = (1 + damage_Add) * damage_Mul;
}

void StatusInfo::BossConfig() {
  const GameManager& config = GameManager::config();
  if (CompareTag("enemy")) {
    const float weaken = config.boss_weaken_Mul;
    atk_Base = TruncInt(static_cast<float>(atk_Base) * weaken);
    def_Base = TruncInt(static_cast<float>(def_Base) * weaken);
    maxHP_Base = Trunc64(F(maxHP_Base) * weaken);
    maxES_Base = Trunc64(F(maxES_Base) * weaken);
  }
  maxHP = HP = maxES_Base = maxES = maxHP_Base;
  atk = TruncInt((1 + atk_Add) * atk_Mul * static_cast<float>(atk_Base));
  def = TruncInt((1 + def_Add) * def_Mul * static_cast<float>(def_Base));
  derate_Mul = derate_Mul * config.pvp_derate_Mul;
  derate = (1 + derate_Add) * derate_Mul;
}

// ------------------------------------------------------------------------------------------- size

void StatusInfo::ChangeSize() {
  float r = Ratio(maxHP, maxHP_Base_ChangeSize, 1);
  if (size_ES > 0) r = r + Ratio(ES, maxES_Base, 0);
  size = size_Base * SizeFactor(r);
  transform()->set_localScale(Uniform(size));
  range = range_Base * size;
  skillRangeList = GetRangeList();
  for (const auto& effect : skillVFXList)
    if (GameObject* obj = effect.get()) obj->transform()->set_localScale(Uniform(size));
  RescaleAreaVFX();
}

void StatusInfo::BaseSize() { size = size_Base * SizeFactor(Ratio(maxHP, maxHP_Base_ChangeSize, 1)); }

void StatusInfo::RescaleAreaVFX() {
  const float areaScale = (1 + area_Add) * area_Mul * size;
  for (const auto& effect : skillVFXList_Area)
    if (GameObject* obj = effect.get()) obj->transform()->set_localScale(Uniform(areaScale));
}

// ------------------------------------------------------------------------------------------- derived stats

namespace {

// A speed never drops below half of its base.
float FlooredSpeed(float speed, float base) { return std::max(speed, base * 0.5f); }

}  // namespace

void StatusInfo::RecomputeAtk() {
  atk = std::max(0, TruncInt(atk_Mul * ((1 + atk_Add) * static_cast<float>(atk_Base))));
}

void StatusInfo::RecomputeDef() { def = TruncInt(def_Mul * ((1 + def_Add) * static_cast<float>(def_Base))); }

void StatusInfo::RecomputeAtkSpeed() {
  atkSpeed = FlooredSpeed(atkSpeed_Base * (1 + atkSpeed_Add) * speedAll_Mul, atkSpeed_Base);
}

void StatusInfo::RecomputeSkillSpeed() {
  skillSpeed = FlooredSpeed(skillSpeed_Base * (1 + skillSpeed_Add) * speedAll_Mul, skillSpeed_Base);
}

void StatusInfo::RecomputeMoveSpeed() { moveSpeed = FlooredSpeed(moveSpeed_Base * speedAll_Mul, moveSpeed_Base); }

// ------------------------------------------------------------------------------------------- model forms

void StatusInfo::GetModel() {
  if (CompareTag("death")) return;
  if (!modelName_Form.empty()) {
    if (modelName_Form == modelName) return;
    ReturnModel(*this);
    modelName = modelName_Form;
    float scale = 1;
    for (const FormLook& form : kFormLooks) {
      if (form.path != modelName) continue;
      sliderHeight = form.sliderHeight;
      skillHeight = form.skillHeight;
      scale = form.scale;
    }
    model = TakeModel(*this, modelName, scale);
    RebindModelAnim(*this);
    return;
  }
  if (modelName == modelName_Base) return;
  const RowReader row = NpcRow(*this);
  ReturnModel(*this);
  modelName = modelName_Base;
  model = TakeModel(*this, modelName, row.Number("modelSize") / 1000);
  sliderHeight = row.Number("sliderHeight") / 1000;
  skillHeight = row.Number("skillHeight") / 1000;
  RebindModelAnim(*this);
}

// ------------------------------------------------------------------------------------------- bar

void StatusInfo::GetSlider() {
  if (!slider) return;
  if (WorldSlider* shield = slider_ES.get()) shield->set_value(F(ES) / F(maxES));
  if (WorldSlider* health = slider_HP.get()) health->set_value(F(HP) / F(std::max(maxHP_Base, maxHP)));
}

void StatusInfo::GetSliderColour(std::string_view unitTag) {
  GameObject* bar = slider.get();
  if (!bar || bar->transform()->childCount() < 2) return;
  if (auto* image = bar->transform()->GetChild(1)->gameObject()->GetComponent<engine::WorldVisual>())
    image->color = SideColour(unitTag);
}

// The bar is drawn in the world: it stands over the unit rather than at the unit's point on the screen.
void StatusInfo::SliderMove() {
  GameObject* bar = slider.get();
  if (!bar || !bar->activeInHierarchy()) return;
  bar->transform()->set_position(transform()->position() + Vector3::up() * (2.1f * size * sliderHeight));
}

engine::Routine StatusInfo::RemoveSlider(float time) {
  co_await engine::WaitForSeconds(time);
  ReturnToPool(kSliderPool, slider.get());
  slider = nullptr;  // the pool may hand the bar to another unit now
  slider_HP = nullptr;
  slider_ES = nullptr;
  if (BuffConfig* buffs = buff.get()) buffs->RemoveBuffList();
  DropCorpse();
}

// ------------------------------------------------------------------------------------------- effects

void StatusInfo::SkillVFX_Move() {
  const Vector3 place = transform()->position() + Vector3::up() * 0.1f;
  for (auto effect = skillVFXList.rbegin(); effect != skillVFXList.rend(); ++effect)
    if (GameObject* obj = effect->get()) obj->transform()->set_position(place);
}

void StatusInfo::ShieldVFX() {
  const bool dead = CompareTag("death");
  // A dead unit takes no new shield effect (it would only be returned again in the same frame).
  if (ES > 0 && !shieldVFX && !dead) {
    const bool fireLook = fireShield > 0;
    const std::string path(fireLook ? kFireShieldPath : kShieldPath);
    const Vector3 position = transform()->position();
    if (GameObject* effect = TakeChild(path, engine::Prefabs::Find(path), *gameObject())) {
      effect->transform()->set_localScale(Uniform(size_Base));
      effect->transform()->set_position(position + Vector3::up() * (size * skillHeight));
      shieldVFX = effect;
    }
    if (fireLook) {
      const std::string path_1(kFireShieldPath_1);
      if (GameObject* effect = TakeChild(path_1, engine::Prefabs::Find(path_1), *gameObject())) {
        effect->transform()->set_localScale(Uniform((1 + area_Add) * area_Mul * size_Base));
        effect->transform()->set_position(position + Vector3::up() * (0.5f * size * skillHeight));
        shieldVFX_1 = effect;
      }
    }
  }
  if (shieldVFX && (ES <= 0 || dead)) ReturnShield(*this);
}

void StatusInfo::CDTimer() {
  const float dt = engine::Time::deltaTime();
  for (float& cooldown : currentCDList)
    if (cooldown > 0 && cooldown < 999) cooldown -= dt;
}

// ------------------------------------------------------------------------------------------- frame

void StatusInfo::Awake() {
  satelliteBulletList = {};
  satelliteSingSkillList = {};
  const GameManager& config = GameManager::config();
  evaText = MyReadCSV::FindInList(config.languageList, 102, config.language);
  parryText = MyReadCSV::FindInList(config.languageList, 103, config.language);
  criText = MyReadCSV::FindInList(config.languageList, 101, config.language);
  criparryText.clear();  // no Language row holds it, and nothing shows it
}

void StatusInfo::Update() {
  SliderMove();
  SkillVFX_Move();
  ShieldVFX();
  if (!GameManager::config().startFighting) return;
  const float dt = engine::Time::deltaTime();

  if (hpToShield < 1) {
    ChangeES(-Trunc64((1 - hpToShield) * F(HP)), false);  // a negative change is a gain
    HP = Trunc64(hpToShield * F(HP));
    if (size_ES > 0) ChangeSize();
    GetSlider();
    hpToShield = 1;
  }
  if (GameObject* summoner = master.get(); summoner && summoner->CompareTag("death")) master = nullptr;

  if (!CompareTag("death") && lifeTimer < 999) {
    lifeTimer -= dt;
    if (lifeTimer <= 0 && resurrection_InvincibleTimer <= 0) Death(true);
  }
  if (!CompareTag("death") && resurrection_InvincibleTimer > 0) {
    resurrection_InvincibleTimer -= dt;
    if (resurrection_InvincibleTimer <= 0) GetSliderColour(tag());
  }

  const float cooling = 1 + triggerCooling;
  if (fireBombID > 0) {
    if (fireBomb_Damage_Add > 0) {
      if (fireBomb_Num < 1) fireBomb_Num += cooling * dt;
    } else if (fireBomb_Num < fireBomb_Num_Max) {
      fireBomb_Num += fireBomb_Num_Max * cooling * dt;
    }
  }
  const float boxes = 3 * cooling;
  if (mysteryBoxesCounter < boxes) mysteryBoxesCounter += boxes * dt;
  StatusInfoConfig::TriggerCastingUpdate(*this);
  if (repelTimer > 0) repelTimer -= dt;

  // Regeneration: the timer runs down in one frame and the tick comes in a frame that finds it at 0 or less.
  if (healthTimer > 0) {
    healthTimer -= dt;
  } else {
    const float health = healthRegeneration + healthRegeneration_Percent * F(maxHP_Base);
    if (health > 0) {
      Healing(Trunc64(health * healAdd));
      GetSlider();
    }
    const float shield = healthRegeneration_ES + healthRegeneration_ES_Percent * F(maxES_Base);
    if (shield > 0) ChangeES(-Trunc64(shield), false);
    healthTimer = 1 / cooling;
  }

  CDTimer();
  RefreshPetList();
  GetModel();
}

}  // namespace game
