#include "game/run/cards/big_card.h"

#include <algorithm>
#include <string>

#include "engine/core/time.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/data/game_manager.h"
#include "game/data/my_read_csv.h"
#include "game/run/cards/card_face.h"
#include "game/run/shop_config.h"
#include "game/scenes/ui_factory.h"

namespace game {

namespace {

using engine::GameObject;
using engine::Transform;

constexpr float kShopRevealSeconds = 0.02f;
const engine::Color kBoxColor{0.08f, 0.08f, 0.1f, 0.92f};

engine::Text* BoxText(GameObject* box) { return box ? box->GetComponentInChildren<engine::Text>(true) : nullptr; }

// A description box beside the card: a panel with its text, sized by the art.
GameObject* MakeDescribeBox(const std::string& name, Transform* parent, float x) {
  engine::Image* box = ui::MakeImage(name, parent, ui::Place::Centered({x, 0}, {340, 300}), kBoxColor);
  box->raycastTarget = false;
  ui::MakeText("Text", box->transform(), ui::Place::Centered({0, 0}, {310, 270}), "", 24, engine::Color::white(),
               engine::TextAlign::UpperLeft);
  box->gameObject()->SetActive(false);
  return box->gameObject();
}

}  // namespace

void BigCard::CardInitialized() {
  const GameManager& config = GameManager::config();
  currentSkillsList = MyReadCSV::FindInDictionary(config.CardTable(ID), ID);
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
  const std::string describe = LanguageText(MyReadCSV::FindInList(currentSkillsList, "describe"));
  for (GameObject* box : {describe_Left.get(), describe_Right.get()})
    if (engine::Text* text = BoxText(box)) {
      text->set_text(describe);
      text->language = config.language;
    }
}

void BigCard::Open(int32_t id, float revealAfter, bool leftBox) {
  ID = id;
  CardInitialized();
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
  if (scale.x < 1 || scale.y < 1 || scale.z < 1) {
    const float step = kGrowthPerSecond * engine::Time::deltaTime();
    t->set_localScale({std::min(1.0f, scale.x + step), std::min(1.0f, scale.y + step), std::min(1.0f, scale.z + step)});
  }
}

void BigCard::Reveal() {
  timer = 0;
  GameObject* chosen = describe_Left_Bool ? describe_Left.get() : describe_Right.get();
  for (GameObject* box : {describe_Left.get(), describe_Right.get()}) {
    if (!box) continue;
    const engine::Text* text = BoxText(box);
    box->SetActive(box == chosen && text && !text->text().empty());
  }
  for (Transform* child : transform()->children()) {
    GameObject* go = child->gameObject();
    if (go != describe_Left.get() && go != describe_Right.get()) go->SetActive(true);
  }
}

BigCard* BuildBigCard(Transform* holder) {
  GameObject* body = ui::MakeNode("BigCard", holder, ui::Place::Fill());
  body->transform()->SetAsFirstSibling();
  auto* bigCard = body->AddComponent<BigCard>();
  const float half = ui::RectOf(holder->gameObject())->sizeDelta().x * 0.5f;
  bigCard->describe_Left = MakeDescribeBox("Describe_Left", body->transform(), -half - 180);
  bigCard->describe_Right = MakeDescribeBox("Describe_Right", body->transform(), half + 180);
  bigCard->CardInitialized();  // builds the face, so the card is whole before its first opening
  return bigCard;
}

BigCard* HolderBigCard(GameObject* holder) {
  if (!holder || holder->transform()->childCount() == 0) return nullptr;
  return holder->transform()->GetChild(0)->gameObject()->GetComponent<BigCard>();
}

void ConcealBigCardHolder(GameObject* holder) {
  if (!holder) return;
  if (BigCard* bigCard = HolderBigCard(holder))
    for (Transform* child : bigCard->transform()->children()) child->gameObject()->SetActive(false);
  holder->SetActive(false);
}

void ShowBigCard(ShopConfig& shop, int32_t ID) {
  GameObject* holder = shop.bigCard.get();
  if (!holder) return;
  holder->SetActive(true);
  if (BigCard* view = HolderBigCard(holder)) view->Open(ID, kShopRevealSeconds, true);
  if (shop.BG_Image) shop.BG_Image->SetActive(true);
}

void ConcealBigCard(ShopConfig& shop) { ConcealBigCardHolder(shop.bigCard.get()); }

}  // namespace game
