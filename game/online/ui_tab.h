// A tab of the workshop browser: a Toggle in the tab row's ToggleGroup. Each of its operations acts only while
// the tab is switched on, and then asks the browser (the object tagged "WorkshopItemsController") for its list;
// the fourth tab shows the subscribed items.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Toggle;
}

namespace game {

class UITab : public engine::Component {
 public:
  bool takesUpdates() const override { return false; }

  // The tab's toggle (on the same object).
  engine::Toggle* toggle() const;
  bool isOn() const;

  void OnQueryHotItems();
  void OnQueryNewItems();
  void OnQueryMyItems();
  void OnQueryFavoritedItems();  // the subscribed items
};

}  // namespace game
