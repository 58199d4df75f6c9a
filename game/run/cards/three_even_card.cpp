/*
 * Runs one choice of a reward window: it fills the large face, shows a bubble and a highlight on
 * hover, and reports a click by the card's place among its siblings. CardInitialized reads the
 * description that OnPointerEnter needs, so no bubble opens before it has run. Exit, click and
 * disable all end in CloseDescribe, which removes the bubble and hides the highlight.
 */
#include "game/data/language.h"
#include "game/run/cards/three_even_card.h"

#include "engine/core/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/data/game_manager.h"
#include "game/data/my_read_csv.h"
#include "game/run/cards/card_face.h"
#include "game/run/shop_actions.h"
#include "game/run/shop_config.h"
#include "game/scenes/ui_factory.h"

namespace game {

namespace {

using engine::GameObject;

const engine::Color kBubble{0.08f, 0.08f, 0.1f, 0.94f};
const engine::Color kHighlight{1, 0.85f, 0.3f, 0.35f};

// The description bubble: a panel whose text child the card fills.
void DescribeBubble(GameObject& root) {
  ui::RectOf(&root)->set_sizeDelta({360, 260});
  auto* panel = root.AddComponent<engine::Image>();
  panel->color = kBubble;
  panel->raycastTarget = false;  // the pointer stays on the card under it
  ui::MakeText("Text", root.transform(), ui::Place::Centered({0, 0}, {330, 230}), "", 24, engine::Color::white(),
               engine::TextAlign::UpperLeft);
}

}  // namespace

// The last argument gives the template's root a RectTransform, which DescribeBubble needs to set
// its size.
ThreeEvenCard::ThreeEvenCard()
    : describe_Obj("ThreeEvenCard/Describe", DescribeBubble,
                   [] { return std::unique_ptr<engine::Transform>(new engine::RectTransform()); }) {}

void ThreeEvenCard::Start() {
  if (auto* button = GetComponentInChildren<engine::Button>(true)) button->onClick.AddListener([this] { OnClick(); });
  CardWidget::Start();
}

void ThreeEvenCard::CardInitialized() {
  CardFace* face = CardFace::Fill(gameObject(), ID, CardSize::Large, 0, true);  // its bond marks open their tooltips
  kizuna1 = face->kizuna[0];
  kizuna2 = face->kizuna[1];
  kizuna3 = face->kizuna[2];
  space1 = face->space1;
  space2 = face->space2;
  ShowCard();
  describe_Str = Language::RowText(MyReadCSV::FindInList(currentSkillsList, "describe"));
  if (!prompt) {
    engine::Image* highlight = ui::MakeImage("Prompt", transform(), ui::Place::Fill(), kHighlight);
    highlight->raycastTarget = false;
    prompt = highlight->gameObject();
  }
  prompt->SetActive(false);
}

void ThreeEvenCard::OnClick() {
  Bind();
  CloseDescribe();
  // The sibling index is the choice, so reordering the window's children changes what a click
  // takes.
  if (shopConfig) ShopActions::ChooseReward(*shopConfig, transform()->GetSiblingIndex());
}

void ThreeEvenCard::OnPointerEnter(engine::PointerEventData&) {
  Bind();
  // A bubble already open is kept, so a repeated enter makes no second one. Without a description
  // or a shop canvas only the highlight shows.
  if (!describe_Str.empty() && shopCanvas && !describe) {
    describe = engine::Instantiate(describe_Obj, shopCanvas->transform());
    describe->transform()->set_localScale(engine::Vector3::one());
    const engine::Vector3 at = transform()->localPosition();
    // A card at x = 100 gets its bubble at 515, one at x = 600 at 435.
    describe->transform()->set_localPosition(at + (at.x < kLeftHalfBelow ? kBubbleRight : kBubbleLeft));
    if (auto* text = describe->GetComponentInChildren<engine::Text>(true)) {
      text->set_text(describe_Str);
      text->language = GameManager::config().language;
    }
  }
  if (prompt) prompt->SetActive(true);
}

void ThreeEvenCard::OnPointerExit(engine::PointerEventData&) { CloseDescribe(); }

// The bubble is a child of the shop canvas, so hiding the card alone would leave it on screen.
// Clearing the reference lets the next hover make a new one.
void ThreeEvenCard::CloseDescribe() {
  if (describe) engine::Object::Destroy(describe.get());
  describe = nullptr;
  if (prompt) prompt->SetActive(false);
}

}  // namespace game
