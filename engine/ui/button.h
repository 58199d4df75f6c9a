// A clickable control: onClick runs when a press and release land on it (see EventSystem for what counts as a
// click) while it is interactable.
#pragma once

#include "engine/ui/event.h"
#include "engine/ui/selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
 public:
  Event<> onClick;

  void OnPointerClick(PointerEventData& eventData) override;
};

}  // namespace engine
