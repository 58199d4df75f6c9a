/*
 * Scrolls a content rectangle behind a view by writing the content's anchored position, from
 * drags, the wheel, the normalized setters and a step in LateUpdate. View and content are compared
 * in the local units of the content's parent, so canvas scale drops out. CalculateOffset measures
 * how far a move would leave the content out of place, and the drag, wheel and frame code clamp or
 * spring by its answer. OnBeginDrag records the start points that OnDrag works from; LateUpdate
 * measures velocity during the drag, coasts or springs after it, and then tells listeners.
 */
#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen.h"

namespace engine {

namespace {

// Resistance of a drag past the edge: the further out, the less the content follows, never more than the
// viewport's size.
float RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0) return 0;
  // In a view of 200, an overstretch of 100 gives about 43, and -100 gives about -43.
  return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * (overStretching < 0 ? -1.0f : 1.0f);
}

// A critically damped spring towards `target` over about `smoothTime` seconds; `velocity` carries over frames.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  // The floor keeps omega finite when the smoothing time is zero.
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2 / smoothTime;
  const float x = omega * dt;
  // A polynomial approximation of exp(-x), which keeps the step stable at long frame times.
  const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  if ((target - current > 0) == (output > target)) {  // overshot: stop on the target
    output = target;
    velocity = 0;
  }
  return output;
}

}  // namespace

// May be null when there is no viewport and the object has no rect transform. The bounds helpers
// below use the view and the content unchecked, so their callers test Ready first.
RectTransform* ScrollRect::viewRect() const {
  if (viewport) return viewport.get();
  return dynamic_cast<RectTransform*>(transform());
}

bool ScrollRect::Ready() const { return content && viewRect(); }

// A world rectangle in the local units of the content's parent, where the content's anchored position lives.
ScrollRect::Bounds ScrollRect::InContentParent(RectF world) const {
  const LayoutFrame parent = ParentFrameOf(*content);
  const Vector2 a{(world.x - parent.origin.x) / parent.scale.x, (world.y - parent.origin.y) / parent.scale.y};
  const Vector2 b{(world.x + world.w - parent.origin.x) / parent.scale.x,
                  (world.y + world.h - parent.origin.y) / parent.scale.y};
  // Sorted again because a negative parent scale swaps the corners.
  return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
}

ScrollRect::Bounds ScrollRect::ViewBounds() const { return InContentParent(viewRect()->GetWorldRect()); }

ScrollRect::Bounds ScrollRect::ContentBounds() const {
  Bounds b = InContentParent(content->GetWorldRect());
  // A content smaller than the view counts as the view's size, grown around its pivot.
  const Bounds view = ViewBounds();
  for (int axis = 0; axis < 2; ++axis) {
    // With a view of 300, a content of 100 and pivot 1, the missing 200 is all added below the
    // minimum, so a short list with its pivot at the top rests against the top.
    const float excess = AxisOf(view.size(), axis) - AxisOf(b.size(), axis);
    if (excess <= 0) continue;
    const float pivot = AxisOf(content->pivot(), axis);
    b.min = WithAxis(b.min, axis, AxisOf(b.min, axis) - excess * pivot);
    b.max = WithAxis(b.max, axis, AxisOf(b.max, axis) + excess * (1 - pivot));
  }
  return b;
}

// Returns the correction to add after the content has moved by `delta`; zero means it still covers
// the view. With the view at 0..100 and the content at 0..300, a move of +20 opens a gap on the
// left and yields -20. An axis that does not scroll yields zero.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
  Vector2 offset;
  if (movementType == MovementType::Unrestricted) return offset;
  const Bounds view = ViewBounds();
  Bounds c = ContentBounds();
  if (horizontal) {
    c.min.x += delta.x;
    c.max.x += delta.x;
    if (c.min.x > view.min.x)
      offset.x = view.min.x - c.min.x;
    else if (c.max.x < view.max.x)
      offset.x = view.max.x - c.max.x;
  }
  if (vertical) {
    c.min.y += delta.y;
    c.max.y += delta.y;
    if (c.max.y < view.max.y)
      offset.y = view.max.y - c.max.y;
    else if (c.min.y > view.min.y)
      offset.y = view.min.y - c.min.y;
  }
  return offset;
}

