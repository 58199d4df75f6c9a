// A window shown and hidden through the canvas group on its own object: shown, it is opaque and takes input;
// hidden, it is transparent, lets the pointer through and is switched off, then its close callback runs once.
// It wakes taking no input, at whatever opacity the scene gives it. Its close buttons hide it through the
// virtual Hide, so a derived window's own Hide runs. Every active UITweener on it and under it plays along.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/routine.h"

namespace engine {
class Button;
class CanvasGroup;
class Selectable;
}  // namespace engine

namespace game {

class UITweener;

class Panel : public engine::Component {
 public:
  engine::Ref<engine::Selectable> gamepadDefaultSelectable;
  engine::Ref<engine::Button> defaultCloseBtn;
  engine::Ref<engine::Button> closeButton;
  engine::Ref<engine::CanvasGroup> canvasGroup;  // the group on its own object, taken when it wakes
  std::function<void()> closeCallback;           // runs once, at the next Hide

  engine::Button* CloseButton() const { return closeButton.get(); }
  // Active in the hierarchy with a canvas group at opacity exactly 1.
  bool active() const;
  // The group's input flag; setting it sets input and pointer blocking together.
  bool interactable() const;
  void set_interactable(bool on);

  virtual void Show();
  virtual void Hide();
  // Hide's look without switching the object off or running the close callback.
  void HideKeepAlive();
  void SelectDefault();
  void SetCloseCallBack(std::function<void()> action);
  // One frame later, SetOff on every active tweener.
  engine::Routine DelayStartCR();

  // Done when a scene builder adds the panel: the button on its own object, if any, closes it.
  void OnAdded();
  void Awake() override;
  void Start() override;
  bool takesUpdates() const override { return false; }

 private:
  std::vector<UITweener*> ActiveTweeners() const;
  void Conceal();
};

}  // namespace game
