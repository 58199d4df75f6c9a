// An on/off control (a check box, a tab): a click flips it while it is interactable, its checkmark graphic is
// drawn only while it is on, and onValueChanged says the new state. In a ToggleGroup at most one toggle is on:
// turning one on turns the others off, and a group that does not allow switching off keeps its one toggle on
// when it is clicked again.
#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/ui/event.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
 public:
  Ref<Graphic> graphic;  // the checkmark
  Event<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  // Changes the state and announces a change (a group may refuse to switch its last toggle off).
  void set_isOn(bool on);
  // Changes the state without announcing it (filling a panel from the settings).
  void SetIsOnWithoutNotify(bool on);

  ToggleGroup* group() const { return group_.get(); }
  void set_group(ToggleGroup* group);

  void OnPointerClick(PointerEventData& eventData) override;
  void OnEnable() override;
  // Shows the checkmark by the state once the scene has set the control up.
  void Start() override;
  void OnDisable() override;

 private:
  friend class ToggleGroup;
  void Set(bool on, bool notify);
  void ShowGraphic();

  bool isOn_ = false;
  Ref<ToggleGroup> group_;
};

class ToggleGroup : public Component {
 public:
  // Whether clicking the toggle that is on may turn it off, leaving none on.
  bool allowSwitchOff = false;

  bool AnyTogglesOn() const;
  // The toggles of the group that are on (at most one once the group has settled).
  std::vector<Toggle*> ActiveToggles() const;
  void SetAllTogglesOff(bool sendCallback = true);
  // Turns every other toggle of the group off: `toggle` has just been turned on.
  void NotifyToggleOn(Toggle& toggle, bool sendCallback = true);

 private:
  friend class Toggle;
  void Register(Toggle& toggle);
  void Unregister(const Toggle& toggle);

  std::vector<Ref<Toggle>> toggles_;  // enabled members, in the order they joined
};

}  // namespace engine
