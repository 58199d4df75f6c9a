// A floating damage number: a short scale animation in four stages with a drift in a random direction, after
// which the number returns itself to the pool "DamageText" (0.5 s per use). The first use of a new number
// shrinks (towards 0.1, ending at 0.3); later uses swell (towards 1.0, ending at 0.4).
//
// The number is drawn as the label of the object's WorldVisual, which the camera sizes by the object's world
// scale, so the animation's scale sizes the number. Sizes and the drift (moveSpeed 50 per second) are in
// HP_Parent's units, so the scene sets how big numbers are and how far they travel through HP_Parent's scale.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace game {

class DamageText : public engine::Component {
 public:
  float lifeTime = 0;
  float stage1Timer = 0;
  float stage2Timer = 0;
  float stage3Timer = 0;
  float stage4Timer = 0;
  float initialScale = 0;
  float extraLargeScale = 0;
  float verySmallScale = 0;
  float finalScale = 0;
  float moveSpeed = 0;
  engine::Vector2 randomDirection;

  void OnEnable() override;
  void Start() override;
  void Update() override;

 private:
  void StartLife(float extraLarge, float finalValue);
  void SetScale(float scale);
};

}  // namespace game
