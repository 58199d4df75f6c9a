/*
 * Looks up the shop object and the table row a card widget works with, and hands used slots back.
 * ShowCard goes through the virtual Bind, so a row card also knows its slot before its row is
 * fetched.
 */
#include "game/run/cards/card_widget.h"

#include "game/battle/pools/game_object_pool_manager.h"
#include "game/data/game_manager.h"
#include "game/data/my_read_csv.h"
#include "game/run/shop_config.h"

namespace game {

using engine::GameObject;

void CardWidget::Start() { ShowCard(); }

void CardWidget::Bind() {
  if (shopCanvas) return;
  if (GameObject* shopObject = GameObject::FindWithTag("shopConfig")) {
    shopCanvas = shopObject;
    shopConfig = shopObject->GetComponent<ShopConfig>();
  }
}

void CardWidget::ShowCard() {
  Bind();
  currentSkillsList = MyReadCSV::FindInDictionary(GameManager::config().CardTable(ID), ID);
}

void RowCard::Bind() {
  CardWidget::Bind();
  // The slot is two parents up only while the body sits in it; a lifted body hangs on the shop
  // object, so a known slot is kept.
  if (cardParent) return;
  engine::Transform* body = transform()->parent();
  if (body && body->parent()) cardParent = body->parent()->gameObject();
}

void ReturnSlot(const std::string& pool, GameObject* slot) {
  if (!slot) return;
  if (GameObjectPoolManager* manager = GameObjectPoolManager::poolManager.get())
    manager->RemoveGameObject(pool, slot);
  else
    engine::Object::Destroy(slot);
}

}  // namespace game
