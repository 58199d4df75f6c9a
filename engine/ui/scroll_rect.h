// A scroll view: `content` (a child of `viewport`, usually sized by a ContentSizeFitter) is moved inside the
// viewport by dragging it and by the scroll wheel. Put a RectMask2D on the viewport to clip the content to it.
//
// Positions are the content's anchored position, in the viewport's local units. With movementType Clamped the
// content never leaves the viewport's edges; Elastic lets a drag pull it past them against a growing
// resistance and springs it back over `elasticity` seconds once released; Unrestricted moves it freely. A
// content smaller than the viewport counts as the viewport's size, placed by its pivot, so it stays where it
// is. After a drag, with inertia, the content coasts on and slows by decelerationRate per second (real time).
//
// The wheel moves the content by scrollSensitivity canvas units per step: a step away from the player shows
// what is above (or, in a view that only scrolls sideways, what is on the left). Buttons inside the content
// keep their clicks: a press that turns into a drag goes to the scroll view and the button hears its release.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/event.h"
#include "engine/ui/pointer_events.h"

namespace engine {

class RectTransform;

class ScrollRect : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler,
                   public IScrollHandler {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  // the scroll view's own rectangle when unset
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;          // seconds to spring back
  bool inertia = true;
  float decelerationRate = 0.135f;  // fraction of the speed kept after one second
  float scrollSensitivity = 40;     // canvas units per wheel step
  Event<Vector2> onValueChanged;    // the normalized position, whenever the content moved

  // 0 shows the content's left / bottom edge, 1 its right / top edge; per axis. A content no larger than the
  // viewport reads 0 while it covers the viewport's lower edge. Setting stops any coasting on that axis.
  Vector2 normalizedPosition() const;
  void set_normalizedPosition(Vector2 v);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  void set_horizontalNormalizedPosition(float v);
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void set_verticalNormalizedPosition(float v);

  // Content units per second.
  Vector2 velocity() const { return velocity_; }
  void set_velocity(Vector2 v) { velocity_ = v; }
  void StopMovement() { velocity_ = {}; }
  bool isDragging() const { return dragging_; }

  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;
  void OnScroll(PointerEventData& eventData) override;

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  // The viewport's rectangle and the content's (made at least as large as the viewport), both in the local
  // units of the content's parent.
  struct Bounds {
    Vector2 min, max;
    Vector2 size() const { return max - min; }
    bool operator==(const Bounds&) const = default;
  };
  RectTransform* viewRect() const;
  bool Ready() const;
  Bounds InContentParent(RectF world) const;
  Bounds ViewBounds() const;
  Bounds ContentBounds() const;
  // How far the content must move to stop showing past its edges, were it moved by delta.
  Vector2 CalculateOffset(Vector2 delta) const;
  // The pointer's screen position in the content's parent's local units.
  Vector2 LocalPoint(Vector2 screenPosition) const;
  // Moves the content to `position` on the axes that scroll.
  void SetContentAnchoredPosition(Vector2 position);
  void SetNormalizedPosition(float value, int axis);

  bool dragging_ = false;
  Vector2 pointerStart_;
  Vector2 contentStart_;
  Vector2 velocity_;
  // What onValueChanged last reported on: a change of either tells the listeners.
  Vector2 previousPosition_;
  Bounds previousContent_;
};

}  // namespace engine
