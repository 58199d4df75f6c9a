#include "game/scenes/talent_window_view.h"

#include <string>

#include "engine/ui/button.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/data/icons.h"
#include "game/run/hints/pulse_hint.h"
#include "game/run/shop_config.h"
#include "game/run/talents/talen_icon.h"
#include "game/run/talents/talent_explain.h"
#include "game/run/talents/talent_group.h"
#include "game/run/talents/talent_window.h"
#include "game/scenes/ui_factory.h"

namespace game {

namespace {

using engine::Color;
using engine::GameObject;
using engine::TextAlign;
using engine::Transform;
using ui::At;
using ui::Place;

const Color kPictureBack{0.22f, 0.2f, 0.26f, 1};  // under the talent's glyph
const Color kLock{0.5f, 0.5f, 0.55f, 1};
const Color kCaption{0.85f, 0.85f, 0.9f, 1};
const Color kTooltip{0.1f, 0.11f, 0.16f, 0.97f};
const Color kMarker{0.95f, 0.25f, 0.2f, 1};

constexpr float kRowWidth = 1340, kRowHeight = 90, kRowPitch = 96;
constexpr float kGroupsTop = 105;  // from the window's top edge, under its title
constexpr float kPlaceWidth = 198, kPlaceHeight = 78, kPlacePitch = 206;
constexpr float kFirstPlace = 306;  // the talents start right of the row's portrait and caption
constexpr float kTooltipWidth = 440;

// An image that only shows: the pointer goes through it to what it covers.
engine::Image* Picture(const std::string& name, Transform* parent, const Place& place, Color color,
                       const std::string& sprite = "") {
  engine::Image* image = ui::MakeImage(name, parent, place, color, sprite);
  image->raycastTarget = false;
  return image;
}

// A label that wraps inside its box and shrinks its font (down to `smallest`) until the whole text shows.
engine::Text* FittedLabel(const std::string& name, Transform* parent, const Place& place, float size, int smallest,
                          Color color, TextAlign align) {
  engine::Text* text = ui::MakeText(name, parent, place, "", size, color, align);
  text->raycastTarget = false;
  text->resizeTextForBestFit = true;
  text->resizeTextMaxSize = static_cast<int>(size);
  text->resizeTextMinSize = smallest;
  return text;
}

// One talent's place: the chosen or other frame (its own image, which takes the pointer), the picture with its
// frame and the talent's glyph, the name beside it, and the lock over all for a row without a hero.
TalenIcon* BuildTalentPlace(Transform* row, int index) {
  engine::Image* place = ui::MakeImage("Talent" + std::to_string(index + 1), row,
                                       At(ui::kLeft, {kFirstPlace + kPlacePitch * static_cast<float>(index), 0},
                                          {kPlaceWidth, kPlaceHeight}),
                                       Color::white());
  auto* icon = place->gameObject()->AddComponent<TalenIcon>();
  ui::Bind(place->gameObject()->AddComponent<engine::Button>(), icon, &TalenIcon::OnChilk);
  icon->icon = Picture("Icon", place->transform(), At(ui::kLeft, {8, 0}, {62, 62}), kPictureBack);
  Picture("Frame", icon->icon->transform(), Place::Fill(), Color::white());
  Picture("Glyph", icon->icon->transform(), Place::Centered({0, 0}, {44, 44}), Color::white());
  // The name's size is fitted to its box when it is shown (TalenIcon::ShowName).
  icon->nameText = ui::MakeText("Name", place->transform(), At(ui::kLeft, {76, 0}, {116, 72}), "", 20, Color::white(),
                                TextAlign::MiddleLeft);
  icon->nameText->raycastTarget = false;
  icon->nameText->verticalOverflow = engine::Text::VerticalWrapMode::Truncate;
  icon->m_lock = ui::Hidden(
      Picture("Lock", place->transform(), Place::Centered({0, 0}, {44, 44}), kLock, IconSprite("padlock"))->gameObject());
  return icon;
}

TalentGroup* BuildTalentRow(Transform* groups, int32_t number) {
  engine::Image* frame = ui::MakeImage("TalentGroup" + std::to_string(number), groups,
                                       At(ui::kTop, {0, -kRowPitch * static_cast<float>(number - 1)}, {kRowWidth, kRowHeight}),
                                       Color::white());
  frame->raycastTarget = false;
  auto* row = frame->gameObject()->AddComponent<TalentGroup>();
  row->number = number;
  row->talentLevel = frame;
  row->heroImage = Picture("Hero", frame->transform(), At(ui::kLeft, {14, 0}, {70, 70}), Color::white());
  row->caption = FittedLabel("Caption", frame->transform(), At(ui::kLeft, {96, 0}, {200, 84}), 22, 14, kCaption,
                             TextAlign::MiddleLeft);
  for (int i = 0; i < TalentGroup::kTalents; ++i)
    row->talent[static_cast<size_t>(i)] = BuildTalentPlace(frame->transform(), i)->gameObject();
  return row;
}

// The tooltip: a node at the talent's side whose first child, the content, holds the name, the explanation and
// the state line in a column as tall as they are.
GameObject* BuildTalentExplain(Transform* root) {
  GameObject* tooltip = ui::MakeNode("TalentExplain", root, Place::Centered({0, 0}, {kTooltipWidth, 0}));
  auto* explain = tooltip->AddComponent<TalentExplain>();
  engine::Image* content = Picture("Content", tooltip->transform(), Place::Centered({0, 0}, {kTooltipWidth, 0}), kTooltip);
  auto* column = content->gameObject()->AddComponent<engine::VerticalLayoutGroup>();
  column->padding = {22, 22, 18, 18};
  column->spacing = 10;
  column->childForceExpandHeight = false;
  content->gameObject()->AddComponent<engine::ContentSizeFitter>()->verticalFit =
      engine::ContentSizeFitter::FitMode::PreferredSize;
  auto line = [&](const std::string& name, float size, Color color) {
    engine::Text* text = ui::MakeText(name, content->transform(), Place::Fill(), "", size, color, TextAlign::UpperLeft);
    text->raycastTarget = false;
    return text;
  };
  explain->m_name = line("Name", 30, ui::palette::kAccent);
  explain->explain = line("Explain", 22, Color::white());
  explain->state = line("State", 22, Color::white());
  ui::Hidden(content->gameObject());
  return ui::Hidden(tooltip);
}

}  // namespace

void BuildTalentWindow(ShopConfig& shop, Transform* root) {
  auto* window = shop.talentWindow->AddComponent<TalentWindow>();
  window->shopConfig = &shop;
  GameObject* groups =
      ui::MakeNode("TalentGroups", shop.talentWindow->transform(), At(ui::kTop, {0, -kGroupsTop}, {kRowWidth, 0}));
  for (int32_t k = 1; k <= TalentWindow::kGroups; ++k)
    window->talentGroup[static_cast<size_t>(k - 1)] = BuildTalentRow(groups->transform(), k)->gameObject();

  // A pulsing dot at the talent button's corner.
  if (shop.talent) {
    engine::Image* marker =
        Picture("Tips", shop.talent->transform(), At(ui::kTopRight, {10, 10}, {26, 26}), kMarker, IconSprite("plain-circle"));
    marker->gameObject()->AddComponent<New_Hint>();
    window->m_tips = ui::Hidden(marker->gameObject());
  }

  shop.talentExplain = BuildTalentExplain(root);
  shop.talentExplainConfig = shop.talentExplain->GetComponent<TalentExplain>();
}

}  // namespace game
