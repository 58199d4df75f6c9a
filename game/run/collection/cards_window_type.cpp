/*
 * Turns clicks on the filter buttons into the window's filter state and redraws the buttons to
 * match. `OnClick` goes to the star or the bond handler, which edits the window's `star` or
 * `kizunaList`, lights or dims the buttons concerned and then has the window rebuild its list. The
 * selection itself lives in the window; a button keeps only whether it is drawn on.
 */
#include "game/run/collection/cards_window_type.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "game/run/collection/cards_window.h"

namespace game {

void CardsWindow_Type::Bind() {
  if (!cardsWindow && cards_Window) cardsWindow = cards_Window->GetComponent<CardsWindow>();
  if (!cardsWindow) cardsWindow = gameObject()->GetComponentInParent<CardsWindow>();
  if (!image) image = GetComponent<engine::Image>();
}

void CardsWindow_Type::OnEnable() {
  Bind();
  m_Bool = true;
  if (typeName == kStar) {
    imageName = "Arts/ui/star" + typeValue + "_Button";
    imageName_1 = imageName + "_1";
  } else {
    imageName = "Arts/" + typeValue;
    imageName_1 = imageName + "_1";
  }
  Draw(m_Bool);
}

void CardsWindow_Type::Draw(bool on) {
  m_Bool = on;
  if (!image) return;
  image->sprite = on ? imageName : imageName_1;
  // The button's pictures (its stars or its bond's icon) dim with it.
  const engine::Color shade = on ? engine::Color::white() : engine::Color(kOffShade, kOffShade, kOffShade, 1);
  for (engine::Image* picture : gameObject()->GetComponentsInChildren<engine::Image>(true)) picture->color = shade;
}

void CardsWindow_Type::OnClick() {
  Bind();
  if (CardsWindow* window = cardsWindow.get()) {
    if (typeName == kStar)
      OnClickStar(*window);
    else if (IsBond())
      OnClickBond(*window);
  }
}

void CardsWindow_Type::OnClickStar(CardsWindow& window) {
  std::vector<CardsWindow_Type*> stars;
  for (CardsWindow_Type* button : window.FilterButtons())
    if (button->typeName == kStar) stars.push_back(button);
  // Clicking the chosen tier again clears the filter, which is drawn as every star lit. For a new
  // tier all stars are dimmed first and this one is lit afterwards, because the loop can dim this
  // button too.
  if (window.star == typeValue) {
    window.star.reset();
    for (CardsWindow_Type* button : stars) button->Select();
  } else {
    window.star = typeValue;
    for (CardsWindow_Type* button : stars) button->Cancel();
    Select();
  }
  window.SetCurrentCardsList();
}

void CardsWindow_Type::OnClickBond(CardsWindow& window) {
  // Professions and factions share one selection, so both kinds are redrawn together.
  auto drawEveryBond = [&window](bool on) {
    for (CardsWindow_Type* button : window.FilterButtons())
      if (button->IsBond()) on ? button->Select() : button->Cancel();
  };
  auto& selected = window.kizunaList;
  const auto found = std::find_if(selected.begin(), selected.end(), [this](const auto& b) { return b.get() == this; });
  if (found != selected.end()) {
    selected.erase(found);
    Cancel();
    if (selected.empty()) drawEveryBond(true);
  } else {
    selected.emplace_back(this);
    // Only the first pick has to darken the others; later picks just light their own button. With
    // bonds A and B picked, dropping A leaves B lit, and dropping B as well lights them all again.
    if (selected.size() == 1) drawEveryBond(false);
    Select();
  }
  window.SetCurrentCardsList();
}

void CardsWindow_Type::OnPointerEnter(engine::PointerEventData&) {
  Bind();
  if (!IsBond() || !cardsWindow) return;
  const engine::Transform* t = transform();
  cardsWindow->ShowKizunaText(typeValue, t->position(), t->lossyScale().x, tooltipDistance);
}

void CardsWindow_Type::OnPointerExit(engine::PointerEventData&) {
  if (IsBond() && cardsWindow) cardsWindow->ConcealKizunaText();
}

}  // namespace game
