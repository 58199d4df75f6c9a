// The bottom tab bar: it hears every tab's selection, switches the previously selected tab off, and starts
// with its third tab (index 2, the middle of the usual five) selected. A bar of fewer than three tabs starts
// with none selected and says so in the log.
#pragma once

#include <vector>

#include "engine/core/game_object.h"

namespace game::wjq::UI {

class BottomTab;

class BottomTabGroup : public engine::Component {
 public:
  static constexpr const char* BottomNotification = "Notification.BottomNotification";
  std::vector<engine::Ref<BottomTab>> _bottomTabs;
  engine::Ref<BottomTab> _bottomTabSelected;

  // The first active tab's index; 2 when none is active.
  int GetCunrrentIndexTab() const;
  // Selects tab `index` (the scroll value is not read); an index outside the bar does nothing.
  void SelectBottom(int index, float scrollValue);
  // Tab `index`, or null outside the bar.
  BottomTab* GetBottomTabByIndex(int index) const;
  void OnTab(BottomTab* tab);

  void Awake() override;
  void Start() override;
  bool takesUpdates() const override { return false; }

 private:
  static constexpr int kFirstSelected = 2;
};

}  // namespace game::wjq::UI
