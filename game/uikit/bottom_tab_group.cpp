/*
 * Switches the bar's tabs so that a new selection turns the old one off. Awake registers a
 * callback with each tab; a press or SelectBottom then runs BottomTab::Select, which comes back to
 * OnTab with the new tab.
 */
#include "game/uikit/bottom_tab_group.h"

#include <string>

#include "engine/core/log.h"
#include "game/uikit/bottom_tab.h"

namespace game::wjq::UI {

int BottomTabGroup::GetCunrrentIndexTab() const {
  for (size_t i = 0; i < _bottomTabs.size(); ++i)
    if (_bottomTabs[i] && _bottomTabs[i]->IsActive()) return static_cast<int>(i);
  // Also returned when the bar has fewer than three tabs, so look it up with GetBottomTabByIndex,
  // which checks the range.
  return kFirstSelected;
}

void BottomTabGroup::SelectBottom(int index, float /*scrollValue*/) {
  if (BottomTab* tab = GetBottomTabByIndex(index)) tab->Select();
}

BottomTab* BottomTabGroup::GetBottomTabByIndex(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= _bottomTabs.size()) return nullptr;
  return _bottomTabs[static_cast<size_t>(index)].get();
}

void BottomTabGroup::OnTab(BottomTab* tab) {
  // A tab selected again after it was switched off by hand stays on.
  if (_bottomTabSelected && _bottomTabSelected.get() != tab) _bottomTabSelected->set_IsActive(false);
  _bottomTabSelected = tab;
}

void BottomTabGroup::Awake() {
  for (const engine::Ref<BottomTab>& tab : _bottomTabs)
    if (tab)
      tab->RegisterPanel([group = engine::Ref<BottomTabGroup>(this)](BottomTab* selected) {
        if (group) group->OnTab(selected);
      });
}

void BottomTabGroup::Start() {
  BottomTab* first = GetBottomTabByIndex(kFirstSelected);
  if (!first) {
    engine::Debug::LogWarning("A bottom tab bar of " + std::to_string(_bottomTabs.size()) +
                              " tabs has no third tab to start on");
    return;
  }
  // set_IsActive, unlike Select, does not call back, so the first tab is recorded here by hand;
  // otherwise OnTab could not switch it off later.
  _bottomTabSelected = first;
  first->set_IsActive(true);
}

}  // namespace game::wjq::UI
