// The scene parts of the bond display, built the way the shop canvas builds its other parts: the column icon
// (the template of pool "KizunaIcon") and the bond tooltip.
#pragma once

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

// The template of a bond column icon: both looks, the reached one with its three tier counts in a box that
// fits them; `KizunaIcon` on the root takes the click.
void BuildKizunaIcon(engine::GameObject& root);

// The bond tooltip under `parent`, hidden: a frame (hidden until the content shows) whose column holds the
// bond's icon, name and goal, the general explanation, the three tier lines with their icons and the remark.
engine::GameObject* BuildKizunaText(engine::Transform* parent);

}  // namespace game
