/*
 * Assembles the card collection window out of scene objects and hands the parts the window works
 * with to its CardsWindow component. The Builder's constructor makes the window and that
 * component; Build then adds the close button, the filter column, the page of tiles and the ban
 * controls, and the bond tooltip last. Filters and tiles are both laid out downwards from `top_`,
 * which the constructor sets first. Clicks are bound to the components and not to the Builder,
 * which lives for a single BuildCardsWindow call.
 */
#include "game/scenes/cards_window_view.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/data/game_manager.h"
#include "game/data/icons.h"
#include "game/run/bonds/bond_templates.h"
#include "game/run/bonds/kizuna_text.h"
#include "game/run/collection/cards_card.h"
#include "game/run/collection/cards_window.h"
#include "game/run/collection/cards_window_type.h"
#include "game/scenes/ui_factory.h"

namespace game {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector2;
using ui::At;
using ui::Place;

// Language rows of the window's captions (its title is the "Cards" button's row).
namespace rows {
constexpr int32_t kTitle = 307;
constexpr int32_t kStarTier = 340;
constexpr int32_t kProfession = 341;
constexpr int32_t kFaction = 342;
constexpr int32_t kNoMatch = 343;
constexpr int32_t kAllCards = 344;
constexpr int32_t kBannedCards = 345;
}  // namespace rows

// Bonds of an element or a power are factions; every other bond (a way of fighting) is a profession.
constexpr std::array<std::string_view, 5> kFactions = {"fire", "frost", "lightning", "chaos", "nature"};

// Across, the filter column and the tiles fill the window almost exactly: the grid starts at 40 +
// 300 + 40 = 380 and is 5 x 250 + 4 x 20 = 1330 wide, so it ends at 1710 of 1760. A wider tile or
// a sixth column needs a wider window.
constexpr Vector2 kWindowSize{1760, 980};
constexpr float kTitleHeight = 80;
constexpr int kColumns = 5, kRows = 2;
constexpr Vector2 kTile{250, 340};
constexpr float kTileGap = 20;
constexpr float kFilterLeft = 40, kFilterWidth = 300;
constexpr Vector2 kStarButton{140, 56};
constexpr Vector2 kBondButton{88, 88};

const Color kBlack{0.03f, 0.03f, 0.05f, 1};
const Color kUnknownMark{0.35f, 0.36f, 0.42f, 1};
const Color kPromptFrame{1, 0.82f, 0.3f, 1};
constexpr float kFrameEdge = 6;
const Color kBanned{0.85f, 0.2f, 0.2f, 1};

class Builder {
 public:
  // `top_` is negative because y grows upwards from the window's top edge: a look with titleTop 20
  // gives -(20 + 80) = -100.
  Builder(Transform* parent, const ui::WindowLook& look) {
    window_ = ui::MakeWindow("Cards_Window", parent, kWindowSize, rows::kTitle, look);
    cards_ = window_->AddComponent<CardsWindow>();
    top_ = -(look.titleTop + kTitleHeight);
  }

  GameObject* Build(std::function<void()> onClose) {
    Transform* root = window_->transform();
    engine::Button* close =
        ui::MakeButton("Close", root, At(ui::kTopRight, {-10, -10}, {70, 70}), "X", ui::palette::kButton);
    // The window's own closing is bound before `onClose`, so the opener's part comes second. An
    // empty `onClose` is not bound at all, as calling an empty std::function throws.
    ui::Bind(close, cards_, &CardsWindow::OnClickClose);
    if (onClose) ui::OnClick(close, std::move(onClose));
    Filters();
    Pages();
    BanControls();
    // Last, so it draws over the tiles; opened by hovering, it lets the pointer through to what lies under it.
    cards_->kizunaText = BuildKizunaText(root);
    cards_->kizunaTextConfig = cards_->kizunaText->GetComponent<KizunaText>();
    cards_->kizunaText->AddComponent<engine::CanvasGroup>()->blocksRaycasts = false;
    // A bond button's tooltip opens clear of the whole filter column.
    const float halfTooltip = ui::RectOf(cards_->kizunaText.get())->sizeDelta().x / 2;
    // Runs after Filters, which creates the buttons, and after the tooltip exists, whose width it
    // needs. The distance counts from a button's centre: 300 - 44 + 20 = 276 plus half the tooltip
    // in the first bond column, 300 - 256 + 20 = 64 plus half in the third, so the tooltip lands
    // at the same x for each column.
    for (CardsWindow_Type* button : cards_->FilterButtons())
      if (button->IsBond())
        button->tooltipDistance =
            kFilterWidth - ui::RectOf(button->gameObject())->anchoredPosition().x + halfTooltip + kTileGap;
    return window_;
  }

