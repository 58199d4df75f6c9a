// Pointer events for the UI: what was hit, the pointer's state, the handler interfaces a component implements to
// receive events, and the dispatch helpers the event system (and controls forwarding events) use.
//
// A handler is found on the hit object or, failing that, on the nearest parent with a live component that
// implements the interface (ExecuteEvents::GetEventHandler); every such component on that object receives it.
// Enter and exit go to each object of the hovered chain instead (see EventSystem). Every handler call runs
// behind the exception barrier.
#pragma once

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/math.h"
#include "engine/core/runtime.h"
#include "engine/render/draw_list.h"

namespace engine {

class Graphic;

struct RaycastResult {
  Ref<GameObject> gameObject;
  Ref<Graphic> graphic;
  RectF screenRect;  // the graphic's rectangle, output pixels, y down
};

struct BaseEventData {};

struct PointerEventData : BaseEventData {
  Vector2 position;        // output pixels, y down
  Vector2 delta;           // since the previous frame
  Vector2 pressPosition;   // where the current press began
  Vector2 scrollDelta;
  MouseButton button = MouseButton::Left;
  Ref<GameObject> pointerEnter;     // the topmost object under the pointer
  Ref<GameObject> pointerPress;     // the object that took the press (its down handler, else its click handler)
  Ref<GameObject> rawPointerPress;  // the object hit when the press began
  Ref<GameObject> pointerDrag;      // the object receiving drag events for this press
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  bool dragging = false;
  bool eligibleForClick = false;    // cleared once a drag begins
  int clickCount = 0;               // 2 for a double click on the same object
  float clickTime = 0;              // unscaled time of the last press
};

class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& eventData) = 0;
};
class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& eventData) = 0;
};
class IDropHandler {
 public:
  virtual ~IDropHandler() = default;
  virtual void OnDrop(PointerEventData& eventData) = 0;
};
class IScrollHandler {
 public:
  virtual ~IScrollHandler() = default;
  virtual void OnScroll(PointerEventData& eventData) = 0;
};
// The event system's selected object (input fields, dropdowns) changes.
class ISelectHandler {
 public:
  virtual ~ISelectHandler() = default;
  virtual void OnSelect(BaseEventData& eventData) = 0;
};
class IDeselectHandler {
 public:
  virtual ~IDeselectHandler() = default;
  virtual void OnDeselect(BaseEventData& eventData) = 0;
};

class ExecuteEvents {
 public:
  // Calls `fn` on every live component of `go` that implements H; true if there was one.
  template <class H, class Data>
  static bool Execute(GameObject* go, Data& data, void (H::*fn)(Data&)) {
    if (!go) return false;
    bool handled = false;
    const std::vector<Component*> comps = go->components();  // a handler may add components
    for (Component* c : comps) {
      auto* h = dynamic_cast<H*>(c);
      if (!h || !c->isActiveAndEnabled()) continue;
      handled = true;
      RunGuarded("UI event handler", c, [&] { (h->*fn)(data); });
    }
    return handled;
  }

  template <class H>
  static bool CanHandle(const GameObject* go) {
    for (Component* c : go->components())
      if (dynamic_cast<H*>(c) && c->isActiveAndEnabled()) return true;
    return false;
  }

  // The first object from `go` up its parents with a live H, or null.
  template <class H>
  static GameObject* GetEventHandler(GameObject* go) {
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
      if (CanHandle<H>(t->gameObject())) return t->gameObject();
    return nullptr;
  }

  // Sends the event to GetEventHandler<H>(go); returns the object that handled it, or null.
  template <class H, class Data>
  static GameObject* ExecuteHierarchy(GameObject* go, Data& data, void (H::*fn)(Data&)) {
    GameObject* handler = GetEventHandler<H>(go);
    Execute(handler, data, fn);
    return handler;
  }
};

}  // namespace engine
