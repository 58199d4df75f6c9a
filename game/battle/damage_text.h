// A floating damage number: a short scale animation in four stages with a drift in a random direction, after
// which the number returns itself to the pool "DamageText" (0.5 s per use). The first use of a new number
// shrinks (towards 0.1, ending at 0.3); later uses swell (towards 1.0, ending at 0.4).
//
// The number is drawn as the label of the object's WorldVisual. The camera sizes labels by labelSize alone, so
// the animation scales the label with the object: labelSize = (the template's labelSize) x scale. The drift
// is measured in the parent's units (moveSpeed 50 per second in HP_Parent's space), so the scene sets how far
// a number travels through HP_Parent's scale.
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

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;

 private:
  void StartLife(float extraLarge, float finalValue);
  void SetScale(float scale);
  float labelSizeAtScaleOne_ = 0;
};

}  // namespace game
