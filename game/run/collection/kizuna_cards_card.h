// A bond icon on a collection tile: hovering it opens the collection window's bond tooltip beside it.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/pointer_events.h"

namespace game {

class CardsWindow;

class Kizuna_Cards_Card : public engine::Component,
                          public engine::IPointerEnterHandler,
                          public engine::IPointerExitHandler {
 public:
  std::string kizunaName;
  engine::Ref<engine::GameObject> cards_Window;
  engine::Ref<CardsWindow> cardsWindow;

  void Start() override;
  void OnPointerEnter(engine::PointerEventData&) override;
  void OnPointerExit(engine::PointerEventData&) override;

 private:
  void Bind();
};

}  // namespace game
