// Turns the pointer into UI events. Each frame (in its Update) the current event system reads the pointer,
// raycasts the canvases and sends, in this order:
//   exit / enter   to every object of the previously / newly hovered chain (the topmost hit and its parents)
//                  that is not in the other chain, the hit object first; moving from a panel onto its child
//                  does not exit the panel
//   down           on a press, to the handler found from the hit object up (see ExecuteEvents); the press also
//                  selects the nearest ISelectHandler from the hit up (or clears the selection)
//   begin drag / drag   once the pointer has moved pixelDragThreshold from where the press began, to the
//                  nearest IDragHandler found at the press; a press taken by another object gets its up now
//   up             on release, to the object that took the down
//   click          if the release is over the same click handler that took the press and no drag began
//   drop           if a drag was going on, to the handler under the pointer
//   end drag       to the dragged object
//   scroll         to the handler under the pointer
// Only the left button is read. The hit list is every raycast target under the pointer, topmost first: later
// canvases (higher sorting order) over earlier ones, later in the hierarchy over earlier.
//
// Tests and tools drive it with synthetic pointer frames (SimulatePointer, SimulateClick, SimulateDrag): each
// queued frame is taken by one Update, in order, through the same raycast and dispatch as the mouse. While a
// simulated pointer is in use the mouse is ignored until it moves, clicks or scrolls.
// The real mouse comes from Input, whose per-frame edges the platform clears (Input::BeginFrame) before it
// feeds each frame's events.
#pragma once

#include <deque>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/pointer_events.h"

namespace engine {

class EventSystem : public Component {
 public:
  float pixelDragThreshold = 10;  // output pixels

  // The most recently enabled event system still live, or null. Only it processes the pointer.
  static EventSystem* current();
  // Raycast targets under a point (output pixels, y down) on every root canvas, topmost first.
  static std::vector<RaycastResult> RaycastAll(Vector2 screenPosition);

  // Whether the pointer was over a raycast target when the pointer was last processed.
  bool IsPointerOverGameObject() const { return static_cast<bool>(pointer_.pointerEnter); }
  const PointerEventData& pointer() const { return pointer_; }
  // The one object being dragged, or null. A drag lasts from its begin to the release of its press, so no
  // other drag can begin meanwhile; the dragged object hears its end drag even when the event system goes.
  GameObject* draggedObject() const { return pointer_.dragging ? pointer_.pointerDrag.get() : nullptr; }

  GameObject* currentSelectedGameObject() const { return selected_.get(); }
  // Sends deselect to the old selection and select to the new one.
  void SetSelectedGameObject(GameObject* go);

  // Queues one pointer frame: the pointer at `screenPosition`, the left button held or not, a scroll amount.
  void SimulatePointer(Vector2 screenPosition, bool down, Vector2 scroll = {});
  // Queues a press and a release at the centre of the target's screen rectangle: two frames. Whatever is on
  // top there gets the events, as with the mouse. False (and an error in the log) when the target has no
  // RectTransform.
  bool SimulateClick(GameObject* target);
  // Queues a press on `from`, `moveFrames` moves to `to` and a release there: moveFrames + 2 frames.
  bool SimulateDrag(GameObject* from, GameObject* to, int moveFrames = 4);
  // Simulated frames still waiting.
  int queuedPointerFrames() const { return static_cast<int>(queue_.size()); }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  struct PointerFrame {
    Vector2 position;
    bool held = false;
    bool pressed = false;   // went down this frame
    bool released = false;  // went up this frame
    Vector2 scroll;
  };
  struct QueuedFrame {
    Vector2 position;
    bool held;
    Vector2 scroll;
  };
  struct MouseSnapshot {
    Vector2 position;
    bool held = false;
    bool operator==(const MouseSnapshot&) const = default;
  };

  PointerFrame NextFrame();
  void Process(const PointerFrame& frame);
  void UpdateHover(GameObject* hit);
  void Press(GameObject* hit);
  void UpdateDrag();
  void Release(GameObject* hit);
  static MouseSnapshot Mouse();

  PointerEventData pointer_;
  bool pressed_ = false;
  bool started_ = false;                // the pointer has been processed once (no delta before that)
  std::vector<Ref<GameObject>> hovered_;  // the hovered chain, hit object first
  Ref<GameObject> lastPress_;
  Ref<GameObject> selected_;
  std::deque<QueuedFrame> queue_;
  bool simulating_ = false;
  MouseSnapshot mouseAtSimulation_;
};

}  // namespace engine
