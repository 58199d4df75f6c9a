// The shop canvas's cheat panel: the GoldenFinger controller on the shop object and its hidden panel with the
// filter, card and grade lists and the two buttons.
#pragma once

#include "engine/core/game_object.h"

namespace game {

class ShopConfig;

// Builds the panel under `root` (the shop canvas) and returns it, hidden.
engine::GameObject* BuildGoldenFingerPanel(ShopConfig& shop, engine::Transform* root);

}  // namespace game
