// A small bond mark on a card (offers, row, bench and the big card): a click opens the shop's bond tooltip
// beside it, unless the shop's input lock runs. The card views set `kizunaName` to one of the card's bonds.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/pointer_events.h"

namespace game {

class ShopConfig;

class Kizuna : public engine::Component,
               public engine::IPointerEnterHandler,
               public engine::IPointerExitHandler,
               public engine::IPointerDownHandler,
               public engine::IPointerClickHandler {
 public:
  std::string kizunaName;
  engine::Ref<ShopConfig> shopConfig;  // found by its tag when not set

  void Start() override;
  void OnPointerEnter(engine::PointerEventData&) override {}
  void OnPointerExit(engine::PointerEventData&) override {}
  // Takes the press itself: a click goes to the object that took its press, and the card under the mark
  // has a button that would take it otherwise.
  void OnPointerDown(engine::PointerEventData&) override {}
  void OnPointerClick(engine::PointerEventData& eventData) override;
};

// The shop on the object tagged "shopConfig", or null.
ShopConfig* FindShop();
// Opens the shop's bond tooltip for `bondName` beside `icon` (its position and horizontal world scale); nothing
// while the shop's input lock runs.
void OpenBondTooltip(ShopConfig* shop, const std::string& bondName, const engine::Transform& icon);

}  // namespace game
