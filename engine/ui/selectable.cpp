/*
 * Turns pointer events into a tint on the target graphic. The handlers only record hover and press
 * flags. Each Update works out the state from those flags and from interactability, then steps the
 * fade, so a CanvasGroup that starts blocking shows up without any event.
 */
#include "engine/ui/selectable.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/canvas_group.h"

namespace engine {

bool Selectable::IsInteractable() const { return interactable && CanvasGroup::AllowsInteraction(*gameObject()); }

Selectable::SelectionState Selectable::currentSelectionState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  // Needs both flags: a press dragged off the control shows Normal, and Pressed again if the
  // pointer returns while still held.
  if (pointerDown_ && pointerInside_) return SelectionState::Pressed;
  if (pointerInside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

Color Selectable::StateColor(SelectionState state) const {
  Color c = colors.normalColor;
  switch (state) {
    case SelectionState::Normal: break;
    case SelectionState::Highlighted: c = colors.highlightedColor; break;
    case SelectionState::Pressed: c = colors.pressedColor; break;
    case SelectionState::Disabled: c = colors.disabledColor; break;
  }
  const float m = colors.colorMultiplier;
  return {c.r * m, c.g * m, c.b * m, c.a * m};
}

void Selectable::UpdateTint(bool instant) {
  Graphic* g = targetGraphic.get();
  if (transition != Transition::ColorTint || !g) return;
  const Color target = StateColor(currentSelectionState());
  if (target != fadeTo_) {
    // Starts from the tint now shown, so a change in mid-fade does not jump: from 1 to 0.78 over
    // 0.1 s the tint is 0.89 after 0.05 s, and a release there fades on from 0.89.
    fadeFrom_ = g->tint();
    fadeTo_ = target;
    fadeElapsed_ = 0;
  }
  fadeElapsed_ += Time::unscaledDeltaTime();
  const bool done = instant || colors.fadeDuration <= 0 || fadeElapsed_ >= colors.fadeDuration;
  g->SetTint(done ? fadeTo_ : Color::Lerp(fadeFrom_, fadeTo_, fadeElapsed_ / colors.fadeDuration));
}

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() { UpdateTint(true); }

void Selectable::Update() { UpdateTint(false); }

void Selectable::OnDisable() {
  // Cleared before UpdateTint, which reads both flags through the state.
  pointerInside_ = pointerDown_ = false;
  UpdateTint(true);
}

void Selectable::OnPointerEnter(PointerEventData&) { pointerInside_ = true; }
void Selectable::OnPointerExit(PointerEventData&) { pointerInside_ = false; }
void Selectable::OnPointerDown(PointerEventData&) { pointerDown_ = true; }
void Selectable::OnPointerUp(PointerEventData&) { pointerDown_ = false; }

}  // namespace engine
