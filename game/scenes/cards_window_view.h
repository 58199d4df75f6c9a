// The card collection window's scene part, built the same for the start screen and the shop: the filter
// buttons (star tiers, then the bonds split into professions and factions), a page of ten tiles, the page
// arrows, the ban view buttons and counter, and the window's own bond tooltip.
#pragma once

#include <functional>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

namespace ui {
struct WindowLook;
}

// Builds the window under `parent`, hidden, in `look`. Its close button hides it and then runs `onClose` (the
// opener's own closing, which takes its dimming background away too).
engine::GameObject* BuildCardsWindow(engine::Transform* parent, const ui::WindowLook& look,
                                     std::function<void()> onClose);

}  // namespace game
