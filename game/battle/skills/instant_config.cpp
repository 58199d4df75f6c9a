#include "game/battle/skills/instant_config.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/numbers.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/nav/nav_mesh_agent.h"
#include "game/battle/pools/game_object_pool_manager.h"
#include "game/battle/sides.h"
#include "game/battle/skills/bullet.h"
#include "game/battle/skills/bullet_config.h"
#include "game/battle/skills/instant_skill.h"
#include "game/battle/skills/summon_skill.h"
#include "game/battle/units/corpse.h"
#include "game/battle/units/damage_config.h"
#include "game/battle/units/move_control.h"
#include "game/battle/units/status_info.h"
#include "game/battle/units/unit_look.h"
#include "game/data/game_manager.h"

namespace game {

using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;
using ObjectList = InstantSkill::ObjectList;

namespace {

constexpr float kFlashSeconds = 3;  // a one-shot flash and a hit effect return to their pools after this
constexpr float kAreaSeconds = 4;   // the area effect on the aim point
constexpr float kBounceReach = 7;   // bounce targets and storm anchors lie within this of the point
constexpr float kBounceSeconds = 0.25f;
constexpr float kBeamLength = 1.4f;     // a beam segment reaches skillSize x A x this
constexpr float kSegmentStep = 0.75f;   // the next segment of a beam starts range x this further on
constexpr float kBeamScale = 0.3f;      // beam segments are thinner than the skill's size
constexpr float kTurnSpeed = 180;       // degrees per second of beams and channelling casters
constexpr float kStormSpeed = 6;        // units per second of a drifting storm
constexpr float kWhirlSpeed = 3600;     // degrees per second of a whirling model
constexpr float kNeverRunsDown = 999;   // a length from this on lasts until the caster dies
constexpr int32_t kSummonRowOffset = 4; // a summoning strike summons with the row of its id + 4

bool Dead(const GameObject* object) { return !object || object->CompareTag("death"); }
float HalfWidth(const GameObject& unit) { return unit.transform()->lossyScale().x * 0.5f; }
Vector3 Position(const GameObject& object) { return object.transform()->position(); }
GameObjectPoolManager* Pools() { return GameObjectPoolManager::poolManager.get(); }

// The record of `unit`, or null for an object without one.
StatusInfo* Record(GameObject& unit) { return unit.GetComponent<StatusInfo>(); }

int64_t Trunc(double value) { return engine::numbers::SaturatingToInt64(value); }

// A lasting kind that drifts or whirls around its flash.
bool AroundFlash(const InstantSkill& s) {
  return s.specialType == "storm" || s.specialType == "cyclone" || s.catapultSkill_Bool;
}

// Scales an effect to the skill: the caster's size without an area, else the area's diameter.
void VFX_Size(const InstantSkill& s, GameObject& effect) {
  const float scale = s.skillSize == 0 ? s.m_status->size : s.skillSize * s.AreaFactor();
  effect.transform()->set_localScale(Vector3::one() * scale);
}

// An effect of the skill as shown: scaled to it and in the colour of its damage type.
void ShowSkillEffect(const InstantSkill& s, GameObject& effect) {
  VFX_Size(s, effect);
  TintByDamageType(&effect, MyReadCSV::FindInList(s.m_currentSkillsList, "damageType"));
}

// Whether `unit` overlaps the box of half length `halfLength` and half width `halfWidth` along `forward` and
// `right` around `centre`, its half width widening both.
bool InBox(const GameObject& unit, Vector3 centre, Vector3 forward, Vector3 right, float halfLength,
           float halfWidth) {
  const Vector3 d = Position(unit) - centre;
  const float widen = HalfWidth(unit);
  return std::fabs(Vector3::Dot(d, right)) < halfWidth + widen &&
         std::fabs(Vector3::Dot(d, forward)) < halfLength + widen;
}

// The bounce bonus after `bounces` bounces (or at segment `bounces` of a beam), capped.
float BounceBonus(const StatusInfo& ms, int32_t bounces) {
  return std::min(ms.catapultDamage_Add * static_cast<float>(bounces), ms.catapultDamage_Add_Max);
}

// Walks `list` from the last entry to the first; a hit may take units out of it, so every index is checked.
template <class Visit>
void FromLast(const ObjectList& list, Visit visit) {
  for (std::size_t i = list.size(); i-- > 0;) {
    if (i >= list.size()) continue;
    if (GameObject* unit = list[i].get()) visit(*unit);
  }
}

// The angles of the strips of a sector, or of the beams of a sing, in order.
std::vector<float> FanAngles(const InstantSkill& s, bool evenShifted) {
  std::vector<float> angles;
  float a = InstantConfig::FirstFanAngle(s.skillAngle, s.bulletNum, evenShifted);
  const float step = InstantConfig::FanStep(s.skillAngle, s.bulletNum);
  for (int32_t i = 0; i < s.bulletNum; ++i, a += step) angles.push_back(a);
  return angles;
}

// The beams of a sing: one root per beam on the caster, and with bounces a chain of segments, each aimed at a
// bounce target found from the one before it.
void SingVFX(InstantSkill& s, GameObjectPoolManager& pools) {
  GameObject& caster = *s.spellCaster;
  const StatusInfo& ms = *s.m_status;
  s.singVFXList.clear();
  s.sing_TargetList.clear();
  int32_t beam = 0;
  for (float angle : FanAngles(s, false)) {
    ObjectList& segments = s.singVFXList.emplace_back();
    ObjectList& targets = s.sing_TargetList.emplace_back();
    GameObject* root = pools.GetGameObject(s.flashVFXName, Position(caster) + Vector3::up() * ms.size * ms.skillHeight,
                                           caster.transform()->rotation(), beam++ == 0);
    if (!root) return;
    s.flashVFX = root;
    Transform& rt = *root->transform();
    rt.Translate({0, 0, s.status->size * 0.7f});
    ShowSkillEffect(s, *root);
    rt.set_localScale(rt.localScale() * kBeamScale);
    rt.SetParent(caster.transform(), true);
    rt.Rotate({0, angle, 0});
    segments.emplace_back(root);
    targets.emplace_back();
    s.catapultTarget = s.target;
    if (s.catapult < 1) continue;
    for (int32_t j = 0; j < s.catapultNum; ++j) {
      GameObject* previous = segments[static_cast<std::size_t>(j)].get();
      if (!previous) break;
      const Transform& pt = *previous->transform();
      const Vector3 p = pt.position() + pt.forward() * s.range * kSegmentStep;
      s.targetPosition = p;
      InstantConfig::CatapultTarget(s);
      if (s.catapultTarget.get() == &caster) s.catapultTarget.reset();
      Quaternion rotation = pt.rotation();
      if (GameObject* next = s.catapultTarget.get())
        rotation = Quaternion::LookRotation(Position(*next) + Vector3::up() * ms.size * ms.skillHeight - p);
      GameObject* segment = pools.GetGameObject(s.flashVFXName, p, rotation, false);
      if (!segment) break;
      s.flashVFX = segment;
      ShowSkillEffect(s, *segment);
      segment->transform()->set_localScale(segment->transform()->localScale() * kBeamScale);
      segment->transform()->SetParent(previous->transform(), true);
      segments.emplace_back(segment);
      targets.push_back(s.catapultTarget);
    }
  }
}

// The strips of a sector: each a flash from the caster turned to its angle, returning itself after 3 s.
void SectorVFX(InstantSkill& s, GameObjectPoolManager& pools) {
  GameObject& caster = *s.spellCaster;
  bool first = true;
  for (float angle : FanAngles(s, true)) {
    GameObject* strip = pools.GetSuicideGameObject(s.flashVFXName, Position(caster), caster.transform()->rotation(),
                                                   kFlashSeconds, first);
    first = false;
    if (!strip) continue;
    strip->transform()->Translate({0, 0, s.status->size * 0.7f});
    ShowSkillEffect(s, *strip);
    strip->transform()->Rotate({0, angle, 0});
  }
  s.flashVFX.reset();
}

}  // namespace

// ------------------------------------------------------------------------------------------- fans

float InstantConfig::FanStep(float skillAngle, int32_t n) {
  const float span = skillAngle * static_cast<float>(n);
  const float k = span > 360 ? 360 / span : 1;
  return k * skillAngle;
}

float InstantConfig::FirstFanAngle(float skillAngle, int32_t n, bool evenShifted) {
  const float step = FanStep(skillAngle, n);
  float first = (step - step * static_cast<float>(n)) / 2;
  if (evenShifted && n % 2 == 0) first -= step / 2;
  return first;
}

// ------------------------------------------------------------------------------------------- release

void InstantConfig::ReleaseSkill(InstantSkill& s, int32_t nextSkillNum, std::string_view castingMode) {
  const StatusInfo& ms = *s.m_status;
  s.cri = ms.cri >= engine::Random::value();
  s.damageMulList = DamageConfig::SkillDamageMul(ms, s.m_currentSkillsList, castingMode, s.cri);
  SkillVFX(s);
  GetDamage(s, nextSkillNum, castingMode);

  // The body the skill was cast on is used up.
  GameObject* body = s.target.get();
  if (body && s.targetType == "corpse" && body->CompareTag("corpse")) {
    Corpse::UseUp(*body);
    s.target.reset();
  }
}

void InstantConfig::SkillVFX(InstantSkill& s) {
  GameObjectPoolManager* pools = Pools();
  if (!pools) return;
  GameObject& caster = *s.spellCaster;
  const StatusInfo& own = *s.status;
  const Quaternion rotation = caster.transform()->rotation();

  if (!s.flashVFXName.empty() && !s.flashVFX) {
    if (s.specialType == "cyclone") {
      GameObject* flash = pools->GetGameObject(
          s.flashVFXName, Position(caster) + Vector3::up() * own.size * own.sliderHeight, rotation);
      s.flashVFX = flash;
      if (flash) {
        ShowSkillEffect(s, *flash);
        if (!s.catapultSkill_Bool) {
          // The whirl: the flash rides on the caster and the model swings out in front of it.
          flash->transform()->SetParent(caster.transform(), true);
          if (GameObject* model = own.model.get()) {
            Transform& mt = *model->transform();
            mt.set_position(mt.position() + mt.forward() * own.size * 0.3f);
          }
        }
      }
    } else if (s.specialType == "storm") {
      GameObject* flash = pools->GetGameObject(s.flashVFXName, Position(caster), rotation);
      s.flashVFX = flash;
      if (flash) ShowSkillEffect(s, *flash);
    } else if (s.specialType == "sing") {
      SingVFX(s, *pools);
    } else if (s.specialType == "sector") {
      SectorVFX(s, *pools);
    } else {
      if (GameObject* flash = pools->GetSuicideGameObject(s.flashVFXName, Position(caster) + Vector3::up() * own.size,
                                                          rotation, kFlashSeconds))
        ShowSkillEffect(s, *flash);
      s.flashVFX.reset();
    }
  }

  if (!s.skillVFXName.empty())
    if (GameObject* area = pools->GetSuicideGameObject(s.skillVFXName, s.targetPosition + Vector3::up() * 0.2f,
                                                       rotation, kAreaSeconds))
      ShowSkillEffect(s, *area);
}

// ------------------------------------------------------------------------------------------- hits

void InstantConfig::GetDamage(InstantSkill& s, int32_t nextSkillNum, std::string_view castingMode) {
  StatusInfo& ms = *s.m_status;

  // Detonation of the caster's fire bullets; an explosion may end other bullets, so every index is checked.
  if (s.specialType == "Pyroblast") {
    const float factor = engine::numbers::ParseFloat(s.specialType2) * 0.001f;
    FromLast(ms.fireBullet, [&](GameObject& object) {
      if (Bullet* bullet = object.GetComponent<Bullet>())
        BulletConfig::Explode(*bullet, factor, nextSkillNum, s.cri, "active");
    });
    return;
  }

  // Without a size the skill hits its target alone, unless a splash stat gives it an area of 3.
  if (s.skillSize == 0) {
    const bool splashes = (s.specialType == "attack" && ms.attack_Splash > 0) ||
                          (s.m_baseRange == 0 && ms.attackSkill_Splash > 0);
    if (!splashes) {
      GameObject* one = s.target.get();
      if (one && !Dead(one) && one->CompareTag(s.m_targetType)) GiveDamage(s, nextSkillNum, *one, 1, castingMode);
      return;
    }
    s.skillSize = 3;
  }
  if (!s.effectTargetList) return;

  const float A = s.AreaFactor();
  GameObject& caster = *s.spellCaster;
  if (s.specialType == "sing") {
    const float L = kBeamLength * s.skillSize * A;
    FromLast(*s.effectTargetList, [&](GameObject& u) {
      for (const ObjectList& segments : s.singVFXList) {
        for (std::size_t j = 0; j < segments.size(); ++j) {
          const GameObject* segment = segments[j].get();
          if (!segment) continue;
          s.catapultDamage_Num = static_cast<int32_t>(j);
          s.catapultDamage = BounceBonus(ms, s.catapultDamage_Num);
          if (Dead(&u)) continue;
          const Transform& st = *segment->transform();
          if (InBox(u, st.position() + st.forward() * (L / 2), st.forward(), st.right(), L / 2, A / 2))
            GiveDamage(s, nextSkillNum, u, 1, castingMode);
        }
      }
    });
    return;
  }
  if (s.specialType == "sector") {
    const float L = s.skillSize * A;
    const Transform& ct = *caster.transform();
    const std::vector<float> angles = FanAngles(s, true);
    FromLast(*s.effectTargetList, [&](GameObject& u) {
      for (float angle : angles) {
        if (Dead(&u)) continue;
        const Quaternion turn = Quaternion::AngleAxis(angle, Vector3::up());
        const Vector3 direction = turn * ct.forward();
        if (InBox(u, ct.position() + direction * (L / 2), direction, turn * ct.right(), L / 2, A / 2))
          GiveDamage(s, nextSkillNum, u, 1, castingMode);
      }
    });
    return;
  }

  // A circle of diameter skillSize x A.
  const GameObject* flash = s.flashVFX.get();
  const Vector3 centre = AroundFlash(s) && flash ? Position(*flash) : s.targetPosition;
  const float radius = s.skillSize * A / 2;
  const GameObject* mainTarget = s.target.get();
  FromLast(*s.effectTargetList, [&](GameObject& u) {
    if (Vector3::Distance(Position(u), centre) >= radius + HalfWidth(u)) return;
    float splash = 1;
    if (s.specialType == "attack" && ms.attack_Splash > 0)
      splash = &u == mainTarget ? 1 : ms.attack_Splash;
    else if (s.m_baseRange == 0 && s.m_baseSkillSize == 0 && ms.attackSkill_Splash > 0)
      splash = ms.attackSkill_Splash;
    GiveDamage(s, nextSkillNum, u, splash, castingMode);
  });
}

void InstantConfig::GiveDamage(InstantSkill& s, int32_t nextSkillNum, GameObject& u, float splash,
                               std::string_view castingMode) {
  StatusInfo* victim = Record(u);
  if (!victim) return;
  StatusInfo& ms = *s.m_status;
  const DictionaryRow* row = s.m_currentSkillsList;
  const int64_t R = DamageConfig::AttackReductionDefense(ms.atk, victim->def);
  const double P = GameManager::config().pvp_HP_Mul;
  const double B = static_cast<double>(s.damage_Mul) * (1 + static_cast<double>(s.catapultDamage));
  const auto share = [&](double amount) { return Trunc(amount / P * B); };
  const std::string& kind = s.specialType;

  bool cri = s.cri;
  DamageMulList freshList;
  const DamageMulList* muls = &s.damageMulList;
  bool deals = true;
  int64_t base = 0;
  if (kind == "sing" || kind == "cyclone" || kind == "storm") {
    // Every tick of a lasting skill rolls its own crit.
    base = Trunc(static_cast<double>(R) * B);
    cri = ms.cri >= engine::Random::value();
    freshList = DamageConfig::SkillDamageMul(ms, row, castingMode, cri);
    muls = &freshList;
  } else if (kind == "shadowStrike") {
    base = share(static_cast<double>(ms.HP));
  } else if (kind == "burstShield") {
    base = share(static_cast<double>(ms.ES));
  } else if (kind == "bonusDamage_HP") {
    base = share(static_cast<double>(ms.maxHP));
  } else if (kind == "ES_Overflow") {
    base = share(static_cast<double>(ms.ES_OverflowDamage_Damage));
  } else if (kind == "detonate") {
    base = share(static_cast<double>(ms.maxHP) * static_cast<double>(ms.detonateDamage));
  } else if (kind == "fireShield") {
    deals = ms.ES >= 1;  // an empty shield burns nobody, but the hit still shows
    base = share(static_cast<double>(ms.ES));
  } else if (kind == "fireBomb") {
    base = Trunc(s.damage_Mul);  // the bomb's fixed damage
    cri = false;
  } else {
    base = Trunc(static_cast<double>(R) * splash * B);
  }

  if (deals) {
    const int64_t dealt = DamageConfig::Damage(ms, *victim, row, base, *muls, nextSkillNum, cri);
    if (kind == "summonStrike" && dealt >= 1) {
      // The strike summons with the row four ids on, scaled by how much of a full strike landed.
      const int32_t summonId = s.ID + kSummonRowOffset;
      const DictionaryRow* summonRow = MyReadCSV::FindInDictionary(GameManager::config().skillsList, summonId);
      const float ratio = R > 0 ? static_cast<float>(static_cast<double>(dealt) / static_cast<double>(R)) : 0;
      if (GameObject* caster = s.spellCaster.get())
        SummonSkill(*caster, &u, Position(u), summonRow, nextSkillNum, ratio);
    }
  }

  if (s.hitVFXName.empty()) return;
  if (GameObjectPoolManager* pools = Pools()) {
    const Transform& ut = *u.transform();
    if (GameObject* hit = pools->GetSuicideGameObject(s.hitVFXName, ut.position() + Vector3::up() * ut.localScale().y,
                                                      s.spellCaster->transform()->rotation(), kFlashSeconds))
    {
      hit->transform()->set_localScale(ut.localScale());
      TintByDamageType(hit, MyReadCSV::FindInList(s.m_currentSkillsList, "damageType"));
    }
  }
}

// ------------------------------------------------------------------------------------------- bounces

void InstantConfig::Catapult(InstantSkill& s, int32_t nextSkillNum, std::string_view castingMode) {
  if (s.catapult < 1 || s.catapultNum < 1) return;
  s.catapultTimer -= engine::Time::deltaTime();
  if (s.catapultTimer > 0) return;
  s.catapultNum -= 1;
  s.catapultTimer = kBounceSeconds;
  CatapultTarget(s);
  s.catapultDamage_Num += 1;
  s.catapultDamage = BounceBonus(*s.m_status, s.catapultDamage_Num);

  if (s.specialType == "cyclone" || s.specialType == "storm") {
    // A bounce child drifts from the bounce target (or from the caster when there is none); it carries the
    // battle-cry damage factor twice, once from the parent's damage and once from its own creation.
    GameObject* next = s.catapultTarget.get();
    InstantSkill::Cast child;
    child.m_Skills = s.m_Skills;
    child.spellCaster = s.spellCaster.get();
    child.target = next;
    child.ID = s.ID;
    child.m_currentSkillsList = s.m_currentSkillsList;
    child.nextSkillNum = s.nextSkillNum;
    child.castingMode = s.castingMode;
    child.targetPosition = next ? Position(*next) : Position(*s.spellCaster);
    child.damage_Mul = s.damage_Mul * (1 + s.catapultDamage);
    child.m_areaBattlecry_Damage = s.areaBattlecry_Damage;
    child.m_areaBattlecry_Area = s.areaBattlecry_Area;
    child.m_catapultSkill_Bool = true;
    InstantSkill::Create(child);
    s.catapultDamage = 0;
    return;
  }
  if (s.specialType == "sing") return;  // beams pick their bounce targets as they move

  if (GameObject* next = s.catapultTarget.get()) {
    s.target = next;
    s.targetPosition = Position(*next);
    ReleaseSkill(s, nextSkillNum, castingMode);
    if (s.catapultNum > 0) return;
  }
  SkillBase::EndSkill(s.m_Skills, s);
}

void InstantConfig::CatapultTarget(InstantSkill& s) {
  if (!s.catapultTarget && s.target) s.catapultTarget = s.target;
  GameObject* excluded = s.catapultTarget.get();
  if (s.targetType == "corpse") {
    s.catapultTarget =
        s.status->FindCorpse(s.ID, s.m_currentSkillsList, "corpse_Random", false, s.targetPosition, excluded);
    return;
  }
  s.catapultTargetList.clear();
  if (s.castTargetList)
    for (const engine::Ref<GameObject>& entry : *s.castTargetList) {
      GameObject* unit = entry.get();
      if (!unit || unit == excluded) continue;
      if (Vector3::Distance(Position(*unit), s.targetPosition) < kBounceReach + HalfWidth(*unit))
        s.catapultTargetList.emplace_back(unit);
    }
  // A skill against foes may come back to its caster when no other unit is near.
  GameObject* caster = s.spellCaster.get();
  if (s.catapultTargetList.empty() && s.targetType == "enemy" && s.m_status->catapultSelf_Bool > 0 &&
      caster != excluded)
    s.catapultTargetList.emplace_back(caster);
  s.catapultTarget.reset();
  if (!s.catapultTargetList.empty())
    s.catapultTarget = s.catapultTargetList[static_cast<std::size_t>(
        engine::Random::Range(0, static_cast<int>(s.catapultTargetList.size())))];
  s.catapultTargetList.clear();
}

// ------------------------------------------------------------------------------------------- lasting kinds

void InstantConfig::Continue(InstantSkill& s, int32_t nextSkillNum, std::string_view castingMode) {
  const float dt = engine::Time::deltaTime();
  if (s.length < kNeverRunsDown) s.length -= dt;
  s.lengthTimer -= dt;
  GameObjectPoolManager* pools = Pools();
  GameObject& caster = *s.spellCaster;
  const StatusInfo& ms = *s.m_status;
  const auto giveFlashBack = [&] {
    if (pools && !s.flashVFXName.empty()) pools->RemoveGameObject(s.flashVFXName, s.flashVFX.get());
  };
  const auto periodicRelease = [&] {
    if (s.lengthTimer > 0) return;
    s.lengthTimer = s.lengthTimer_CD;
    s.targetPosition = Position(caster);
    ReleaseSkill(s, nextSkillNum, castingMode);
  };

  if (s.specialType == "cyclone") {
    GameObject* model = s.status->model.get();
    if (s.length <= 0) {
      giveFlashBack();
      if (model) model->transform()->SetPositionAndRotation(Position(caster), caster.transform()->rotation());
      SkillBase::EndSkill(s.m_Skills, s);
      return;
    }
    CycloneMove(s);
    if (model) {
      // The model swings round the caster at half a unit.
      Transform& mt = *model->transform();
      const Vector3 out = mt.position() - Position(caster);
      const Vector3 unit = out.magnitude() > 0.00001f ? out.normalized() : Vector3::zero();
      mt.set_position(Position(caster) + unit * 0.5f);
      mt.RotateAround(Position(caster), Vector3::up(), dt * kWhirlSpeed);
    }
    periodicRelease();
  } else if (s.specialType == "storm") {
    if (s.length <= 0) {
      giveFlashBack();
      SkillBase::EndSkill(s.m_Skills, s);
      return;
    }
    StormMove(s);
    if (s.lengthTimer <= 0) {
      const float speed = s.atkSpeedType == "skill" ? ms.skillSpeed_Add : ms.atkSpeed_Add;
      s.lengthTimer = s.lengthTimer_CD = 1 / ((1 + speed) * ms.speedAll_Mul) / (1 + ms.triggerCooling);
      ReleaseSkill(s, nextSkillNum, castingMode);
    }
  } else if (s.specialType == "sing") {
    if (s.length <= 0) {
      if (!s.flashVFXName.empty()) SingVFXRemove(s);
      SkillBase::EndSkill(s.m_Skills, s);
      return;
    }
    SingMove(s);
    periodicRelease();
  }
}

void InstantConfig::CycloneMove(InstantSkill& s) {
  if (s.catapultSkill_Bool) {
    StormMove(s);
    return;
  }
  StatusInfo& own = *s.status;
  MoveControl* move = own.move.get();
  if (!move) return;
  if (Dead(s.cycloneTarget.get())) s.cycloneTarget = move->TargetFinding(s.nextSkillNum, own.targetType);
  GameObject* chased = s.cycloneTarget.get();
  if (!chased) return;
  auto* agent = dynamic_cast<engine::NavMeshAgent*>(own.nav.get());
  if (Vector3::Distance(Position(*s.spellCaster), Position(*chased)) > own.skillRange + HalfWidth(*chased)) {
    move->PathFinding(Position(*chased), own.moveSpeed, false);
    if (agent) agent->isStopped = false;
  } else if (agent) {
    agent->isStopped = true;
  }
}

void InstantConfig::StormMove(InstantSkill& s) {
  GameObject* flash = s.flashVFX.get();
  if (!flash) return;
  Transform& ft = *flash->transform();
  const Vector3 at = ft.position();
  const Vector3 toward{s.stormTargetPosition.x - at.x, 0, s.stormTargetPosition.z - at.z};
  const float d = toward.magnitude();
  if (d > 0.1f) {
    const float step = kStormSpeed * engine::Time::deltaTime();
    if (step >= d)
      ft.set_position({s.stormTargetPosition.x, at.y, s.stormTargetPosition.z});
    else
      ft.set_position(at + toward / d * step);
    return;
  }
  // Arrived: the next anchor is a random foe near the storm, or the caster.
  const ObjectList& foes = OtherSide(*s.m_status->gameObject());
  std::vector<GameObject*> near;
  for (const engine::Ref<GameObject>& entry : foes)
    if (GameObject* unit = entry.get())
      if (Vector3::Distance(Position(*unit), at) < kBounceReach + HalfWidth(*unit)) near.push_back(unit);
  GameObject* anchor = near.empty() ? s.spellCaster.get()
                                    : near[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(near.size())))];
  GetStormTargetPosition(s, *anchor);
}

