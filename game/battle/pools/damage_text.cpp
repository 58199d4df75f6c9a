#include "game/battle/pools/damage_text.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/world/world_visual.h"
#include "game/battle/pools/game_object_pool_manager.h"

namespace game {

using engine::mathf::Clamp;

// Every use from the pool swells; the very first use of a new number (its Start, after its first activation)
// shrinks instead.
void DamageText::OnEnable() { StartLife(1.0f, 0.4f); }
void DamageText::Start() { StartLife(0.1f, 0.3f); }

void DamageText::StartLife(float extraLarge, float finalValue) {
  lifeTime = 0.5f;
  stage1Timer = 0.08f;
  stage2Timer = 0.12f;
  stage3Timer = 0.08f;
  stage4Timer = 0.22f;
  initialScale = 0.8f;
  extraLargeScale = extraLarge;
  verySmallScale = 0.2f;
  finalScale = finalValue;
  moveSpeed = 50;
  SetScale(initialScale);
  const float angle = engine::Random::Range(0.0f, 360.0f) * engine::mathf::Deg2Rad;
  randomDirection = {std::cos(angle), std::sin(angle)};
}

void DamageText::SetScale(float scale) {
  transform()->set_localScale({scale, scale, scale});
}

void DamageText::Update() {
  const float dt = engine::Time::deltaTime();
  lifeTime -= dt;
  if (lifeTime < 0) {
    if (GameObjectPoolManager* manager = GameObjectPoolManager::poolManager.get())
      manager->RemoveGameObject("DamageText", gameObject());
  }
  // The divisors 0.12, 0.08, 0.12 differ from the stage lengths on purpose: stages 1 and 3 start two thirds
  // of the way from their end scale, and stage 2 holds the extra-large scale for its first 0.04 s.
  bool drifting = true;
  if (stage1Timer > 0) {
    stage1Timer -= dt;
    SetScale(extraLargeScale + (initialScale - extraLargeScale) * Clamp(stage1Timer / 0.12f, 0, 1));
  } else if (stage2Timer > 0) {
    stage2Timer -= dt;
    SetScale(verySmallScale + (extraLargeScale - verySmallScale) * Clamp(stage2Timer / 0.08f, 0, 1));
  } else if (stage3Timer > 0) {
    stage3Timer -= dt;
    SetScale(finalScale + (verySmallScale - finalScale) * Clamp(stage3Timer / 0.12f, 0, 1));
  } else {
    drifting = false;
    if (stage4Timer > 0) {
      stage4Timer -= dt;
      SetScale(finalScale);
    }
  }
  if (drifting) {
    const engine::Vector2 step = randomDirection * moveSpeed * dt;
    engine::Transform* t = transform();
    t->set_localPosition(t->localPosition() + t->localRotation() * engine::Vector3(step.x, step.y, 0));
  }
}

}  // namespace game
