/*
 * Takes one pointer sample per Update, from a queue of synthetic frames or from Input, and turns
 * it into calls on the objects under it. NextFrame makes the sample; Process raycasts, then runs
 * hover, press, drag and release in a fixed order, each step reading what the earlier ones left in
 * pointer_. pressed_ is true from Press to Release, and queued frames get their press and release
 * edges by comparison with it. Enabled systems share one list, whose last entry alone handles the
 * pointer.
 */
#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {
constexpr float kDoubleClickSeconds = 0.3f;
constexpr int kLeft = static_cast<int>(MouseButton::Left);

std::vector<EventSystem*>& LiveSystems() {
  static std::vector<EventSystem*> v;
  return v;
}

bool Contains(const std::vector<Ref<GameObject>>& chain, const GameObject* go) {
  return std::any_of(chain.begin(), chain.end(), [go](const Ref<GameObject>& r) { return r.get() == go; });
}

// The centre of the object's screen rectangle, or nothing (logged) without a RectTransform.
bool ScreenCentre(GameObject* go, Vector2& out) {
  const auto* rt = go ? dynamic_cast<const RectTransform*>(go->transform()) : nullptr;
  if (!rt) {
    Debug::LogError("Simulated pointer: '" + (go ? go->name() : std::string("null")) +
                    "' has no RectTransform to aim at");
    return false;
  }
  const RectF r = rt->GetScreenRect();
  out = {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
  return true;
}
}  // namespace

EventSystem* EventSystem::current() { return LiveSystems().empty() ? nullptr : LiveSystems().back(); }

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPosition) {
  std::vector<RaycastResult> hits;
  for (Canvas* c : Canvas::RootCanvases()) c->Raycast(screenPosition, hits);
  // One reversal of the combined list flips both the canvas order and the order inside each
  // canvas.
  std::reverse(hits.begin(), hits.end());
  return hits;
}

void EventSystem::OnEnable() { LiveSystems().push_back(this); }

void EventSystem::OnDisable() {
  // Leaving the list comes first, so handlers called below already see another system, or null, as
  // current().
  std::erase(LiveSystems(), this);
  // Forget the pointer: a press in progress ends as if lifted over nothing (its up and, for a drag, its end
  // drag, so a dragged card goes back to its place), and hovered objects hear that it left.
  if (pressed_) Release(nullptr);
  // A null hit gives an empty chain, so the objects still hovered all get their exit. pointer_ is
  // reset only afterwards, because these handlers receive it.
  UpdateHover(nullptr);
  pointer_ = PointerEventData{};
  pressed_ = started_ = false;
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
  if (go == selected_.get()) return;
  BaseEventData data;
  ExecuteEvents::Execute(selected_.get(), data, &IDeselectHandler::OnDeselect);
  // Assigned between the two calls: OnDeselect still sees the old object as selected, OnSelect
  // already sees the new one.
  selected_ = go;
  ExecuteEvents::Execute(go, data, &ISelectHandler::OnSelect);
}

// ---------------------------------------------------------------------------------------------------------
// Where the pointer comes from

void EventSystem::SimulatePointer(Vector2 screenPosition, bool down, Vector2 scroll) {
  queue_.push_back({screenPosition, down, scroll});
}

bool EventSystem::SimulateClick(GameObject* target) {
  Vector2 at;
  if (!ScreenCentre(target, at)) return false;
  SimulatePointer(at, true);
  SimulatePointer(at, false);
  return true;
}

bool EventSystem::SimulateDrag(GameObject* from, GameObject* to, int moveFrames) {
  Vector2 a, b;
  // Both centres are found before anything is queued, so a failure never leaves a press without
  // its release.
  if (!ScreenCentre(from, a) || !ScreenCentre(to, b)) return false;
  SimulatePointer(a, true);
  const int steps = std::max(1, moveFrames);
  // Starts at 1 because the press frame already stands at a. With 4 moves from x 0 to 100 the held
  // frames are at 25, 50, 75 and 100, and the release follows at 100.
  for (int i = 1; i <= steps; ++i) SimulatePointer(a + (b - a) * (static_cast<float>(i) / static_cast<float>(steps)), true);
  SimulatePointer(b, false);
  return true;
}

