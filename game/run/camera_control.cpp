/*
 * Runs the map camera in two phases split by overGame: Start sets the opening values, Update eases
 * them to rest, and after OverGame it drives them the other way.
 */
#include "game/run/camera_control.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/ui/canvas_group.h"

namespace game {

void CameraControl::Start() {
  if (engine::GameObject* fade = engine::GameObject::FindWithTag("switchoverImage"))
    switchoverImage = fade->GetComponent<engine::CanvasGroup>();
  if (switchoverImage) switchoverImage->alpha = 1;  // the map opens fully covered
  cameraHeight_Stanard = 18;
  cameraHeight = 20;
  overGame = false;
  playerLight = engine::Instantiate("Prefabs/PlayerLight");
}

void CameraControl::Update() {
  const float dt = engine::Time::deltaTime();
  engine::CanvasGroup* fade = switchoverImage.get();
  if (!overGame) {
    if (fade && fade->alpha > 0) fade->alpha = std::max(0.0f, fade->alpha - kFadeSpeed * dt);
    // From 20 to 18 at 10 units per second takes 0.2 s; max stops it from overshooting.
    if (cameraHeight > cameraHeight_Stanard)
      cameraHeight = std::max(cameraHeight_Stanard, cameraHeight - kSinkSpeed * dt);
  } else {
    // No lower limit applies: in the second the fade takes to close, the height drops from 18 to
    // 8.
    cameraHeight -= kSinkSpeed * dt;  // the camera sinks toward the hero while the fade closes
    if (fade) fade->alpha = std::min(1.0f, fade->alpha + kFadeSpeed * dt);
  }
  // Fade and height advance even without a hero; only the placement waits for one.
  if (!player) return;
  const engine::Vector3 hero = player->transform()->position();
  transform()->set_position(hero + engine::Vector3::up() * cameraHeight + engine::Vector3::forward() * kOffset +
                            engine::Vector3::right() * kOffset);
  if (playerLight) playerLight->transform()->set_position(hero + engine::Vector3::up() * kLightHeight);
}

}  // namespace game
