#include "game/run/cards/card_widget.h"

#include "engine/ui/text.h"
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
  const GameManager& config = GameManager::config();
  currentSkillsList = MyReadCSV::FindInDictionary(config.CardTable(ID), ID);
  if (auto* label = GetComponent<engine::Text>()) {
    label->set_text(CardLabel(ID));
    label->language = config.language;
  }
}

void RowCard::Bind() {
  CardWidget::Bind();
  if (cardParent) return;
  engine::Transform* body = transform()->parent();
  if (body && body->parent()) cardParent = body->parent()->gameObject();
}

std::string CardLabel(int32_t id) {
  const GameManager& config = GameManager::config();
  const DictionaryRow* row = MyReadCSV::FindInDictionary(config.CardTable(id), id);
  const std::string& name =
      MyReadCSV::FindInList(config.languageList, MyReadCSV::FindInList(row, "name"), config.language);
  const std::string idAndGrade = std::to_string(id) + " +" + std::to_string(CardId::Grade(id));
  return name.empty() ? idAndGrade : name + "\n" + idAndGrade;
}

void ReturnSlot(const std::string& pool, GameObject* slot) {
  if (!slot) return;
  if (GameObjectPoolManager* manager = GameObjectPoolManager::poolManager.get())
    manager->RemoveGameObject(pool, slot);
  else
    engine::Object::Destroy(slot);
}

}  // namespace game
