// A transform for screen-space UI: a rectangle placed relative to its parent's rectangle.
//
// Anchors and pivot are fractions (0..1) with y up: (0, 0) is the bottom left of the parent's rectangle. The
// rectangle's size is (anchorMax - anchorMin) x parent size + sizeDelta, and its pivot sits anchoredPosition
// away from the anchor reference point (the anchors blended by the pivot). Sizes and positions are in canvas
// units: the root canvas is about referenceResolution in size, stretched to the screen's proportions. Outside
// any canvas there is nothing to anchor to and a unit is a pixel.
//
// The Transform base keeps its meaning, so generic code works on UI objects:
//  - World space for UI is output pixels, y up, origin at the bottom left of the screen: a root canvas sits at
//    the screen centre with its scale factor as localScale. position()/set_position() therefore move an
//    element onto another across canvases and parents.
//  - localPosition is the pivot's place in the parent's local units (parent pivot at the origin). The rect
//    transform keeps it in step with anchoredPosition, which is the value it stores: when the parent's rectangle
//    changes size, anchoredPosition is kept and localPosition follows. A write through the Transform base
//    (set_localPosition, set_position, a tween) is picked up as a new anchoredPosition.
//  - localScale scales the rectangle around its pivot, and everything under it.
//  - Rotation is not applied to UI layout, drawing or hit tests.
// Reparenting with worldPositionStays keeps the place on screen; without it the anchored position is kept.
#pragma once

#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/render/draw_list.h"

namespace engine {

class Canvas;

// Where an object's local units land in world space, and the object's own rectangle in those units.
struct LayoutFrame {
  Vector2 origin;          // world position of the local origin (the pivot), output pixels, y up
  Vector2 scale{1, 1};     // world units per local unit
  Vector2 rectMin;         // the rectangle in local units; empty for a plain transform
  Vector2 rectSize;
  // The rectangle in world space (y up), with a positive size even under a negative scale.
  RectF WorldRect() const;
};

class RectTransform : public Transform {
 public:
  Vector2 anchorMin() const { return anchorMin_; }
  void set_anchorMin(Vector2 v);
  Vector2 anchorMax() const { return anchorMax_; }
  void set_anchorMax(Vector2 v);
  Vector2 pivot() const { return pivot_; }
  void set_pivot(Vector2 v);
  Vector2 anchoredPosition() const;
  void set_anchoredPosition(Vector2 v);
  Vector2 sizeDelta() const { return sizeDelta_; }
  void set_sizeDelta(Vector2 v);
  // Offsets of the lower left and upper right corners from their anchors, for stretched layouts.
  Vector2 offsetMin() const;
  void set_offsetMin(Vector2 v);
  Vector2 offsetMax() const;
  void set_offsetMax(Vector2 v);

  void SetAnchors(Vector2 min, Vector2 max);
  // Sets the rectangle's size in canvas units whatever the anchors, keeping the pivot where it is.
  void SetSize(Vector2 size);
  void SetSize(float w, float h) { SetSize(Vector2{w, h}); }
  // Anchors at the parent's corners and no offsets: the rectangle fills its parent.
  void Stretch();

  // The rectangle in local units: x, y is its lower left corner relative to the pivot (y up).
  RectF rect() const;
  // The rectangle in output pixels, y up (world space for UI).
  RectF GetWorldRect() const;
  // The rectangle in canvas units of its root canvas, y up, origin at the canvas's lower left.
  RectF GetCanvasRect() const;
  // The rectangle in output pixels, y down from the top left, as drawn and hit-tested.
  RectF GetScreenRect() const;
  // The root canvas this object is drawn by, or null.
  Canvas* canvas() const;

  // Layout plumbing for the canvas.
  LayoutFrame ComputeFrame() const;
  // The anchor reference point in the parent's local units.
  Vector2 AnchorReference(const LayoutFrame& parent) const;
  // Writes localPosition from anchoredPosition (first taking in a write made through the Transform base).
  void SyncLocalPosition(const LayoutFrame& parent);

 protected:
  void OnParentChanged() override;

 private:
  friend class Canvas;
  // A root canvas covers the screen: `size` canvas units centred on the screen, `scale` pixels per unit.
  void DriveAsCanvasRoot(Vector2 size, float scale);
  // Changes layout fields, then brings localPosition of this subtree up to date.
  template <class Fn>
  void Edit(Fn&& change);
  void SyncSubtree();

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 anchoredPosition_;
  Vector2 sizeDelta_{100, 100};
  // localPosition as last written from the layout, and the anchor reference it was written for: a different
  // localPosition means someone moved the object through the Transform base.
  Vector3 written_;
  Vector2 writtenRef_;
};

// The frame of `t` placed inside its parent's frame. A root canvas ignores the frame it is given and covers
// the screen; a plain transform is a point at its local position.
LayoutFrame LayoutChild(const LayoutFrame& parent, const Transform& t);
// The frame `t`'s parent gives it, laid out from the root of the hierarchy down.
LayoutFrame ParentFrameOf(const Transform& t);
// A world rectangle (output pixels, y up) as a screen rectangle (y down from the top left).
RectF WorldToScreenRect(RectF world);
// Syncs localPosition of every rect transform from `t` down, `t` lying in `parent`.
void SyncLayout(Transform& t, const LayoutFrame& parent);

}  // namespace engine