 private:
  // A caption over a group of filter buttons, then the group's parent; gives the parent.
  GameObject* FilterGroup(const std::string& name, int32_t captionRow, float top, float height) {
    // The group's parent starts 50 below the caption's top: 40 for the caption and 10 of air. The
    // vertical steps in Filters count on the same 50.
    Transform* root = window_->transform();
    ui::MakeCaption(name + "Caption", root, At(ui::kTopLeft, {kFilterLeft, top}, {kFilterWidth, 40}), captionRow, 30,
                    Color::white(), engine::TextAlign::MiddleLeft);
    return ui::MakeNode(name, root, At(ui::kTopLeft, {kFilterLeft, top - 50}, {kFilterWidth, height}));
  }

  CardsWindow_Type* FilterButton(GameObject* group, int index, int perRow, Vector2 size, const char* typeName,
                                 const std::string& typeValue) {
    // Spreads the width the buttons leave free over the gaps between them: (300 - 2 x 140) / 1 =
    // 20 for stars, (300 - 3 x 88) / 2 = 18 for bonds. `perRow` must be at least 2, or this
    // divides by zero.
    const float gap = (kFilterWidth - size.x * static_cast<float>(perRow)) / static_cast<float>(perRow - 1);
    // The top left corner of the button in its group, rows running downwards. Index 4 with three
    // bonds per row is column 1 of row 1: x = 1 x (88 + 18) = 106, y = -(88 + 10) = -98.
    const Vector2 at{static_cast<float>(index % perRow) * (size.x + gap),
                     -static_cast<float>(index / perRow) * (size.y + 10)};
    // Pivoted on its centre, where its bond tooltip opens beside it.
    const Place place{{0, 1}, {0, 1}, {0.5f, 0.5f}, {at.x + size.x / 2, at.y - size.y / 2}, size};
    engine::Image* image = ui::MakeImage(typeName + typeValue, group->transform(), place, Color::white());
    auto* button = image->gameObject()->AddComponent<CardsWindow_Type>();
    button->cards_Window = window_;
    button->typeName = typeName;
    button->typeValue = typeValue;
    ui::Bind(image->gameObject()->AddComponent<engine::Button>(), button, &CardsWindow_Type::OnClick);
    return button;
  }

  void Filters() {
    constexpr int kStarsPerRow = 2;
    // Room for three rows of two star buttons, 3 x 66 = 198. The height is reserved here and not
    // measured from the buttons, so the groups below keep their place whatever the tier count.
    const float starsHeight = 3 * (kStarButton.y + 10);
    GameObject* stars = FilterGroup("Star", rows::kStarTier, top_, starsHeight);
    for (int32_t tier = 1; tier <= CardsWindow::kTierCount; ++tier)
      FilterButton(stars, tier - 1, kStarsPerRow, kStarButton, CardsWindow_Type::kStar, std::to_string(tier));
    cards_->star_transform = stars;

    std::vector<std::string> professions, factions;
    // Both lists keep the order of the configuration's names, which becomes the order of the
    // buttons. A bond missing from kFactions lands among the professions, so a new faction has to
    // be added there.
    for (const std::string& bond : GameManager::config().kizunaNameList)
      (std::find(kFactions.begin(), kFactions.end(), bond) != kFactions.end() ? factions : professions).push_back(bond);
    const float bondRows = 2 * (kBondButton.y + 10);
    // Each group takes 50 for its caption plus its reserved height; the faction group repeats the
    // step with the height of two bond rows, 2 x 98 = 196.
    const float professionTop = top_ - 50 - starsHeight;
    cards_->profession_transform = BondButtons("Profession", CardsWindow_Type::kProfession, rows::kProfession,
                                               professionTop, bondRows, professions);
    cards_->faction_transform = BondButtons("Faction", CardsWindow_Type::kFaction, rows::kFaction,
                                            professionTop - 50 - bondRows, bondRows, factions);
  }

