// The scene parts of the hints: the shop's hint box and a tooltip box for hover triggers, built the way the
// canvases build their other parts.
#pragma once

#include "engine/core/math.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

// The hint box at `position` (canvas units from the parent's centre), hidden: a dark box fitted around its
// one-line label, with the canvas group it fades through and the `Hint` that shows it. It takes no clicks.
engine::GameObject* BuildHintBox(engine::Transform* parent, engine::Vector2 position);

// A `Prompt` under `parent` with its tooltip box (hidden) of `width` canvas units, as tall as its wrapped text.
engine::GameObject* BuildPrompt(engine::Transform* parent, float width);

}  // namespace game
