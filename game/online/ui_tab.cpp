/*
 * Passes the tab's list requests to the workshop browser through one helper, which takes the query
 * as a member pointer. The browser is looked up for each request, so the tab keeps no reference to
 * it.
 */
#include "game/online/ui_tab.h"

#include "engine/ui/toggle.h"
#include "game/online/workshop_items_controller.h"

namespace game {

namespace {

// The browser's query `query`, when the tab is on and there is a browser.
void AskBrowser(const UITab& tab, void (WorkshopItemsController::*query)()) {
  // A request that arrives while the tab is off must not replace the list of the tab that is on.
  if (!tab.isOn()) return;
  if (WorkshopItemsController* browser = WorkshopItemsController::Find()) (browser->*query)();
}

}  // namespace

engine::Toggle* UITab::toggle() const { return gameObject()->GetComponent<engine::Toggle>(); }

bool UITab::isOn() const {
  const engine::Toggle* own = toggle();
  // A tab without a Toggle counts as off.
  return own && own->isOn();
}

void UITab::OnQueryHotItems() { AskBrowser(*this, &WorkshopItemsController::QueryHotItems); }
void UITab::OnQueryNewItems() { AskBrowser(*this, &WorkshopItemsController::QueryNewItems); }
void UITab::OnQueryMyItems() { AskBrowser(*this, &WorkshopItemsController::QueryMyItems); }
void UITab::OnQueryFavoritedItems() { AskBrowser(*this, &WorkshopItemsController::QuerySubscribedItems); }

}  // namespace game
