// What every card widget shares: the card id, the shop object and its controller, and the card's table row.
// Each widget shows its card through the card face (card_face.h) on the widget object.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace game {

class DictionaryRow;
class ShopConfig;

class CardWidget : public engine::Component {
 public:
  int32_t ID = 0;
  engine::Ref<engine::GameObject> shopCanvas;  // the shop object (tagged "shopConfig")
  engine::Ref<ShopConfig> shopConfig;
  const DictionaryRow* currentSkillsList = nullptr;  // SkillsConfig below id 20000, else BuffConfig

  // Binds and shows the card; pooled widgets start once, later whoever places a card initialises it.
  void Start() override;

 protected:
  // Binds the shop object (and a row card's slot) unless bound: a widget placed and used in the frame its
  // slot was made has not started yet.
  virtual void Bind();
  // Binds and fetches the row of ID.
  void ShowCard();
};

// A widget of one of the three card rows: it lies on the first child of its slot's card body.
class RowCard : public CardWidget {
 public:
  engine::Ref<engine::GameObject> cardParent;  // the slot

 protected:
  void Bind() override;
};

// The card widget of a slot (on the first child of its card body), or null.
template <class T>
T* SlotWidget(engine::GameObject* slot) {
  engine::Transform* t = slot ? slot->transform() : nullptr;
  for (int depth = 0; depth < 2 && t; ++depth) t = t->childCount() > 0 ? t->GetChild(0) : nullptr;
  return t ? t->gameObject()->GetComponent<T>() : nullptr;
}

// Sends a slot back to its pool (destroys it when no pool manager lives).
void ReturnSlot(const std::string& pool, engine::GameObject* slot);

}  // namespace game