EventSystem::MouseSnapshot EventSystem::Mouse() { return {Input::mousePosition(), Input::GetMouseButton(kLeft)}; }

EventSystem::PointerFrame EventSystem::NextFrame() {
  PointerFrame f;
  if (!queue_.empty()) {
    const QueuedFrame q = queue_.front();
    queue_.pop_front();
    simulating_ = true;
    // Taken again with each queued frame, so mouse movement is measured from the last simulated
    // one.
    mouseAtSimulation_ = Mouse();
    f.position = q.position;
    f.held = q.held;
    f.pressed = q.held && !pressed_;
    f.released = !q.held && pressed_;
    f.scroll = q.scroll;
    return f;
  }
  // The edges are checked besides the snapshot because a press and release within one frame leave
  // the held flag unchanged.
  const bool mouseActive = Mouse() != mouseAtSimulation_ || Input::GetMouseButtonDown(kLeft) ||
                           Input::GetMouseButtonUp(kLeft) || Input::mouseScrollDelta() != Vector2{};
  if (simulating_ && !mouseActive) {
    f.position = pointer_.position;  // the simulated pointer stays where it was left
    // Keeps a simulated press open while the queue is empty; with no edge set, the press waits for
    // a later queued release or the mouse.
    f.held = pressed_;
    return f;
  }
  simulating_ = false;
  f.position = Input::mousePosition();
  f.held = Input::GetMouseButton(kLeft);
  f.pressed = Input::GetMouseButtonDown(kLeft);
  // A release the pointer never reported (the mouse took over from a simulated press, the window lost the
  // button) still ends the press, so no drag is left hanging.
  f.released = Input::GetMouseButtonUp(kLeft) || (pressed_ && !f.held);
  f.scroll = Input::mouseScrollDelta();
  return f;
}

// ---------------------------------------------------------------------------------------------------------
// Dispatch

void EventSystem::Update() {
  // A system that is not current leaves its queued frames untouched until it becomes current.
  if (current() != this) return;
  Process(NextFrame());
}

void EventSystem::Process(const PointerFrame& f) {
  const std::vector<RaycastResult> hits = RaycastAll(f.position);
  pointer_.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
  GameObject* hit = pointer_.pointerCurrentRaycast.gameObject.get();
  // Must be computed before the position is overwritten on the next line.
  pointer_.delta = started_ ? f.position - pointer_.position : Vector2{};
  pointer_.position = f.position;
  pointer_.scrollDelta = f.scroll;
  started_ = true;

  UpdateHover(hit);
  if (pressed_ && f.released && f.held) Release(hit);  // released and pressed again within the frame
  // A click shorter than a frame has both edges set and held false: it is pressed here and
  // released below, so it still counts as a click.
  if (!pressed_ && f.pressed) Press(hit);
  // Runs before the release, so a last movement past the threshold still begins a drag and cancels
  // the click.
  if (pressed_) UpdateDrag();
  if (pressed_ && f.released && !f.held) Release(hit);
  if (f.scroll != Vector2{}) ExecuteEvents::ExecuteHierarchy(hit, pointer_, &IScrollHandler::OnScroll);
}

void EventSystem::UpdateHover(GameObject* hit) {
  std::vector<Ref<GameObject>> chain;
  for (Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent()) chain.emplace_back(t->gameObject());
  // The old chain is moved out and the new one stored before any handler runs. Going from child A
  // to its sibling B, only A exits and only B enters, since their parents are in both chains.
  const std::vector<Ref<GameObject>> before = std::move(hovered_);
  hovered_ = chain;
  pointer_.pointerEnter = hit;
  for (const Ref<GameObject>& old : before)
    if (old && !Contains(chain, old.get()))
      ExecuteEvents::Execute(old.get(), pointer_, &IPointerExitHandler::OnPointerExit);
  for (const Ref<GameObject>& now : chain)
    if (now && !Contains(before, now.get()))
      ExecuteEvents::Execute(now.get(), pointer_, &IPointerEnterHandler::OnPointerEnter);
}

