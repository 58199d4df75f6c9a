/*
 * Draws a collection tile from a card id and the saved grade, and lets a click move its family
 * into or out of the ban list. CardInitialized does the drawing and runs again after each click,
 * taking the ban state from the window each time. Hovering makes a bubble from describe_Obj, and
 * CloseDescribe destroys it on exit, on disable or when the page is redrawn.
 */
#include "game/run/collection/cards_card.h"

#include <algorithm>
#include <array>
#include <memory>

#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/io/prefs.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/data/game_manager.h"
#include "game/data/language.h"
#include "game/data/my_read_csv.h"
#include "game/run/cards/card_face.h"
#include "game/run/collection/cards_window.h"
#include "game/run/collection/kizuna_cards_card.h"
#include "game/scenes/ui_factory.h"

namespace game {

namespace {

using engine::GameObject;

// Grades run from 0 to this value and are added to a card's id to find the row shown.
constexpr int32_t kTopGrade = 2;
constexpr float kBubbleWidth = 340, kBubblePadding = 30, kBubbleFont = 26;
const engine::Color kBubble{0.08f, 0.08f, 0.1f, 0.97f};

// The description bubble: a panel hanging from its top edge, whose text the tile fills and sizes it to.
void DescribeBubble(GameObject& root) {
  engine::RectTransform* rect = ui::RectOf(&root);
  rect->set_pivot({0.5f, 1});
  rect->set_sizeDelta({kBubbleWidth, 100});
  auto* panel = root.AddComponent<engine::Image>();
  panel->color = kBubble;
  panel->raycastTarget = false;  // the pointer stays on the tile under it
  // Stretched over the panel with the padding taken off its size, the text is 310 wide in the 340
  // wide bubble and follows the height the tile sets later.
  ui::MakeText("Text", root.transform(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-kBubblePadding, -kBubblePadding}}, "",
               kBubbleFont, engine::Color::white(), engine::TextAlign::UpperLeft);
}

// The highest grade met of a card, from the shop's card records; none when never met.
std::optional<int32_t> GradeMet(int32_t id) {
  const std::string key = std::to_string(id);
  // No record differs from a grade of 0: the first blacks the tile out, the second shows the card
  // at its base id.
  if (!engine::PlayerPrefs::HasKey(key)) return std::nullopt;
  return std::clamp(engine::PlayerPrefs::GetInt(key), 0, kTopGrade);  // a hand-edited record stays a grade
}

}  // namespace

Cards_card::Cards_card()
    : describe_Obj("CardsWindow/Describe", DescribeBubble,
                   [] { return std::unique_ptr<engine::Transform>(new engine::RectTransform()); }) {}

// A window reached through cards_Window comes first, then one among the parents, and the result is
// kept. It can be null: CardInitialized then treats the card as not banned, and OnClick does
// nothing.
CardsWindow* Cards_card::Window() {
  if (!cardsWindow && cards_Window) cardsWindow = cards_Window->GetComponent<CardsWindow>();
  if (!cardsWindow) cardsWindow = gameObject()->GetComponentInParent<CardsWindow>();
  return cardsWindow.get();
}

