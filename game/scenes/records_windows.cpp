/*
 * Builds the records windows from code: two object templates registered by path, and windows whose
 * list component is wired to the nodes it works on. Both window builders make the titled window
 * first and then hand it to AddList, which adds the scrolled area, the big card and the list
 * component. The difficulty display is separate: it attaches to a window that already has its
 * buttons.
 */
#include "game/scenes/records_windows.h"

#include <string>

#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/meta/difficulty_level.h"
#include "game/meta/save_file_window.h"
#include "game/meta/view_archive.h"
#include "game/run/cards/big_card.h"
#include "game/run/cards/show_card.h"

namespace game {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using ui::Place;

constexpr float kEntryHeight = 150;
constexpr Vector2 kCardSize{96, 128};
constexpr Vector2 kPortraitSize{130, 130};
constexpr Vector2 kLayerLabelSize{130, 120};
constexpr Vector2 kBigCardSize{420, 560};
constexpr float kTitleHeight = 70;  // of a window's title (ui::MakeWindow)
constexpr float kSideMargin = 20;
constexpr Color kDarkCaption{0.1f, 0.1f, 0.12f, 1};
constexpr Color kNoteColour{0.7f, 0.72f, 0.78f, 1};
constexpr int32_t kDifficulties = 5;
constexpr int32_t kRowNoRecords = 337;

// An entry: a row of the layer, the portrait and the record's cards, left to right.
void EntryTemplate(GameObject& root) {
  // The height leaves exactly the portrait's room: 150 less 10 of padding above and below is 130.
  // A taller portrait, label or card would overrun the row.
  ui::RectOf(&root)->set_sizeDelta({0, kEntryHeight});
  root.AddComponent<engine::Image>()->color = ui::palette::kListEntry;
  auto* row = root.AddComponent<engine::HorizontalLayoutGroup>();
  row->padding = {16, 16, 10, 10};
  row->spacing = 12;
  row->childAlignment = engine::TextAlign::MiddleLeft;
  // Children keep the sizes they were made with; the row only positions them.
  row->childControlWidth = row->childControlHeight = false;
  row->childForceExpandWidth = row->childForceExpandHeight = false;
  auto* entry = root.AddComponent<game::ViewArchive_Boss>();
  // The row places children in creation order, so the label starts at 16, the portrait at 16 + 130
  // + 12 = 158, and the next child added at 300.
  entry->layerText = ui::MakeText("LayerText", root.transform(), Place::Centered({0, 0}, kLayerLabelSize), "", 56,
                                  ui::palette::kAccent);
  entry->playerImage = ui::MakeImage("PlayerImage", root.transform(), Place::Centered({0, 0}, kPortraitSize),
                                     Color::white());
  entry->playerImage->raycastTarget = false;
}

void CardTemplate(GameObject& root) {
  ui::RectOf(&root)->set_sizeDelta(kCardSize);
  root.AddComponent<ShowCard>();
}

// The list under the window's title (a scroll view of the entries) and the big card over it.
template <class List>
List* AddList(GameObject* window, Vector2 size, const ui::WindowLook& look, float bottomMargin) {
  // For a 900 by 700 window with titleTop 20 and bottomMargin 20, top is 100 and the list 860 by
  // 580. Nothing clamps the height, so the window must be taller than top plus bottomMargin.
  const float top = look.titleTop + kTitleHeight + 10;
  const float height = size.y - top - bottomMargin;
  const Place listPlace = ui::At(ui::kTop, {0, -top}, {size.x - 2 * kSideMargin, height});
  // Made before the big card, because later siblings draw over earlier ones.
  engine::Image* viewport = ui::MakeImage("Viewport", window->transform(), listPlace, ui::palette::kListBackground);
  GameObject* content = ui::ScrollColumn(viewport);

  // The window's own big card, over its list: the records screens open in menus that have none.
  GameObject* bigCard = ui::Hidden(ui::MakeNode("BigCard", window->transform(), Place::Centered({0, 0}, kBigCardSize)));
  BuildBigCard(bigCard->transform());

  auto* list = window->AddComponent<List>();
  list->content = content;
  list->bigCard = bigCard;
  // The note hangs on the viewport, not on the content, so it neither scrolls nor takes a place
  // among the entries.
  list->emptyNote = ui::Hidden(ui::MakeCaption("NoRecords", viewport->transform(), Place::Fill(), kRowNoRecords, 36,
                                               kNoteColour)
                                   ->gameObject());
  return list;
}

}  // namespace

void RegisterRecordsPrefabs() {
  // Both templates need a RectTransform root, since their builders start by sizing it.
  engine::Prefabs::RegisterWith<engine::RectTransform>(ArchiveList::kEntryTemplate, EntryTemplate);
  engine::Prefabs::RegisterWith<engine::RectTransform>(ArchiveList::kCardTemplate, CardTemplate);
}

GameObject* BuildSlotRecordsWindow(engine::Transform* parent, Vector2 size, int32_t titleRow,
                                   const ui::WindowLook& look, float bottomMargin) {
  GameObject* window = ui::MakeWindow("ViewArchive", parent, size, titleRow, look);
  AddList<ViewArchive>(window, size, look, bottomMargin);
  return window;
}

GameObject* BuildChallengeRecordsWindow(engine::Transform* parent, Vector2 size, int32_t titleRow,
                                        const ui::WindowLook& look, SaveFile_Window* items, float bottomMargin) {
  GameObject* window = ui::MakeWindow("ViewArchive_Challenge", parent, size, titleRow, look);
  // AddList returns the component so that this window can also be given the archive window it
  // reads from.
  AddList<ViewArchive_Challenge>(window, size, look, bottomMargin)->saveFile_Window = items;
  return window;
}

// Call it once the buttons exist, and once per window, as each call adds another display.
Difficulty_Level* BuildDifficultyDisplay(GameObject* window) {
  auto* display = window->AddComponent<Difficulty_Level>();
  for (int32_t n = 1; n <= kDifficulties; ++n) {
    engine::Transform* button = window->transform()->Find("Difficulty_" + std::to_string(n));
    // A missing button is skipped without leaving a gap: without "Difficulty_3", "Difficulty_4"
    // would take index 2 instead of 3.
    if (!button) continue;
    display->level_ImageList.emplace_back(button->gameObject()->GetComponent<engine::Image>());
    if (auto* clickable = button->gameObject()->GetComponent<engine::Button>())
      ui::LabelOf(clickable)->color = kDarkCaption;
  }
  return display;
}

}  // namespace game
