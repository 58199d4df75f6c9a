// Helpers for scene builders: the canvas, panels, texts and buttons that scene data is made of. Positions and
// sizes are in canvas units of the 1920x1080 reference resolution; anchors and pivots as in RectTransform.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/render/draw_list.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace game::ui {

struct Place {
  engine::Vector2 anchorMin{0.5f, 0.5f};
  engine::Vector2 anchorMax{0.5f, 0.5f};
  engine::Vector2 pivot{0.5f, 0.5f};
  engine::Vector2 position;  // anchored position
  engine::Vector2 size{100, 100};
  static Place Centered(engine::Vector2 position, engine::Vector2 size) { return {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, position, size}; }
  static Place Fill() { return {{0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}}; }
};

// A root canvas with an event system beside it (one per scene).
engine::GameObject* MakeCanvas(const std::string& name, int sortingOrder = 0);
// A UI object with a rect transform and no graphic.
engine::GameObject* MakeNode(const std::string& name, engine::Transform* parent, const Place& place);
engine::Image* MakeImage(const std::string& name, engine::Transform* parent, const Place& place, engine::Color color,
                         const std::string& sprite = "");
engine::Text* MakeText(const std::string& name, engine::Transform* parent, const Place& place, const std::string& text,
                       float fontSize, engine::Color color = engine::Color::white(),
                       engine::TextAlign align = engine::TextAlign::MiddleCenter);
// A button: an image background with a centred label as its child. The label fits its size to the button (down
// to 60% of its first size, wrapping when it must), so a long caption in any language stays inside.
engine::Button* MakeButton(const std::string& name, engine::Transform* parent, const Place& place,
                           const std::string& label, engine::Color background);

// Makes `text` show Language row `row` in the display language and follow every language switch; what it shows
// now stands until it first starts.
engine::Text* Localise(engine::Text* text, int32_t row);

engine::RectTransform* RectOf(engine::GameObject* go);

}  // namespace game::ui
