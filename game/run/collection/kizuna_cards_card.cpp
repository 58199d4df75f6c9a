/*
 * Passes the pointer entering or leaving a tile's bond icon on to the collection window, which
 * shows and hides the tooltip. Each handler binds first, so it does not depend on `Start` having
 * run.
 */
#include "game/run/collection/kizuna_cards_card.h"

#include "engine/core/transform.h"
#include "game/run/collection/cards_card.h"
#include "game/run/collection/cards_window.h"

namespace game {

void Kizuna_Cards_Card::Bind() {
  if (cardsWindow) return;
  // The tile's window object is preferred; the search up the parents for the window itself happens
  // only when neither the icon nor a tile names one.
  if (!cards_Window)
    if (const Cards_card* tile = gameObject()->GetComponentInParent<Cards_card>()) cards_Window = tile->cards_Window;
  cardsWindow =
      cards_Window ? cards_Window->GetComponent<CardsWindow>() : gameObject()->GetComponentInParent<CardsWindow>();
}

void Kizuna_Cards_Card::Start() { Bind(); }

void Kizuna_Cards_Card::OnPointerEnter(engine::PointerEventData&) {
  Bind();
  if (!cardsWindow || kizunaName.empty()) return;
  const engine::Transform* t = transform();
  cardsWindow->ShowKizunaText(kizunaName, t->position(), t->lossyScale().x, CardsWindow::kCardTooltipDistance);
}

void Kizuna_Cards_Card::OnPointerExit(engine::PointerEventData&) {
  Bind();
  if (cardsWindow) cardsWindow->ConcealKizunaText();
}

}  // namespace game
