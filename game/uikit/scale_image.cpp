/*
 * Moves the scale by one frame's step in Update, turns at either limit and writes x and y, leaving
 * z at 1.
 */
#include "game/uikit/scale_image.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"

namespace game {

void ScaleImage::Start() {
  image = GetComponent<engine::Image>();
  currentScale = kShownScale;
}

void ScaleImage::OnEnable() { currentScale = kShownScale; }

void ScaleImage::Update() {
  currentScale += direction * speed * engine::Time::deltaTime();
  // The scale is set back to the limit before turning: a step to 1.29 becomes 1.2, then shrinks.
  if (currentScale >= maxScale) {
    currentScale = maxScale;
    direction = -1;
  } else if (currentScale <= minScale) {
    currentScale = minScale;
    direction = 1;
  }
  transform()->set_localScale({currentScale, currentScale, 1});
}

}  // namespace game
