// The scene parts of the talents, built the way the shop canvas builds its other parts.
#pragma once

namespace engine {
class Transform;
}  // namespace engine

namespace game {

class ShopConfig;

// Fills the shop's talent window (made already, hidden, with its title) with its seven rows of five talents,
// puts the marker that a talent can be chosen on the talent button, and builds the talent tooltip under `root`.
void BuildTalentWindow(ShopConfig& shop, engine::Transform* root);

}  // namespace game
