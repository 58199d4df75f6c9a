/*
 * Builds, fills, reveals and hides the enlarged card. BuildBigCard makes the body and two
 * description boxes once; each Open then refills them through CardInitialized, which leaves the
 * drawing to a large CardFace and keeps references to its parts. Open only starts the countdown
 * that Update runs down to Reveal. ConcealBigCardHolder hides the content again, which the next
 * opening relies on to start bare.
 */
#include "game/data/language.h"
#include "game/run/cards/big_card.h"

#include <algorithm>
#include <string>

#include "engine/core/time.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/data/game_manager.h"
#include "game/data/my_read_csv.h"
#include "game/run/cards/card_face.h"
#include "game/scenes/ui_factory.h"

namespace game {

namespace {

using engine::GameObject;
using engine::Transform;

const engine::Color kBoxColor{0.08f, 0.08f, 0.1f, 0.92f};
constexpr float kBoxWidth = 340, kBoxPadding = 16, kBoxGap = 20;

// The search includes inactive objects, since the boxes are hidden while their text is filled.
engine::Text* BoxText(GameObject* box) { return box ? box->GetComponentInChildren<engine::Text>(true) : nullptr; }

// A description box beside the card, its top level with the card's: a panel as tall as its wrapped text.
GameObject* MakeDescribeBox(const std::string& name, Transform* parent, float x, float top) {
  // The pivot is at the top edge and the height starts at 0, so the fitter below makes the box
  // grow downward from `top`.
  const ui::Place place{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 1}, {x, top}, {kBoxWidth, 0}};
  engine::Image* box = ui::MakeImage(name, parent, place, kBoxColor);
  box->raycastTarget = false;
  auto* column = box->gameObject()->AddComponent<engine::VerticalLayoutGroup>();
  column->padding = {kBoxPadding, kBoxPadding, kBoxPadding, kBoxPadding};
  column->childControlWidth = column->childControlHeight = true;
  column->childForceExpandWidth = true;
  column->childForceExpandHeight = false;
  box->gameObject()->AddComponent<engine::ContentSizeFitter>()->verticalFit =
      engine::ContentSizeFitter::FitMode::PreferredSize;
  ui::MakeText("Text", box->transform(), ui::Place::Fill(), "", 24, engine::Color::white(), engine::TextAlign::UpperLeft);
  box->gameObject()->SetActive(false);
  return box->gameObject();
}

}  // namespace

void BigCard::CardInitialized() {
  const GameManager& config = GameManager::config();
  currentSkillsList = MyReadCSV::FindInDictionary(config.CardTable(ID), ID);
  // Fill reuses the face it built earlier, so a reopened card changes its content without new
  // objects.
  CardFace* face = CardFace::Fill(gameObject(), ID, CardSize::Large);
  card = face->card;
  frame = face->frame;
  star = face->star;
  m_name = face->m_name;
  explain = face->explain;
  cd = face->cd;
  kizuna1 = face->kizuna[0];
  kizuna2 = face->kizuna[1];
  kizuna3 = face->kizuna[2];
  space1 = face->space1;
  space2 = face->space2;
  // The big card always shows a badge: the empty one for a card outside the six tiers.
  star->sprite = StarSprite(MyReadCSV::FindInList_Int(currentSkillsList, "star"), "Arts/star0");
  star->gameObject()->SetActive(true);
  const std::string describe = Language::RowText(MyReadCSV::FindInList(currentSkillsList, "describe"));
  // Both boxes get the text, because the side is chosen only at Reveal.
  for (GameObject* box : {describe_Left.get(), describe_Right.get()})
    if (engine::Text* text = BoxText(box)) {
      text->set_text(describe);
      text->language = config.language;
    }
}

void BigCard::Open(int32_t id, float revealAfter, bool leftBox) {
  ID = id;
  CardInitialized();
  // Must be above 0: Update calls Reveal only when a running countdown reaches zero.
  timer = revealAfter;
  describe_Left_Bool = leftBox;
  describe_Right_Bool = !leftBox;
}

