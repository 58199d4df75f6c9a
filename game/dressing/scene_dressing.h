// The scenery that moves or mirrors: placed by the scene builders on the main screen's stage and around the
// map scenes' floor. What stands where, and each component's settings, are this file's scene data.
#pragma once

namespace engine {
class GameObject;
}

namespace game {

// The menu stage: a pond with its reflection and floating lanterns, swaying trees behind it, a turning windmill
// and birds circling the arena, one leading and the others trailing it. `light` is the stage's light.
void DressMainScreenBackdrop(engine::GameObject& light);

// A map: swaying trees past the far edges of a floor of half sizes `halfWidth` x `halfDepth` centred on the
// origin, and a reflecting pond with floating lanterns before the south trees. `light` is the map's light.
void DressMapEdges(engine::GameObject& light, float halfWidth, float halfDepth);

}  // namespace game
