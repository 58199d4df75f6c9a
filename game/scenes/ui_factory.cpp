/*
 * Builds UI objects for scene code, from the canvas down to captioned buttons, hidden windows and
 * scroll columns. The makers stack: MakeNode places a rectangle, MakeImage and the label template
 * add a graphic to it, and buttons, captions and windows are put together from those. Hidden,
 * Localise, Captioned and OnClick give back the object they were given, so calls can be nested.
 * Text in the display language goes through Localise, which attaches a Language component holding
 * the row.
 */
#include "game/scenes/ui_factory.h"

#include <utility>

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "game/data/language.h"
#include "game/uikit/new_text.h"

namespace game::ui {

using engine::GameObject;
using engine::RectTransform;

// The cast is unchecked, so `go` must have been created with a RectTransform, as MakeCanvas and
// MakeNode do.
RectTransform* RectOf(GameObject* go) { return static_cast<RectTransform*>(go->transform()); }

GameObject* MakeCanvas(const std::string& name, int sortingOrder) {
  GameObject* go = GameObject::CreateWith<RectTransform>(name);
  go->AddComponent<engine::Canvas>()->sortingOrder = sortingOrder;
  // Looked up by name, so further canvases reuse the event system that is already there.
  if (!engine::GameObject::Find("EventSystem")) GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
  return go;
}

GameObject* MakeNode(const std::string& name, engine::Transform* parent, const Place& place) {
  GameObject* go = GameObject::CreateWith<RectTransform>(name, parent);
  RectTransform* rt = RectOf(go);
  rt->SetAnchors(place.anchorMin, place.anchorMax);
  rt->set_pivot(place.pivot);
  // With anchors that coincide this is the size itself; with stretched ones it is added to the
  // parent's, so the zero size of Place::Fill gives exactly the parent's rectangle.
  rt->set_sizeDelta(place.size);
  rt->set_anchoredPosition(place.position);
  return go;
}

engine::Image* MakeImage(const std::string& name, engine::Transform* parent, const Place& place, engine::Color color,
                         const std::string& sprite) {
  auto* image = MakeNode(name, parent, place)->AddComponent<engine::Image>();
  image->color = color;
  image->sprite = sprite;
  return image;
}

namespace {

// Shared by MakeText and MakeButton, which want different text components: engine::Text and
// NewText.
template <class Label>
Label* MakeLabel(const std::string& name, engine::Transform* parent, const Place& place, const std::string& text,
                 float fontSize, engine::Color color, engine::TextAlign align) {
  auto* label = MakeNode(name, parent, place)->AddComponent<Label>();
  label->set_text(text);
  label->fontSize = fontSize;
  label->color = color;
  label->alignment = align;
  // Labels are left out of pointer hits, so the pointer reaches the graphic behind them, such as a
  // button's image.
  label->raycastTarget = false;
  return label;
}

constexpr float kCaptionShare = 0.45f;    // of the button's height
constexpr float kSmallestCaption = 0.6f;  // of the caption's first size

}  // namespace

engine::Text* MakeText(const std::string& name, engine::Transform* parent, const Place& place, const std::string& text,
                       float fontSize, engine::Color color, engine::TextAlign align) {
  return MakeLabel<engine::Text>(name, parent, place, text, fontSize, color, align);
}

engine::Button* MakeButton(const std::string& name, engine::Transform* parent, const Place& place,
                           const std::string& label, engine::Color background) {
  engine::Image* image = MakeImage(name, parent, place, background);
  // The place needs a real height: a stretched one holds only a difference from the parent's, and
  // Fill would give a font size of 0. A height of 90 gives 40.5, so the caption is fitted between
  // 40 and 24 once the casts drop the fractions.
  const float size = place.size.y * kCaptionShare;
  auto* caption = MakeLabel<NewText>("Text", image->transform(), Place::Fill(), label, size, engine::Color::white(),
                                     engine::TextAlign::MiddleCenter);
  caption->resizeTextForBestFit = true;
  caption->resizeTextMaxSize = static_cast<int>(size);
  caption->resizeTextMinSize = static_cast<int>(size * kSmallestCaption);
  caption->verticalOverflow = engine::Text::VerticalWrapMode::Truncate;
  return image->gameObject()->AddComponent<engine::Button>();
}

engine::Button* MakeCaptionedButton(const std::string& name, engine::Transform* parent, const Place& place, int32_t row,
                                    engine::Color background, const std::string& english) {
  return Captioned(MakeButton(name, parent, place, english, background), row);
}

engine::Text* MakeCaption(const std::string& name, engine::Transform* parent, const Place& place, int32_t row,
                          float fontSize, engine::Color color, engine::TextAlign align) {
  return Localise(MakeText(name, parent, place, "", fontSize, color, align), row);
}

GameObject* MakeWindow(const std::string& name, engine::Transform* parent, engine::Vector2 size, int32_t titleRow,
                       const WindowLook& look) {
  GameObject* window = MakeImage(name, parent, Place::Centered({0, 0}, size), look.background)->gameObject();
  if (titleRow != 0)
    MakeCaption("Title", window->transform(), At(kTop, {0, -look.titleTop}, {size.x - look.titleMargin, 70}), titleRow,
                look.titleSize, look.title);
  // Whatever the caller adds to the window later is hidden with it, so activating the window alone
  // shows it all.
  return Hidden(window);
}

GameObject* ScrollColumn(engine::Image* viewport) {
  viewport->gameObject()->AddComponent<engine::RectMask2D>();
  auto* scroll = viewport->gameObject()->AddComponent<engine::ScrollRect>();
  scroll->horizontal = false;
  scroll->movementType = engine::ScrollRect::MovementType::Clamped;
  // Pinned to the viewport's top edge with the pivot on that edge, so the content grows downwards.
  GameObject* content = MakeNode("Content", viewport->transform(), {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0}});
  auto* column = content->AddComponent<engine::VerticalLayoutGroup>();
  column->padding = {10, 10, 10, 10};
  column->spacing = 10;
  column->childControlWidth = column->childForceExpandWidth = true;
  column->childControlHeight = column->childForceExpandHeight = false;
  // The content starts with a height of 0 and takes it from the column: three entries of 120 make
  // 10 + 3 * 120 + 2 * 10 + 10 = 400.
  content->AddComponent<engine::ContentSizeFitter>()->verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
  scroll->content = RectOf(content);
  scroll->viewport = RectOf(viewport->gameObject());
  return content;
}

GameObject* Hidden(GameObject* go) {
  go->SetActive(false);
  return go;
}

engine::Text* Localise(engine::Text* text, int32_t row) {
  text->gameObject()->AddComponent<Language>()->languageID = row;
  return text;
}

// Windows are hidden before their buttons are made, so the search has to take in inactive objects.
engine::Text* LabelOf(engine::Button* button) { return button->GetComponentInChildren<engine::Text>(true); }

engine::Button* Captioned(engine::Button* button, int32_t row) {
  Localise(LabelOf(button), row);
  return button;
}

engine::Button* OnClick(engine::Button* button, std::function<void()> onClick) {
  // Adds to the listeners already there, so after a second call a click does both.
  button->onClick.AddListener(std::move(onClick));
  return button;
}

}  // namespace game::ui