void BigCard::Update() {
  if (timer > 0) {
    timer -= engine::Time::deltaTime();
    if (timer <= 0) Reveal();
  }
  Transform* t = transform();
  const engine::Vector3 scale = t->localScale();
  // Growth is independent of the countdown. A card opened at scale 0.3 needs 0.7 / 3.5 = 0.2 s to
  // reach 1, where each axis is capped.
  if (scale.x < 1 || scale.y < 1 || scale.z < 1) {
    const float step = kGrowthPerSecond * engine::Time::deltaTime();
    t->set_localScale({std::min(1.0f, scale.x + step), std::min(1.0f, scale.y + step), std::min(1.0f, scale.z + step)});
  }
}

void BigCard::Reveal() {
  timer = 0;
  GameObject* chosen = describe_Left_Bool ? describe_Left.get() : describe_Right.get();
  // Both boxes are set, so one left open on the other side goes away; a chosen box with empty text
  // stays hidden too.
  for (GameObject* box : {describe_Left.get(), describe_Right.get()}) {
    if (!box) continue;
    const engine::Text* text = BoxText(box);
    box->SetActive(box == chosen && text && !text->text().empty());
  }
  // The shown box takes its text's height now, not a frame later.
  for (GameObject* box : {describe_Left.get(), describe_Right.get()}) {
    if (!box) continue;
    // The text is laid out before its box, whose height is derived from it.
    if (box->transform()->childCount() > 0)
      engine::LayoutRebuilder::ForceRebuildLayoutImmediate(ui::RectOf(box->transform()->GetChild(0)->gameObject()));
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(ui::RectOf(box));
  }
  // Shows the remaining children, such as the face. The boxes are skipped, or the one just hidden
  // would come back.
  for (Transform* child : transform()->children()) {
    GameObject* go = child->gameObject();
    if (go != describe_Left.get() && go != describe_Right.get()) go->SetActive(true);
  }
}

BigCard* BuildBigCard(Transform* holder) {
  GameObject* body = ui::MakeNode("BigCard", holder, ui::Place::Fill());
  // HolderBigCard looks only at the first child, so the body has to stay in front of its siblings.
  body->transform()->SetAsFirstSibling();
  auto* bigCard = body->AddComponent<BigCard>();
  const auto* rect = dynamic_cast<const engine::RectTransform*>(holder);
  const float halfWidth = rect ? rect->rect().w * 0.5f : 0, halfHeight = rect ? rect->rect().h * 0.5f : 0;
  // Distance from the card's centre to a box's centre. For a holder 400 wide it is 200 + 20 + 170
  // = 390, so the box's near edge lies at 220, 20 past the card.
  const float beside = halfWidth + kBoxGap + kBoxWidth * 0.5f;
  bigCard->describe_Left = MakeDescribeBox("Describe_Left", body->transform(), -beside, halfHeight);
  bigCard->describe_Right = MakeDescribeBox("Describe_Right", body->transform(), beside, halfHeight);
  bigCard->CardInitialized();  // builds the face, so the card is whole before its first opening
  return bigCard;
}

// Null too when the holder is null, has no children or has a first child without a BigCard.
BigCard* HolderBigCard(GameObject* holder) {
  if (!holder || holder->transform()->childCount() == 0) return nullptr;
  return holder->transform()->GetChild(0)->gameObject()->GetComponent<BigCard>();
}

void ConcealBigCardHolder(GameObject* holder) {
  if (!holder) return;
  // A holder without a BigCard skips this step and is still hidden itself.
  if (BigCard* bigCard = HolderBigCard(holder))
    for (Transform* child : bigCard->transform()->children()) child->gameObject()->SetActive(false);
  holder->SetActive(false);
}

}  // namespace game
