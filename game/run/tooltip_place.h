// Where the shop's tooltips open: beside what the pointer is on, on the side of the screen with room.
#pragma once

#include "engine/core/math.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

// Moves `tooltip` `offset` x `scale` / (the horizontal world scale of `reference`) beside the world point
// `position`, `scale` being the horizontal world scale of what the pointer is on: to the left when the point lies
// beyond `rightSideFrom` canvas units of the tooltip's canvas, else to the right.
void PlaceBeside(engine::GameObject& tooltip, engine::Vector3 position, float scale, const engine::Transform* reference,
                 float offset, float rightSideFrom);

}  // namespace game