// Measured in the content's parent rather than in the content, so scrolling the content does not
// change the point under a resting pointer. Pointer positions run y down and are flipped first.
Vector2 ScrollRect::LocalPoint(Vector2 screenPosition) const {
  const LayoutFrame parent = ParentFrameOf(*content);
  const Vector2 world{screenPosition.x, static_cast<float>(Screen::height()) - screenPosition.y};
  return {(world.x - parent.origin.x) / parent.scale.x, (world.y - parent.origin.y) / parent.scale.y};
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
  const Vector2 now = content->anchoredPosition();
  // An axis that does not scroll keeps its place, and an unchanged position is not written, which
  // spares a sync of the content's subtree.
  if (!horizontal) position.x = now.x;
  if (!vertical) position.y = now.y;
  if (position != now) content->set_anchoredPosition(position);
}

// ---------------------------------------------------------------------------------------------------------
// Pointer

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
  if (!Ready()) return;
  dragging_ = true;
  // Taking hold of a coasting view stops it.
  velocity_ = {};
  // From where the press began, so the content keeps to the pointer from the first pixel of the drag.
  pointerStart_ = LocalPoint(eventData.pressPosition);
  contentStart_ = content->anchoredPosition();
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
  if (!dragging_ || !Ready()) return;
  // Worked out from the start of the drag rather than added up frame by frame, so after a pull
  // past an edge the content lines up with the pointer again on the way back.
  Vector2 position = contentStart_ + (LocalPoint(eventData.position) - pointerStart_);
  const Vector2 offset = CalculateOffset(position - content->anchoredPosition());
  position = position + offset;
  if (movementType == MovementType::Elastic) {
    // Past an edge the content follows the pointer less and less.
    const Vector2 view = ViewBounds().size();
    // The offset has already put the position on the edge; subtracting the damped part lets it out
    // again a little. A pull 100 past the edge of a 200 view has offset -100 and ends about 43
    // past it.
    if (offset.x != 0) position.x -= RubberDelta(offset.x, view.x);
    if (offset.y != 0) position.y -= RubberDelta(offset.y, view.y);
  }
  SetContentAnchoredPosition(position);
}

// The velocity is kept, so LateUpdate can carry the movement on.
void ScrollRect::OnEndDrag(PointerEventData& /*eventData*/) { dragging_ = false; }