  GameObject* BondButtons(const std::string& name, const char* typeName, int32_t captionRow, float top, float height,
                          const std::vector<std::string>& bonds) {
    constexpr int kPerRow = 3;
    GameObject* group = FilterGroup(name, captionRow, top, height);
    for (size_t i = 0; i < bonds.size(); ++i) {
      CardsWindow_Type* button = FilterButton(group, static_cast<int>(i), kPerRow, kBondButton, typeName, bonds[i]);
      // Anchored from 12% to 88% of the button with no extra size, so the icon keeps a margin and
      // follows the button's size: about 67 units on a button of 88.
      engine::Image* icon =
          ui::MakeImage("Icon", button->transform(), {{0.12f, 0.12f}, {0.88f, 0.88f}, {0.5f, 0.5f}, {0, 0}, {0, 0}},
                        Color::white(), KizunaIconSprite(bonds[i]));
      // Leaves the pointer to the button underneath, which handles both the click and the
      // hovering.
      icon->raycastTarget = false;
    }
    return group;
  }

  void Pages() {
    Transform* root = window_->transform();
    const float gridWidth = kColumns * kTile.x + (kColumns - 1) * kTileGap;
    const float gridHeight = kRows * kTile.y + (kRows - 1) * kTileGap;
    const float gridLeft = kFilterLeft + kFilterWidth + 40;
    // Turns a position counted from the window's top left into one counted from its centre.
    // Across: 380 + 1330 / 2 - 1760 / 2 = 165. Down, with `top_` at -100: 490 - 100 - 350 = 40.
    const Vector2 centre{gridLeft + gridWidth / 2 - kWindowSize.x / 2, kWindowSize.y / 2 + top_ - gridHeight / 2};
    GameObject* pages = ui::MakeNode("CardsPages", root, Place::Centered(centre, {gridWidth, gridHeight}));
    cards_->cardsPages = pages;
    for (int i = 0; i < kColumns * kRows; ++i) {
      // Slots run left to right, then down, around the grid's centre. Slot 0 lies at ((0 - 2) x
      // 270, 0.5 x 360) = (-540, 180), slot 9 at (540, -180). The 2.0f keeps the half row of a
      // two-row grid, which an integer division would drop.
      const Vector2 at{(static_cast<float>(i % kColumns) - (kColumns - 1) / 2.0f) * (kTile.x + kTileGap),
                       ((kRows - 1) / 2.0f - static_cast<float>(i / kColumns)) * (kTile.y + kTileGap)};
      GameObject* slot = ui::MakeNode("Slot" + std::to_string(i + 1), pages->transform(), Place::Centered(at, kTile));
      Tile(ui::MakeNode("Card", slot->transform(), Place::Fill())->transform());
    }
    engine::Text* none =
        ui::MakeCaption("NoMatch", root, Place::Centered(centre, {gridWidth, 80}), rows::kNoMatch, 36, kUnknownMark);
    cards_->emptyText = ui::Hidden(none->gameObject());

    // The arrows and the page number share a line whose centre is 60 below the grid's bottom edge,
    // so they move along with the tile sizes.
    const float below = centre.y - gridHeight / 2 - 60;
    engine::Button* left = ui::MakeButton("Left_Button", root, Place::Centered({centre.x - 160, below}, {90, 70}), "<",
                                          ui::palette::kButton);
    cards_->left_Button = ui::Bind(left, cards_, &CardsWindow::OnClickLeftButton)->gameObject();
    engine::Button* right = ui::MakeButton("Right_Button", root, Place::Centered({centre.x + 160, below}, {90, 70}),
                                           ">", ui::palette::kButton);
    cards_->right_Button = ui::Bind(right, cards_, &CardsWindow::OnClickRightButton)->gameObject();
    cards_->pageText = ui::MakeText("Page", root, Place::Centered({centre.x, below}, {200, 60}), "", 34);
  }

