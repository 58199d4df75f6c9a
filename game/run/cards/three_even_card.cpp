#include "game/run/cards/three_even_card.h"

#include "engine/ui/button.h"
#include "game/run/shop_actions.h"
#include "game/run/shop_config.h"

namespace game {

void ThreeEvenCard::Start() {
  if (auto* button = GetComponentInChildren<engine::Button>(true)) button->onClick.AddListener([this] { OnClick(); });
  CardWidget::Start();
}

void ThreeEvenCard::CardInitialized() {
  if (prompt) prompt->SetActive(false);
  ShowCard();
}

void ThreeEvenCard::OnClick() {
  Bind();
  if (prompt) prompt->SetActive(false);
  if (shopConfig) ShopActions::ChooseReward(*shopConfig, transform()->GetSiblingIndex());
}

}  // namespace game
