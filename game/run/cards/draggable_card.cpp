/*
 * Runs a drag of a row card from pick-up to drop. OnBeginDrag asks the shop action for leave,
 * measures the bands, lifts the card body onto the shop object and captures the row; OnDrag moves
 * the body and lets the widget react; OnEndDrag puts the body back before the widget's drop acts.
 * A drag whose row closes or whose widget is disabled ends through Abandon instead. `drag` gates
 * the later steps, and `bigCardBool` on the shop object holds off clicks until the drag ends.
 */
#include "game/run/cards/draggable_card.h"

#include <algorithm>
#include <optional>

#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen.h"
#include "game/run/shop_actions.h"
#include "game/run/shop_config.h"

namespace game {

using engine::GameObject;
using engine::Ref;
using engine::Vector2;

namespace {

// The pointer of an event (output pixels, y down) in world space (y up).
Vector2 WorldPointer(const engine::PointerEventData& eventData) {
  // On a screen 1080 high, a pointer at y 200 becomes world y 880.
  return {eventData.position.x, static_cast<float>(engine::Screen::height()) - eventData.position.y};
}

// Null for an object without a rect transform (or none).
engine::RectTransform* RectOf(GameObject* go) {
  return go ? dynamic_cast<engine::RectTransform*>(go->transform()) : nullptr;
}

// The place of `go` in a captured row (the row's length when it is not there).
int32_t IndexIn(const std::vector<Ref<GameObject>>& slots, const GameObject* go) {
  return static_cast<int32_t>(std::find(slots.begin(), slots.end(), go) - slots.begin());
}

GameObject* BodyOf(GameObject* slot) {
  engine::Transform* t = slot ? slot->transform() : nullptr;
  return t && t->childCount() > 0 ? t->GetChild(0)->gameObject() : nullptr;
}

}  // namespace

std::vector<Ref<GameObject>> CaptureRow(const Ref<GameObject>& row) {
  std::vector<Ref<GameObject>> slots;
  for (GameObject* slot : ShopConfig::Slots(row)) slots.emplace_back(slot);
  return slots;
}

// With slots at x 100, 200, 300 and 400, the last one dragged to 150 takes the place of the slot
// at 200, the first lying right of 150. The first one dragged to 350 takes the place of the slot
// at 300.
void MoveSlotTo(std::vector<Ref<GameObject>>& slots, int32_t& index, float x) {
  const auto k = static_cast<size_t>(index);
  if (index < 0 || k >= slots.size() || !slots[k]) return;
  GameObject* own = slots[k].get();
  // A slot gone since the capture counts as lying at x, so neither strict comparison below picks
  // it.
  auto xOf = [&](size_t i) { return slots[i] ? slots[i]->transform()->position().x : x; };
  std::optional<size_t> to;
  if (x < xOf(k)) {
    for (size_t i = 0; i < k && !to; ++i)
      if (xOf(i) > x) to = i;
  } else {
    // The test runs before the decrement, so i goes from the last slot down to k + 1 and cannot
    // wrap below zero.
    for (size_t i = slots.size(); i-- > k + 1 && !to;)
      if (xOf(i) < x) to = i;
  }
  if (!to || !slots[*to]) return;
  own->transform()->SetSiblingIndex(slots[*to]->transform()->GetSiblingIndex());
  engine::Transform* row = own->transform()->parent();
  if (!row) return;
  // The move shifts the slots in between, so list and index are both read afresh from the row.
  slots = CaptureRow(row->gameObject());
  index = IndexIn(slots, own);
}

// ---- the deployed row's gap ----

void DeployedGap::Follow(ShopConfig& shop, float x, bool inDeployedBand) {
  if (!inDeployedBand) {
    DropReadyMyCard();
    return;
  }
  ReadyMyCard(shop);
  if (readyMyCard) MoveMyCard(x);
}

int32_t DeployedGap::Close(ShopConfig& shop) {
  // Read before the drop, which clears readyMyCard. Without a gap, a row of 3 cards gives 3, the
  // place after its last card.
  const int32_t at = readyMyCard ? currentMyCardNum : static_cast<int32_t>(ShopConfig::Slots(shop.myCards).size());
  DropReadyMyCard();
  return at;
}

void DeployedGap::ReadyMyCard(ShopConfig& shop) {
  // A gap already open is kept, so repeated drag events take one slot from the pool, not one each.
  if (readyMyCard || static_cast<int32_t>(ShopConfig::Slots(shop.myCards).size()) >= shop.myCardNum) return;
  GameObject* slot = ShopConfig::TakeSlot("MyCard", shop.myCards);
  if (!slot) return;
  if (GameObject* body = BodyOf(slot)) body->SetActive(false);
  // No card stands here: whoever reads the row before the drop sees none.
  if (auto* card = SlotWidget<CardWidget>(slot)) card->ID = 0;
  readyMyCard = slot;
  myCardsList = CaptureRow(shop.myCards);
  currentMyCardNum = IndexIn(myCardsList, slot);
}

void DeployedGap::DropReadyMyCard() {
  GameObject* slot = readyMyCard.get();
  readyMyCard = nullptr;
  myCardsList.clear();
  if (!slot) return;
  // Undoes the hiding in ReadyMyCard, so that the slot goes back to the pool with its body shown.
  if (GameObject* body = BodyOf(slot)) body->SetActive(true);
  ReturnSlot("MyCard", slot);
}

// ---- the dragged card ----

bool DraggableCard::AboveOffersLowerEdge(const ShopConfig& shop, float y) { return y > shop.shopCards_Y_Down; }
bool DraggableCard::InDeployedBand(const ShopConfig& shop, float y) {
  return y > shop.myCards_Y_Down && y < shop.myCards_Y_Up;
}
bool DraggableCard::AtOrBelowDeployed(const ShopConfig& shop, float y) { return y <= shop.myCards_Y_Down; }
bool DraggableCard::BelowBenchUpperEdge(const ShopConfig& shop, float y) { return y < shop.headCards_Y_Up; }

void DraggableCard::Start() {
  thisButton = GetComponentInChildren<engine::Button>(true);
  if (thisButton) thisButton->onClick.AddListener([this] { OnClick(); });
  CardWidget::Start();
  ShowFace();
}

void DraggableCard::OnClick() {
  Bind();
  if (!shopConfig || !shopConfig->bigCardBool || shopConfig->timer > 0) return;
  shopConfig->ShowBigCard(ID);
  Clicked();
}

void DraggableCard::OnBeginDrag(engine::PointerEventData& eventData) {
  Bind();
  if (!shopConfig) return;
  ShopConfig& shop = *shopConfig;
  shop.bigCardBool = false;  // also when the pick-up is refused: the drag's release is no click
  if (ShopActions::PickUp(shop, cardParent.get()) != ShopActionResult::Done) return;
  shop.GetCards_Y();
  shop.ConcealBigCard();
  PickedUp();
  drag = true;
  Lift(WorldPointer(eventData));
  // Lifting moved only the body, so the slot is still found among its row's children.
  cardsList = CaptureRow(cardParent->transform()->parent()->gameObject());
  currentCardNum = IndexIn(cardsList, cardParent.get());
}

void DraggableCard::OnDrag(engine::PointerEventData& eventData) {
  if (!drag || !shopConfig) return;
  if (RowClosed()) {
    Abandon();
    return;
  }
  const Vector2 pointer = WorldPointer(eventData);
  // body_ is empty when Lift found no rect or canvas; the widget still gets the pointer below.
  if (GameObject* body = body_.get()) body->transform()->set_position({pointer.x, pointer.y, 0});
  Dragged(*shopConfig, pointer.x, pointer.y);
}

void DraggableCard::OnEndDrag(engine::PointerEventData& eventData) {
  if (!shopConfig) return;
  // Also restored after a refused pick-up, since OnBeginDrag cleared it before asking; clicks
  // would otherwise stay blocked.
  shopConfig->bigCardBool = true;
  if (!drag) return;
  if (RowClosed()) {
    Abandon();
    return;
  }
  // Cleared before the drop: if the shop action disables this widget, OnDisable finds no drag to
  // abandon.
  drag = false;
  PutBack();
  const Vector2 pointer = WorldPointer(eventData);
  Dropped(*shopConfig, pointer.x, pointer.y);
}

void DraggableCard::OnDisable() {
  if (drag) Abandon();
}

bool DraggableCard::RowClosed() const { return !cardParent || !cardParent->activeInHierarchy(); }

void DraggableCard::Abandon() {
  // Cleared first, because putting the body back under a hidden slot can disable the widget, and
  // OnDisable would then enter here again.
  drag = false;
  PutBack();
  if (!shopConfig) return;
  shopConfig->bigCardBool = true;
  Abandoned(*shopConfig);
}

GameObject* DraggableCard::Body() const { return BodyOf(cardParent.get()); }

void DraggableCard::Lift(Vector2 pointer) {
  GameObject* body = Body();
  engine::RectTransform* rect = RectOf(body);
  engine::RectTransform* canvas = shopCanvas ? RectOf(shopCanvas.get()) : nullptr;
  if (!rect || !canvas) return;
  bodyPlace_ = {rect->anchorMin(), rect->anchorMax(), rect->pivot(), rect->anchoredPosition(), rect->sizeDelta()};
  // Place and screen size are taken before the new parent and anchors change what they are
  // measured against.
  const engine::RectF onScreen = rect->GetWorldRect();
  body->transform()->SetParent(canvas, true);  // last child: drawn over the rows
  const engine::LayoutFrame frame = canvas->ComputeFrame();
  rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  // With both anchors on one point sizeDelta is the size itself, in canvas units: 180 on screen
  // under a canvas scale of 1.5 gives 120.
  rect->set_sizeDelta({onScreen.w / frame.scale.x, onScreen.h / frame.scale.y});
  rect->set_position({pointer.x, pointer.y, 0});
  body_ = body;
}

void DraggableCard::PutBack() {
  GameObject* body = body_.get();
  body_ = nullptr;
  engine::RectTransform* rect = RectOf(body);
  if (!rect) return;
  if (!cardParent) {  // the slot went while its card was held
    engine::Object::Destroy(body);
    return;
  }
  rect->SetParent(cardParent->transform(), false);
  // BodyOf and SlotWidget look only at a slot's first child, so the body must return to that
  // place.
  rect->SetAsFirstSibling();
  rect->SetAnchors(bodyPlace_.anchorMin, bodyPlace_.anchorMax);
  rect->set_pivot(bodyPlace_.pivot);
  rect->set_sizeDelta(bodyPlace_.sizeDelta);
  rect->set_anchoredPosition(bodyPlace_.anchoredPosition);
}

}  // namespace game
