// The base of controls the player interacts with (buttons now; sliders, toggles, dropdowns, input fields
// later). It tracks hover and press from pointer events and shows its state by tinting a target graphic:
// the state's colour is multiplied into the graphic's draw colour, fading over colors.fadeDuration (real
// time), and the graphic's own colour is left alone. A control is interactable when its own flag is set and
// no CanvasGroup above says otherwise; a control that is not interactable still catches pointer events (it
// is what the pointer hits) but ignores them.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_events.h"

namespace engine {

class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler {
 public:
  enum class Transition { None, ColorTint };
  enum class SelectionState { Normal, Highlighted, Pressed, Disabled };
  struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;  // seconds of real time; 0 switches at once
  };

  bool interactable = true;
  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  Ref<Graphic> targetGraphic;  // defaults to a Graphic on the same object

  // The own flag and the CanvasGroups above.
  bool IsInteractable() const;
  SelectionState currentSelectionState() const;
  bool isPointerInside() const { return pointerInside_; }
  bool isPointerDown() const { return pointerDown_; }

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;

  void OnPointerEnter(PointerEventData& eventData) override;
  void OnPointerExit(PointerEventData& eventData) override;
  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;

 private:
  Color StateColor(SelectionState state) const;
  // Moves the tint towards the current state's colour; `instant` skips the fade.
  void UpdateTint(bool instant);

  bool pointerInside_ = false;
  bool pointerDown_ = false;
  Color fadeFrom_;
  Color fadeTo_;
  float fadeElapsed_ = 0;
};

}  // namespace engine