void EventSystem::Press(GameObject* hit) {
  pressed_ = true;
  pointer_.pressPosition = pointer_.position;
  pointer_.pointerPressRaycast = pointer_.pointerCurrentRaycast;
  pointer_.eligibleForClick = true;
  pointer_.dragging = false;

  // Selection precedes the down event: InputField, for one, places its caret in OnPointerDown only
  // if OnSelect has already focused it.
  SetSelectedGameObject(ExecuteEvents::GetEventHandler<ISelectHandler>(hit));

  GameObject* press = ExecuteEvents::ExecuteHierarchy(hit, pointer_, &IPointerDownHandler::OnPointerDown);
  // An object that handles clicks but not downs is still recorded, so Release has something to
  // match.
  if (!press) press = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
  const float now = Time::unscaledTime();
  // Measured from press to press: presses on one object at 1.0, 1.2 and 1.4 seconds count 1, 2 and
  // 3, and one at 1.8 starts again at 1.
  const bool again = press && press == lastPress_.get() && now - pointer_.clickTime < kDoubleClickSeconds;
  pointer_.clickCount = again ? pointer_.clickCount + 1 : 1;
  pointer_.clickTime = now;
  pointer_.pointerPress = press;
  pointer_.rawPointerPress = hit;
  pointer_.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(hit);
}

void EventSystem::UpdateDrag() {
  GameObject* drag = pointer_.pointerDrag.get();
  if (!drag) return;
  // Straight-line distance from the press point: with a threshold of 10, an offset of (6, 8) is
  // exactly enough.
  if (!pointer_.dragging && (pointer_.position - pointer_.pressPosition).magnitude() >= pixelDragThreshold) {
    pointer_.dragging = true;
    // Stays false until the next press, so dragging back to the start does not produce a click.
    pointer_.eligibleForClick = false;
    ExecuteEvents::Execute(drag, pointer_, &IBeginDragHandler::OnBeginDrag);
    // A press taken by something other than the dragged object ends here (a button inside a scroll view).
    if (GameObject* press = pointer_.pointerPress.get(); press && press != drag) {
      ExecuteEvents::Execute(press, pointer_, &IPointerUpHandler::OnPointerUp);
      pointer_.pointerPress = nullptr;
    }
  }
  if (pointer_.dragging && pointer_.delta != Vector2{})
    ExecuteEvents::Execute(drag, pointer_, &IDragHandler::OnDrag);
}

void EventSystem::Release(GameObject* hit) {
  GameObject* press = pointer_.pointerPress.get();
  ExecuteEvents::Execute(press, pointer_, &IPointerUpHandler::OnPointerUp);
  // Both sides are resolved handlers, so pressing a button's label and releasing on its background
  // still clicks the button.
  if (press && pointer_.eligibleForClick && press == ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit))
    ExecuteEvents::Execute(press, pointer_, &IPointerClickHandler::OnPointerClick);
  if (pointer_.dragging) {
    // Drop goes out before end drag and before the state is cleared, so the drop handler can still
    // read draggedObject().
    ExecuteEvents::ExecuteHierarchy(hit, pointer_, &IDropHandler::OnDrop);
    ExecuteEvents::Execute(pointer_.pointerDrag.get(), pointer_, &IEndDragHandler::OnEndDrag);
  }
  // Null when a drag took the press away, so the next press counts as a first click.
  lastPress_ = press;
  pointer_.pointerPress = nullptr;
  pointer_.rawPointerPress = nullptr;
  pointer_.pointerDrag = nullptr;
  pointer_.dragging = false;
  pointer_.eligibleForClick = false;
  pressed_ = false;
}

}  // namespace engine