void Cards_card::CardInitialized(int32_t id, bool m_describe) {
  tagID = CardId::FamilyId(id);
  ID = id;
  const std::optional<int32_t> grade = GradeMet(id);
  show = grade.has_value();
  if (card_Black) card_Black->SetActive(!show);
  // A card with id 1200 met at grade 2 is drawn from row 1202; a card never met uses its own id
  // for the lookup.
  const int32_t shownId = id + grade.value_or(0);
  currentSkillsList = MyReadCSV::FindInDictionary(GameManager::config().CardTable(shownId), shownId);

  if (card_Alpha) {
    const CardFace* face = CardFace::Fill(card_Alpha->gameObject(), shownId, CardSize::Large);
    kizuna1 = face->kizuna[0];
    kizuna2 = face->kizuna[1];
    kizuna3 = face->kizuna[2];
    space1 = face->space1;
    space2 = face->space2;
    const std::array<GameObject*, 3> marks = {kizuna1.get(), kizuna2.get(), kizuna3.get()};
    for (size_t k = 0; k < marks.size(); ++k) {
      if (!marks[k] || !marks[k]->activeSelf()) continue;
      auto* icon = marks[k]->GetComponent<Kizuna_Cards_Card>();
      // A redraw reuses the component, so a mark doesn't gather one more each time.
      if (!icon) icon = marks[k]->AddComponent<Kizuna_Cards_Card>();
      // Marks count from 0 and columns from 1, so mark 0 reads "kizuna1".
      icon->kizunaName = MyReadCSV::FindInList(currentSkillsList, "kizuna" + std::to_string(k + 1));
      icon->cards_Window = cards_Window;
      marks[k]->GetComponent<engine::Image>()->raycastTarget = true;  // its hover opens the bond's tooltip
    }
  }

  const CardsWindow* window = Window();
  // Bans are held by family, so the tag is looked up and not the card id.
  usable = !(window && window->IsBanned(tagID));
  if (card_Lock) card_Lock->SetActive(!usable);
  // Never met comes before banned: such a tile is fully transparent whatever its ban state.
  if (card_Alpha) card_Alpha->alpha = !show ? 0.0f : usable ? 1.0f : kBannedAlpha;

  describe_Str = Language::RowText(MyReadCSV::FindInList(currentSkillsList, "describe"));
  // A page redraw passes true, since an open bubble would still describe the card shown before.
  // The redraw after a click passes false, and the bubble stays open under the pointer.
  if (m_describe && describe) CloseDescribe();
}

void Cards_card::OnClick() {
  if (!show) return;
  CardsWindow* window = Window();
  if (!window) return;
  if (!usable)
    window->Unban(tagID);
  else
    window->Ban(tagID);
  // Redrawn even when Ban refused for lack of room: the state is read back from the window, so the
  // tile then stays unlocked.
  CardInitialized(ID, false);
}

void Cards_card::OnPointerEnter(engine::PointerEventData&) {
  if (show && !describe_Str.empty() && !describe) {
    describe = engine::Instantiate(describe_Obj, transform());
    engine::Transform* bubble = describe->transform();
    bubble->set_localScale(engine::Vector3::one());
    // The tile sits in a holder inside its page slot, so the slot is two parents up; without one
    // the bubble opens on the left.
    const engine::Transform* slot = transform()->parent() ? transform()->parent()->parent() : nullptr;
    const bool onTheLeft = slot && slot->localPosition().x < kLeftOfPageBelow;
    const engine::RectF tile = ui::RectOf(gameObject())->rect();
    // Half the tile, the gap and half the bubble: a tile 200 wide gives 100 + 15 + 170 = 285.
    const float beside = tile.w / 2 + kBubbleGap + kBubbleWidth / 2;
    bubble->set_localPosition(transform()->localPosition() +
                              engine::Vector3(onTheLeft ? beside : -beside, tile.h / 2, 0));
    if (auto* text = describe->GetComponentInChildren<engine::Text>(true)) {
      text->set_text(describe_Str);
      text->language = GameManager::config().language;
      ui::RectOf(describe.get())->set_sizeDelta({kBubbleWidth, text->preferredHeight() + kBubblePadding});
    }
    // Over the neighbouring tiles: under an ancestor that draws after them, where it stands.
    engine::Transform* over = transform();
    for (int i = 0; i < kBubbleAncestor && over->parent(); ++i) over = over->parent();
    // Moved last, because the position above is set while the bubble is still a child of the tile.
    bubble->SetParent(over, true);
  }
  if (prompt) prompt->SetActive(true);
}

void Cards_card::OnPointerExit(engine::PointerEventData&) { CloseDescribe(); }

// An open bubble hangs under a higher ancestor, so it has to be destroyed here and would not
// vanish with the tile.
void Cards_card::CloseDescribe() {
  if (describe) engine::Object::Destroy(describe.get());
  describe = nullptr;
  if (prompt) prompt->SetActive(false);
}

}  // namespace game