void ScrollRect::OnScroll(PointerEventData& eventData) {
  if (!Ready()) return;
  Vector2 steps = eventData.scrollDelta;
  // A view that scrolls one way takes either wheel; sideways, a step away goes back towards the start.
  if (vertical && !horizontal) {
    if (std::fabs(steps.x) > std::fabs(steps.y)) steps.y = steps.x;
    steps.x = 0;
  }
  if (horizontal && !vertical) {
    if (std::fabs(steps.y) > std::fabs(steps.x)) steps.x = -steps.y;
    steps.y = 0;
  }
  Vector2 position = content->anchoredPosition() - steps * scrollSensitivity;
  // Only Clamped is held at the edges here. An Elastic view may be wheeled past them, and
  // LateUpdate springs it back.
  if (movementType == MovementType::Clamped) position = position + CalculateOffset(position - content->anchoredPosition());
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnEnable() {
  // Listeners hear of moves from now on, not of where the content already was.
  if (!Ready()) return;
  previousPosition_ = content->anchoredPosition();
  previousContent_ = ContentBounds();
}

void ScrollRect::OnDisable() {
  // A drag cut off by disabling does not resume: OnDrag ignores further events until the next
  // OnBeginDrag.
  dragging_ = false;
  velocity_ = {};
}

// ---------------------------------------------------------------------------------------------------------
// Frame: springing back, coasting, telling listeners

void ScrollRect::LateUpdate() {
  if (!Ready()) return;
  // Unscaled time keeps the view moving while game time is slowed or stopped.
  const float dt = Time::unscaledDeltaTime();
  if (dt > 0) {
    const Vector2 offset = CalculateOffset({});
    if (!dragging_ && (offset != Vector2{} || velocity_ != Vector2{})) {
      const Vector2 start = content->anchoredPosition();
      Vector2 position = start;
      for (int axis = 0; axis < 2; ++axis) {
        float speed = AxisOf(velocity_, axis);
        float at = AxisOf(position, axis);
        if (movementType == MovementType::Elastic && AxisOf(offset, axis) != 0) {
          // The target is where the content would touch the edge, found anew each frame, while the
          // speed carries over from a fling or the previous step.
          at = SmoothDamp(at, at + AxisOf(offset, axis), speed, elasticity, dt);
          if (std::fabs(speed) < 1) speed = 0;
        } else if (inertia) {
          // The rate is the share of speed left after one second, whatever the frame rate: at
          // 0.25, a speed of 1000 is 500 after half a second.
          speed *= std::pow(decelerationRate, dt);
          if (std::fabs(speed) < 1) speed = 0;
          at += speed * dt;
        } else {
          speed = 0;
        }
        velocity_ = WithAxis(velocity_, axis, speed);
        position = WithAxis(position, axis, at);
      }
      if (movementType == MovementType::Clamped) position = position + CalculateOffset(position - start);
      SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia) {
      // previousPosition_ still holds the last recorded place, so this must come before the update
      // below. The blend evens out jerky frames: a 0.02 s frame counts for 20 percent, one of 0.1
      // s or longer replaces the velocity.
      const Vector2 dragVelocity = (content->anchoredPosition() - previousPosition_) / dt;
      velocity_ = velocity_ + (dragVelocity - velocity_) * mathf::Clamp01(dt * 10);
    }
  }
  const Bounds bounds = ContentBounds();
  // The bounds are compared too, since a content or view that changes size alters the normalized
  // position without a move. The new state is stored before the call, so a listener that scrolls
  // the content is noticed on the next frame.
  if (content->anchoredPosition() != previousPosition_ || !(bounds == previousContent_)) {
    previousPosition_ = content->anchoredPosition();
    previousContent_ = bounds;
    onValueChanged.Invoke(normalizedPosition());
  }
}

// ---------------------------------------------------------------------------------------------------------
// Normalized position

Vector2 ScrollRect::normalizedPosition() const {
  if (!Ready()) return {};
  const Bounds view = ViewBounds();
  const Bounds c = ContentBounds();
  Vector2 v;
  for (int axis = 0; axis < 2; ++axis) {
    // A content of 300 in a view of 100 hides 200; with its minimum 50 below the view's, the value
    // is 50 / 200 = 0.25. On y, 0 is the bottom and 1 the top. When nothing is hidden the division
    // is avoided and the result is 0 or 1.
    const float hidden = AxisOf(c.size(), axis) - AxisOf(view.size(), axis);
    const float shown = AxisOf(view.min, axis) - AxisOf(c.min, axis);
    v = WithAxis(v, axis, hidden <= 0.01f ? (shown > 0 ? 1.0f : 0.0f) : shown / hidden);
  }
  return v;
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
  if (!Ready()) return;
  const Bounds view = ViewBounds();
  const Bounds c = ContentBounds();
  const float hidden = AxisOf(c.size(), axis) - AxisOf(view.size(), axis);
  // Works by difference, because the anchored position belongs to the pivot and not to the corner:
  // 0.25 of 200 hidden wants the minimum 50 below the view's, and one now 120 below moves by +70.
  const float wantedMin = AxisOf(view.min, axis) - value * hidden;
  const Vector2 now = content->anchoredPosition();
  const float target = AxisOf(now, axis) + wantedMin - AxisOf(c.min, axis);
  // Written directly, so an axis closed to dragging can still be set from code.
  if (std::fabs(target - AxisOf(now, axis)) > 0.01f) content->set_anchoredPosition(WithAxis(now, axis, target));
  // Otherwise leftover coasting would carry the content away from the place just set.
  velocity_ = WithAxis(velocity_, axis, 0);
}

void ScrollRect::set_normalizedPosition(Vector2 v) {
  // The second call reads the anchored position again, so it keeps the x written by the first.
  SetNormalizedPosition(v.x, 0);
  SetNormalizedPosition(v.y, 1);
}
void ScrollRect::set_horizontalNormalizedPosition(float v) { SetNormalizedPosition(v, 0); }
void ScrollRect::set_verticalNormalizedPosition(float v) { SetNormalizedPosition(v, 1); }

}  // namespace engine
