// The map camera's follow: from above the hero at a fixed offset, settling from height 20 to 18 as the layer
// opens; it opens the scene-change fade (the canvas group on the object tagged "switchoverImage") when the map
// starts and closes it, sinking toward the hero, once the layer is over. It also keeps a light over the hero.
// On the map camera beside MapConfig; the run driver sets `player` at the layer start.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace engine {
class CanvasGroup;
}

namespace game {

class CameraControl : public engine::Component {
 public:
  static constexpr float kSinkSpeed = 10;        // height units per second, settling and sinking
  static constexpr float kFadeSpeed = 1;         // opacity per second: the fade opens or closes in one second
  static constexpr float kOffset = 12;           // the camera stands this far along world forward and world right
  static constexpr float kLightHeight = 15;

  engine::Ref<engine::GameObject> player;       // the hero followed
  engine::Ref<engine::GameObject> playerLight;  // made from "Prefabs/PlayerLight"
  engine::Ref<engine::CanvasGroup> switchoverImage;
  float cameraHeight_Stanard = 18;
  float cameraHeight = 20;
  bool overGame = false;

  void Start() override;
  void Update() override;
  // The layer is over and another follows: the camera sinks and the fade closes.
  void OverGame() { overGame = true; }
};

}  // namespace game
