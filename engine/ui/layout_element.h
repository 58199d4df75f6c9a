// The layout vocabulary of the UI: what an element asks for (ILayoutElement), what sets rectangles
// (ILayoutController: layout groups set their children, ILayoutSelfController such as a content size fitter
// sets its own), and the LayoutElement component a scene puts on an object to override what it asks for.
//
// Sizes are in the element's parent's local units (canvas units under an unscaled parent). A size reading
// below 0 means "no opinion". When several live components of one object answer, the highest layoutPriority
// wins; among equals the largest value. An object whose components say nothing asks for 0 (min, preferred)
// and 0 (flexible); the preferred size is never below the min size.
//
// A layout rebuild (LayoutRebuilder) first asks every element for its horizontal inputs, children before
// parents, then lets the controllers set widths, parents before children, then does the same for heights, so
// a height (wrapped text) may depend on the width just set.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class GameObject;
class RectTransform;

class ILayoutElement {
 public:
  virtual ~ILayoutElement() = default;
  // Called before the readings of each axis are used; an element that derives its readings from its
  // children computes them here.
  virtual void CalculateLayoutInputHorizontal() {}
  virtual void CalculateLayoutInputVertical() {}
  virtual float minWidth() const = 0;
  virtual float preferredWidth() const = 0;
  virtual float flexibleWidth() const = 0;
  virtual float minHeight() const = 0;
  virtual float preferredHeight() const = 0;
  virtual float flexibleHeight() const = 0;
  virtual int layoutPriority() const = 0;
};

class ILayoutController {
 public:
  virtual ~ILayoutController() = default;
  virtual void SetLayoutHorizontal() = 0;
  virtual void SetLayoutVertical() = 0;
};

// Sets its own object's rectangle: runs before the other controllers on the same object.
class ILayoutSelfController : public ILayoutController {};

// Sets its children's rectangles.
class ILayoutGroup : public ILayoutController {};

// An object that layout groups leave where it is.
class ILayoutIgnorer {
 public:
  virtual ~ILayoutIgnorer() = default;
  virtual bool ignoreLayout() const = 0;
};

// Overrides the sizes an object asks for: any reading set to 0 or more wins over the object's graphics and
// groups (priority 1 against their 0). With ignoreLayout the parent's layout group skips the object.
class LayoutElement : public Component, public ILayoutElement, public ILayoutIgnorer {
 public:
  bool ignoreLayout() const override { return ignoreLayout_; }
  void set_ignoreLayout(bool on) { ignoreLayout_ = on; }
  float minWidth() const override { return min_.x; }
  void set_minWidth(float v) { min_.x = v; }
  float minHeight() const override { return min_.y; }
  void set_minHeight(float v) { min_.y = v; }
  float preferredWidth() const override { return preferred_.x; }
  void set_preferredWidth(float v) { preferred_.x = v; }
  float preferredHeight() const override { return preferred_.y; }
  void set_preferredHeight(float v) { preferred_.y = v; }
  float flexibleWidth() const override { return flexible_.x; }
  void set_flexibleWidth(float v) { flexible_.x = v; }
  float flexibleHeight() const override { return flexible_.y; }
  void set_flexibleHeight(float v) { flexible_.y = v; }
  int layoutPriority() const override { return layoutPriority_; }
  void set_layoutPriority(int p) { layoutPriority_ = p; }
  bool takesUpdates() const override { return false; }

 private:
  bool ignoreLayout_ = false;
  Vector2 min_{-1, -1};
  Vector2 preferred_{-1, -1};
  Vector2 flexible_{-1, -1};
  int layoutPriority_ = 1;
};

struct LayoutSizes {
  float min = 0, preferred = 0, flexible = 0;
};

// The combined readings of an object's live layout elements, per axis (0 = horizontal, 1 = vertical).
class LayoutUtility {
 public:
  // All three at once (what a layout group asks of each child).
  static LayoutSizes GetLayoutSizes(const GameObject& go, int axis);
  static float GetMinSize(const GameObject& go, int axis);
  static float GetPreferredSize(const GameObject& go, int axis);
  static float GetFlexibleSize(const GameObject& go, int axis);
  // Whether a live ILayoutIgnorer on the object asks to be skipped.
  static bool IgnoresLayout(const GameObject& go);
};

// One axis of a vector (0 = x, 1 = y): layout code is written once for both axes.
inline float AxisOf(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }
inline Vector2 WithAxis(Vector2 v, int axis, float value) {
  (axis == 0 ? v.x : v.y) = value;
  return v;
}

}  // namespace engine