void InstantConfig::GetStormTargetPosition(InstantSkill& s, GameObject& m_target) {
  GameObject* anchor = &m_target;
  const GameObject* flash = s.flashVFX.get();
  const Vector3 from = flash ? Position(*flash) : Position(*s.spellCaster);
  if (Vector3::Distance(from, Position(*anchor)) > kBounceReach + HalfWidth(*anchor)) anchor = s.spellCaster.get();
  const float r = s.skillSize * s.AreaFactor() / 2 + HalfWidth(*anchor);
  const float theta = engine::Random::Range(0.0f, 360.0f) * engine::mathf::Deg2Rad;
  const Vector3 centre = Position(*anchor);
  s.stormTargetPosition = {centre.x + r * std::cos(theta), centre.y, centre.z + r * std::sin(theta)};
}

void InstantConfig::SingMove(InstantSkill& s) {
  GameObject& caster = *s.spellCaster;
  const Transform& ct = *caster.transform();
  // 1. A new target: the unit in reach nearest to the caster's facing.
  if (Dead(s.target.get())) {
    s.target.reset();
    if (s.effectTargetList) {
      const float reach = kBeamLength * s.skillSize * s.AreaFactor();
      float best = 0;
      FromLast(*s.effectTargetList, [&](GameObject& u) {
        if (Vector3::Distance(Position(u), s.targetPosition) >= reach + HalfWidth(u)) return;
        const float angle = Vector3::Angle(ct.forward(), Position(u) - ct.position());
        if (!s.target || angle < best) {
          s.target = &u;
          best = angle;
        }
      });
    }
  }
  // 2.
  if (GameObject* aim = s.target.get()) RotateTowardTargetWithSpeed(Position(*aim), caster, kTurnSpeed);
  // 3. Every beam follows; a segment whose target is gone picks a new one beyond the segment before it.
  for (std::size_t i = 0; i < s.singVFXList.size() && i < s.sing_TargetList.size(); ++i) {
    ObjectList& segments = s.singVFXList[i];
    ObjectList& targets = s.sing_TargetList[i];
    s.catapultTarget = s.target;
    for (std::size_t j = 1; j < segments.size() && j < targets.size(); ++j) {
      GameObject* segment = segments[j].get();
      const GameObject* previous = segments[j - 1].get();
      if (!segment || !previous) continue;
      GameObject* aim = targets[j].get();
      if (!aim || aim == &caster || Dead(aim)) {
        s.targetPosition = Position(*previous) + previous->transform()->forward() * s.range * kSegmentStep;
        CatapultTarget(s);
        // As when the beam was laid out, the caster is no segment target: the segment would turn back on it.
        if (s.catapultTarget.get() == &caster) s.catapultTarget.reset();
        targets[j] = s.catapultTarget;
        aim = s.catapultTarget.get();
      }
      if (aim)
        RotateTowardTargetWithSpeed(Position(*aim) + Vector3::up() * segment->transform()->localScale().y, *segment,
                                    kTurnSpeed);
    }
  }
}

void InstantConfig::RotateTowardTargetWithSpeed(Vector3 point, GameObject& object, float speed) {
  Transform& t = *object.transform();
  Vector3 look = point - t.position();
  look.y = 0;
  if (look.magnitude() < 0.00001f) return;  // standing on the point: no direction to face
  const Quaternion wanted = Quaternion::LookRotation(look);
  const Quaternion now = t.rotation();
  if (std::fabs(Quaternion::Dot(now, wanted)) > 0.999999f)
    t.set_rotation(wanted);
  else
    t.set_rotation(Quaternion::RotateTowards(now, wanted, speed * engine::Time::deltaTime()));
}

void InstantConfig::SingVFXRemove(InstantSkill& s) {
  GameObjectPoolManager* pools = Pools();
  for (std::size_t i = s.singVFXList.size(); i-- > 0;) {
    const ObjectList& segments = s.singVFXList[i];
    for (std::size_t j = segments.size(); j-- > 0;)
      if (pools) pools->RemoveGameObject(s.flashVFXName, segments[j].get());
  }
  s.singVFXList.clear();
}

}  // namespace game
