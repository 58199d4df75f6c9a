// Helpers for scene builders: the canvas, panels, texts and buttons that scene data is made of. Positions and
// sizes are in canvas units of the 1920x1080 reference resolution; anchors and pivots as in RectTransform.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/render/draw_list.h"
#include "engine/ui/button.h"

namespace engine {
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

// Points of the parent's rectangle, for At.
inline constexpr engine::Vector2 kTop{0.5f, 1}, kBottom{0.5f, 0}, kLeft{0, 0.5f}, kRight{1, 0.5f}, kCentre{0.5f, 0.5f},
    kTopLeft{0, 1}, kTopRight{1, 1}, kBottomLeft{0, 0}, kBottomRight{1, 0};

// Anchored at one of the parent's corners or edges: `anchor` is both anchor and pivot, so `position` is the
// offset of that corner or edge of the object from the parent's.
constexpr Place At(engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size) {
  return {anchor, anchor, anchor, position, size};
}

// The colours the screens share.
namespace palette {
inline constexpr engine::Color kButton{0.25f, 0.3f, 0.42f, 1};  // an ordinary button
inline constexpr engine::Color kDim{0, 0, 0, 0.6f};             // the shade behind a window, over the screen
// Windows are opaque: whatever is under one (the shop, a fight, the logo, another window) must not show through.
inline constexpr engine::Color kWindow{0.14f, 0.15f, 0.2f, 1};  // a window of a run
inline constexpr engine::Color kAccent{0.95f, 0.62f, 0.2f, 1};      // titles and highlights of a run
inline constexpr engine::Color kGold{1, 0.82f, 0.2f, 1};            // amounts of gold
inline constexpr engine::Color kMenuPanel{0.12f, 0.15f, 0.22f, 1};  // a window of the menus
inline constexpr engine::Color kListBackground{0, 0, 0, 0.18f};  // the well a scrolled list sits in
inline constexpr engine::Color kListEntry{1, 1, 1, 0.06f};       // one entry of such a list
}  // namespace palette

// How a window and its title look.
struct WindowLook {
  engine::Color background;
  engine::Color title;
  float titleTop;      // from the window's top edge to the title's
  float titleMargin;   // the window's width beyond the title's
  float titleSize;     // the title's font size
};
inline constexpr WindowLook kRunWindow{palette::kWindow, palette::kAccent, 20, 40, 44};
inline constexpr WindowLook kMenuWindow{palette::kMenuPanel, engine::Color::white(), 50, 80, 48};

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
// A button whose caption shows Language row `row`; `english` stands until the caption first starts.
engine::Button* MakeCaptionedButton(const std::string& name, engine::Transform* parent, const Place& place, int32_t row,
                                    engine::Color background = palette::kButton, const std::string& english = "");
// A text showing Language row `row`.
engine::Text* MakeCaption(const std::string& name, engine::Transform* parent, const Place& place, int32_t row,
                          float fontSize, engine::Color color = engine::Color::white(),
                          engine::TextAlign align = engine::TextAlign::MiddleCenter);
// A hidden window in the middle of `parent`, with its title from Language row `titleRow` (none for 0).
engine::GameObject* MakeWindow(const std::string& name, engine::Transform* parent, engine::Vector2 size,
                               int32_t titleRow, const WindowLook& look);

// Makes `viewport` a clipped vertical scroll view and gives back its content: a column whose children span its
// width, each as tall as it asks, 10 apart inside a margin of 10, the content as tall as they make it.
engine::GameObject* ScrollColumn(engine::Image* viewport);

// Deactivates `go` (built now, shown later) and gives it back.
engine::GameObject* Hidden(engine::GameObject* go);

// The caption of a button made by MakeButton.
engine::Text* LabelOf(engine::Button* button);
// The caption of `button` shows Language row `row`.
engine::Button* Captioned(engine::Button* button, int32_t row);

// Calls `onClick` at every click of `button`.
engine::Button* OnClick(engine::Button* button, std::function<void()> onClick);
// Calls `action` on `target` at every click of `button`, for as long as `target` lives.
template <class Target>
engine::Button* Bind(engine::Button* button, Target* target, void (Target::*action)()) {
  button->onClick.AddListener([self = engine::Ref<Target>(target), action] {
    if (self) (self.get()->*action)();
  });
  return button;
}

// Makes `text` show Language row `row` in the display language and follow every language switch; what it shows
// now stands until it first starts.
engine::Text* Localise(engine::Text* text, int32_t row);

engine::RectTransform* RectOf(engine::GameObject* go);

}  // namespace game::ui