  // A tile on `holder`: the face under a canvas group, the ban mark, the cover of a card never met and the hover
  // frame, in drawing order.
  void Tile(Transform* holder) {
    // Transparent, yet it covers the whole tile and so gives the button an area for the pointer to
    // hit.
    engine::Image* target = ui::MakeImage("Cards_card", holder, Place::Fill(), Color::clear());
    auto* tile = target->gameObject()->AddComponent<Cards_card>();
    tile->cards_Window = window_;
    ui::Bind(target->gameObject()->AddComponent<engine::Button>(), tile, &Cards_card::OnClick);
    Transform* t = target->transform();
    GameObject* content = ui::MakeNode("Content", t, Place::Fill());
    // The canvas group sits on the face's parent alone: a change of its alpha fades the face and
    // leaves the ban mark, the cover and the hover frame at full strength, as they are siblings.
    tile->card_Alpha = content->AddComponent<engine::CanvasGroup>();
    engine::Image* lock =
        ui::MakeImage("Lock", t, At(ui::kTopRight, {-8, -8}, {64, 64}), kBanned, IconSprite("cancel"));
    // The mark must not swallow clicks meant for the tile below it.
    lock->raycastTarget = false;
    tile->card_Lock = ui::Hidden(lock->gameObject());
    // Never met: a dark card with a question mark, which also takes the pointer off the face's bond icons.
    engine::Image* black = ui::MakeImage("Black", t, Place::Fill(), kBlack, "Arts/card1");
    ui::MakeText("Unknown", black->transform(), Place::Fill(), "?", 140, kUnknownMark);
    tile->card_Black = ui::Hidden(black->gameObject());
    // The hover frame: a gold edge just outside the card.
    GameObject* prompt =
        ui::MakeNode("Prompt", t, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {2 * kFrameEdge, 2 * kFrameEdge}});
    // Top, bottom, left and right. Each edge stretches along its side and is pivoted on it, so its
    // 6 units of thickness grow inwards and fill just the strip between the frame's outline and
    // the card.
    const Place edges[] = {{{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, kFrameEdge}},
                           {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, kFrameEdge}},
                           {{0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {kFrameEdge, 0}},
                           {{1, 0}, {1, 1}, {1, 0.5f}, {0, 0}, {kFrameEdge, 0}}};
    for (const Place& edge : edges)
      ui::MakeImage("Edge", prompt->transform(), edge, kPromptFrame)->raycastTarget = false;
    tile->prompt = ui::Hidden(prompt);
  }

  // The view buttons (all cards, banned ones) and the ban counter: hidden and empty while no ban is allowed.
  void BanControls() {
    Transform* root = window_->transform();
    // Makes one view button, hides it and gives its object. The offsets -420 and -160 lie 260
    // apart, which leaves 20 between two buttons of 240.
    auto view = [&](const std::string& name, float x, int32_t row, void (CardsWindow::*action)()) {
      engine::Button* button =
          ui::MakeCaptionedButton(name, root, At(ui::kTopRight, {x, -20}, {240, 60}), row, Color::white());
      ui::Hidden(ui::Bind(button, cards_, action)->gameObject());
      return button->gameObject();
    };
    cards_->all_Button = view("All_Button", -420, rows::kAllCards, &CardsWindow::OnClickAllCards);
    cards_->nonuse_Button = view("Nonuse_Button", -160, rows::kBannedCards, &CardsWindow::OnClickLockCards);
    cards_->allCards = cards_->all_Button->GetComponent<engine::Image>();
    cards_->lockCards = cards_->nonuse_Button->GetComponent<engine::Image>();
    cards_->nonuseCardsText = ui::MakeText("NonuseCardsText", root, At(ui::kBottomRight, {-40, 30}, {400, 50}), "", 30,
                                           Color::white(), engine::TextAlign::MiddleRight);
  }

  // Both belong to the scene and live on after the Builder, which merely fills them in.
  GameObject* window_ = nullptr;
  CardsWindow* cards_ = nullptr;
  float top_ = 0;  // where the filters and the page start below the window's top, clear of its title
};

}  // namespace

GameObject* BuildCardsWindow(Transform* parent, const ui::WindowLook& look, std::function<void()> onClose) {
  return Builder(parent, look).Build(std::move(onClose));
}

}  // namespace game
