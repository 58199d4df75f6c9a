// Makes an image pulse: its scale runs up to `maxScale` and down to `minScale` and back, `speed` scale units per
// second of game time, from 0.95 each time it is shown. Placed on an element to draw the eye to it.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace engine {
class Image;
}

namespace game {

class ScaleImage : public engine::Component {
 public:
  float minScale = 0.8f;
  float maxScale = 1.2f;
  float speed = 1;
  engine::Ref<engine::Image> image;  // the image on this object, taken when the component starts
  float currentScale = kShownScale;
  float direction = 1;  // +1 growing, -1 shrinking

  void Start() override;
  void OnEnable() override;
  void Update() override;

 private:
  // Where every showing starts; the direction stays as the last showing left it.
  static constexpr float kShownScale = 0.95f;
};

}  // namespace game
