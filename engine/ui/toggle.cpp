/*
 * Keeps an on/off state, its checkmark and the one-on rule of a group in step. Every change of
 * state passes through Toggle::Set, which asks the group before switching off and tells it after
 * switching on. The group answers by calling Set(false) on the others. Only enabled toggles are
 * registered, so disabled ones neither count nor get switched off.
 */
#include "engine/ui/toggle.h"

#include <algorithm>

namespace engine {

void Toggle::set_isOn(bool on) { Set(on, true); }

void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify) {
  // Also keeps listeners that set the same state again from looping.
  if (on == isOn_) return;
  ToggleGroup* g = group_.get();
  // A group that needs one toggle on keeps its last one.
  if (!on && g && isActiveAndEnabled() && !g->allowSwitchOff && g->ActiveToggles().size() <= 1) return;
  isOn_ = on;
  ShowGraphic();
  // The state is already stored here. The others go off and announce it before this toggle
  // announces that it is on.
  if (on && g && isActiveAndEnabled()) g->NotifyToggleOn(*this, notify);
  if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::set_group(ToggleGroup* group) {
  if (ToggleGroup* old = group_.get()) old->Unregister(*this);
  group_ = group;
  // An inactive toggle joins later, in OnEnable.
  if (group && isActiveAndEnabled()) {
    group->Register(*this);
    if (isOn_) group->NotifyToggleOn(*this);
  }
}

void Toggle::OnPointerClick(PointerEventData&) {
  if (isActiveAndEnabled() && IsInteractable()) set_isOn(!isOn_);
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  ShowGraphic();
  if (ToggleGroup* g = group_.get()) {
    g->Register(*this);
    // If two toggles of a group start on, the one enabled last stays on and turns the other off.
    if (isOn_) g->NotifyToggleOn(*this);
  }
}

void Toggle::Start() { ShowGraphic(); }

void Toggle::OnDisable() {
  if (ToggleGroup* g = group_.get()) g->Unregister(*this);
  Selectable::OnDisable();
}

void Toggle::ShowGraphic() {
  if (Graphic* g = graphic.get()) g->set_enabled(isOn_);
}

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

// Returns a separate list, so callbacks that register or unregister toggles do not disturb a loop
// over it.
std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> on;
  for (const Ref<Toggle>& t : toggles_)
    if (t && t->isOn()) on.push_back(t.get());
  return on;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
  const bool allowed = allowSwitchOff;
  // Lets Set switch off the last toggle too. The earlier value is put back afterwards, so nested
  // calls leave the flag as they found it.
  allowSwitchOff = true;
  for (Toggle* t : ActiveToggles()) t->Set(false, sendCallback);
  allowSwitchOff = allowed;
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool sendCallback) {
  const bool allowed = allowSwitchOff;
  allowSwitchOff = true;  // the others go off even when switching off is not allowed
  for (Toggle* t : ActiveToggles())
    if (t != &toggle) t->Set(false, sendCallback);
  allowSwitchOff = allowed;
}

void ToggleGroup::Register(Toggle& toggle) {
  if (std::none_of(toggles_.begin(), toggles_.end(), [&](const Ref<Toggle>& t) { return t.get() == &toggle; }))
    toggles_.emplace_back(&toggle);
}

void ToggleGroup::Unregister(const Toggle& toggle) {
  // Also drops references whose toggle is gone.
  std::erase_if(toggles_, [&](const Ref<Toggle>& t) { return !t || t.get() == &toggle; });
}

}  // namespace engine
