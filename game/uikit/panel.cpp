/*
 * Both ways of hiding a panel share Conceal, which clears opacity and input and starts the
 * tweeners' Hide. Hide then switches the object off and runs the close callback, while
 * HideKeepAlive stops after Conceal. The canvas group is taken in Awake, and code that touches it
 * checks for null, so a panel without one can still be switched on and off.
 */
#include "game/uikit/panel.h"

#include <utility>

#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "game/uikit/ui_tweener.h"

namespace game {

bool Panel::active() const { return gameObject()->activeInHierarchy() && canvasGroup && canvasGroup->alpha == 1.0f; }

bool Panel::interactable() const { return canvasGroup && canvasGroup->interactable; }

void Panel::set_interactable(bool on) {
  if (!canvasGroup) return;
  canvasGroup->interactable = on;
  canvasGroup->blocksRaycasts = on;
}

void Panel::OnAdded() { defaultCloseBtn = GetComponent<engine::Button>(); }

void Panel::Awake() {
  canvasGroup = GetComponent<engine::CanvasGroup>();
  set_interactable(false);
}

void Panel::Start() {
  // The listener holds a Ref and tests it on the click, so a button that outlives the panel does
  // nothing.
  for (engine::Button* button : {defaultCloseBtn.get(), closeButton.get()})
    if (button)
      button->onClick.AddListener([panel = engine::Ref<Panel>(this)] {
        if (panel) panel->Hide();
      });
}

void Panel::Show() {
  // The object goes on first, because ActiveTweeners is meant to find active tweeners.
  gameObject()->SetActive(true);
  if (canvasGroup) canvasGroup->alpha = 1;
  set_interactable(true);
  for (UITweener* tweener : ActiveTweeners()) tweener->Show();
}

void Panel::Hide() {
  // A panel that is already inactive keeps its close callback for the next Hide that gets past
  // here.
  if (!gameObject()->activeInHierarchy()) return;
  // Concealing comes before switching off, while the tweeners can still be found as active.
  Conceal();
  gameObject()->SetActive(false);
  // Taken before it runs, so a callback that sets the next one keeps it.
  if (auto callback = std::exchange(closeCallback, nullptr)) callback();
}

void Panel::HideKeepAlive() {
  if (gameObject()->activeInHierarchy()) Conceal();
}

void Panel::Conceal() {
  if (canvasGroup) canvasGroup->alpha = 0;
  set_interactable(false);
  for (UITweener* tweener : ActiveTweeners()) tweener->Hide();
}

void Panel::SelectDefault() {
  if (!gamepadDefaultSelectable) return;
  if (engine::EventSystem* events = engine::EventSystem::current())
    events->SetSelectedGameObject(gamepadDefaultSelectable->gameObject());
}

void Panel::SetCloseCallBack(std::function<void()> action) { closeCallback = std::move(action); }

engine::Routine Panel::DelayStartCR() {
  co_await engine::NextFrame();
  // Tweeners are collected after the wait, so those that became active during that frame are
  // included.
  for (UITweener* tweener : ActiveTweeners()) tweener->SetOff();
}

std::vector<UITweener*> Panel::ActiveTweeners() const { return gameObject()->GetComponentsInChildren<UITweener>(); }

}  // namespace game
