#include "game/battle/skills/bullet.h"

#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "game/battle/skills/bullet_config.h"
#include "game/battle/pools/game_object_pool_manager.h"
#include "game/data/game_manager.h"

namespace game {

namespace {

bool Ended(const Bullet& bullet) { return bullet.CompareTag("death"); }
bool Fighting() { return GameManager::config().startFighting; }
// Falling rain hits only when it lands; a zone counts the units leaving it instead of those entering.
bool HitsOnEnter(const Bullet& bullet) {
  return !(bullet.overhead && !bullet.satellite) && !bullet.continuousDamage;
}
bool HitsOnExit(const Bullet& bullet) { return !(bullet.overhead && !bullet.satellite) && bullet.continuousDamage; }

}  // namespace

void Bullet::Awake() {
  gameObject()->layer = kLayer;
  engine::Physics::IgnoreLayerCollision(kLayer, kLayer);
}

void Bullet::Start() { damageTimer = 0; }

void Bullet::Update() {
  if (Ended(*this)) return;
  engine::GameObject* caster = spellCaster.get();
  if (!caster || caster->CompareTag("death")) BulletConfig::BulletDeath(*this);
  BulletConfig::BulletMove(*this, nextSkillNum, cri, castingMode);
  BulletConfig::BulletTimer(*this, nextSkillNum, cri, castingMode);
  if (continuousDamage && (satellite || !overhead))
    BulletConfig::ContinuousDamageEffect(*this, nextSkillNum, cri, castingMode);
}

void Bullet::OnTriggerEnter(engine::Collider& other) {
  if (Ended(*this) || !Fighting() || !HitsOnEnter(*this)) return;
  BulletConfig::HitEffect(*this, &other, nextSkillNum, cri, castingMode);
}

void Bullet::OnTriggerExit(engine::Collider& other) {
  if (Ended(*this) || !Fighting() || !HitsOnExit(*this)) return;
  BulletConfig::HitEffect(*this, &other, nextSkillNum, cri, castingMode);
}

engine::Routine Bullet::RemoveBullet(float time) {
  co_await engine::WaitForSeconds(time);
  engine::Transform* trans = transform();
  // The hand-over scaled the template by bulletSize; a size of 0 left nothing to divide back.
  trans->set_localScale(bulletSize != 0 ? trans->localScale() / bulletSize : engine::Vector3::one());
  boomerangState = false;
  catapultState = false;
  satellite = false;
  trace = false;
  overhead = false;
  damageTimer = 0;
  traceTimer = 0;
  vector3Up = 0;
  explode_vector3Up = 0;
  area_Range = 1;
  catapultTarget.reset();
  GameObjectPoolManager* pools = GameObjectPoolManager::poolManager.get();
  if (!pools) co_return;
  // The carried effect is handed back once: a later life of this object gets its own.
  if (engine::GameObject* effect = skillVFX.get()) pools->RemoveGameObject(skillVFXName, effect);
  skillVFX.reset();
  pools->RemoveGameObject("Bullet", gameObject());
}

void Bullet::Remove(float time) {
  if (isActiveAndEnabled()) StartCoroutine(RemoveBullet(time));
}

float Bullet::Width(const engine::GameObject& object) { return object.transform()->lossyScale().x; }

}  // namespace game
