/*
 * Computes UI rectangles from anchors, pivot, size and anchored position by walking from the root
 * of the hierarchy down, one LayoutFrame per object. Frames are not cached: ParentFrameOf lays out
 * the ancestors again on each call, so a read costs the depth of the tree. The setters go through
 * Edit, which changes the stored fields and then rewrites localPosition for the whole subtree.
 * written_ and writtenRef_ are what ties the two positions together, since a localPosition that
 * differs from written_ is taken as a move to absorb.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/screen.h"

namespace engine {

namespace {
Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
Vector2 Lerp(Vector2 a, Vector2 b, Vector2 t) { return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y}; }
Vector2 XY(Vector3 v) { return {v.x, v.y}; }

Canvas* RootCanvasOn(const Transform& t) {
  Canvas* c = t.gameObject()->GetComponent<Canvas>();
  return c && c->isRootCanvas() ? c : nullptr;
}
}  // namespace

RectF LayoutFrame::WorldRect() const {
  // Under a negative scale the two corners swap: origin 100, scale -2, rectMin -10 and size 20
  // give a = 120 and b = 80, hence a rectangle from 80, 40 wide.
  const Vector2 a = origin + Mul(scale, rectMin);
  const Vector2 b = origin + Mul(scale, rectMin + rectSize);
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

LayoutFrame LayoutChild(const LayoutFrame& parent, const Transform& t) {
  if (const Canvas* c = RootCanvasOn(t)) return c->RootFrame();
  LayoutFrame f;
  Vector2 local = XY(t.localPosition());
  if (const auto* rt = dynamic_cast<const RectTransform*>(&t)) {
    local = rt->AnchorReference(parent) + rt->anchoredPosition();
    // With a parent 200 wide, anchors 0 and 1, sizeDelta -20 and pivot 0.5, the size is 180 and
    // rectMin is -90. A plain parent has a zero size, so there sizeDelta alone decides.
    f.rectSize = Mul(rt->anchorMax() - rt->anchorMin(), parent.rectSize) + rt->sizeDelta();
    f.rectMin = Mul(rt->pivot(), f.rectSize) * -1.0f;
  }
  const Vector3 s = t.localScale();
  f.origin = parent.origin + Mul(parent.scale, local);
  f.scale = Mul(parent.scale, {s.x, s.y});
  return f;
}

LayoutFrame ParentFrameOf(const Transform& t) {
  std::vector<const Transform*> chain;  // nearest first
  for (const Transform* p = t.parent(); p; p = p->parent()) chain.push_back(p);
  LayoutFrame f;  // the screen: pixels, nothing to anchor to
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) f = LayoutChild(f, **it);
  return f;
}

void SyncLayout(Transform& t, const LayoutFrame& parent) {
  // The object is synced before its frame is taken, so a pending base move is resolved against the
  // new anchor reference, and the children are laid out from the settled position.
  if (auto* rt = dynamic_cast<RectTransform*>(&t)) rt->SyncLocalPosition(parent);
  const LayoutFrame f = LayoutChild(parent, t);
  for (Transform* child : t.children()) SyncLayout(*child, f);
}

RectF WorldToScreenRect(RectF world) {
  // On a screen 720 high, a rectangle at y 100 and 50 high has its top edge at 570 from the top.
  return {world.x, static_cast<float>(Screen::height()) - (world.y + world.h), world.w, world.h};
}

// ---------------------------------------------------------------------------------------------------------

Vector2 RectTransform::anchoredPosition() const {
  // Needs no parent walk: a base move is measured from the reference of the last sync. With that
  // reference at 10, a localPosition moved to 35 reads as 25.
  const Vector3 lp = localPosition();
  return lp == written_ ? anchoredPosition_ : XY(lp) - writtenRef_;
}

Vector2 RectTransform::AnchorReference(const LayoutFrame& parent) const {
  return parent.rectMin + Mul(Lerp(anchorMin_, anchorMax_, pivot_), parent.rectSize);
}

void RectTransform::SyncLocalPosition(const LayoutFrame& parent) {
  const Vector2 ref = AnchorReference(parent);
  const Vector3 lp = localPosition();
  if (lp != written_) anchoredPosition_ = XY(lp) - ref;  // moved through the Transform base
  writtenRef_ = ref;
  // z takes no part in the layout and is carried over unchanged.
  written_ = {ref.x + anchoredPosition_.x, ref.y + anchoredPosition_.y, lp.z};
  set_localPosition(written_);
}

template <class Fn>
void RectTransform::Edit(Fn&& change) {
  // A pending base move is taken in first, so the edit builds on it. Marking the current
  // localPosition as written then keeps SyncLocalPosition from reading it as another move and
  // overwriting the anchored position that change() sets.
  anchoredPosition_ = anchoredPosition();
  written_ = localPosition();
  change();
  SyncSubtree();
}

void RectTransform::SyncSubtree() { SyncLayout(*this, ParentFrameOf(*this)); }

void RectTransform::OnParentChanged() {
  // A localPosition rewritten during the reparenting is converted against the new parent's
  // reference; an untouched one leaves the anchored position as it was.
  SyncSubtree();
  LayoutRebuilder::HierarchyChanged();
}

void RectTransform::set_anchorMin(Vector2 v) {
  Edit([&] { anchorMin_ = v; });
}
void RectTransform::set_anchorMax(Vector2 v) {
  Edit([&] { anchorMax_ = v; });
}
void RectTransform::set_pivot(Vector2 v) {
  Edit([&] { pivot_ = v; });
}
void RectTransform::set_anchoredPosition(Vector2 v) {
  Edit([&] { anchoredPosition_ = v; });
}
void RectTransform::set_sizeDelta(Vector2 v) {
  Edit([&] { sizeDelta_ = v; });
}
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
  Edit([&] {
    anchorMin_ = min;
    anchorMax_ = max;
  });
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition() - Mul(sizeDelta_, pivot_); }
Vector2 RectTransform::offsetMax() const { return anchoredPosition() + Mul(sizeDelta_, Vector2{1, 1} - pivot_); }

void RectTransform::set_offsetMin(Vector2 v) {
  Edit([&] {
    // The upper right corner stays put. With size 100, pivot 0.5 and position 0, moving offsetMin
    // from -50 to -30 gives size 80 and position 10, so offsetMax is still 50.
    const Vector2 move = v - offsetMin();
    sizeDelta_ = sizeDelta_ - move;
    anchoredPosition_ = anchoredPosition_ + Mul(move, Vector2{1, 1} - pivot_);
  });
}

void RectTransform::set_offsetMax(Vector2 v) {
  Edit([&] {
    // Here the lower left corner stays: growing by 20 with pivot 0.25 shifts the position by 5.
    const Vector2 move = v - offsetMax();
    sizeDelta_ = sizeDelta_ + move;
    anchoredPosition_ = anchoredPosition_ + Mul(move, pivot_);
  });
}

void RectTransform::SetSize(Vector2 size) {
  const Vector2 parentSize = ParentFrameOf(*this).rectSize;
  // Only what the anchors do not already supply goes into sizeDelta: 150 wanted in a parent of 200
  // with anchors 0 and 1 gives -50.
  Edit([&] { sizeDelta_ = size - Mul(anchorMax_ - anchorMin_, parentSize); });
}

void RectTransform::Stretch() {
  Edit([&] {
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    sizeDelta_ = {0, 0};
    anchoredPosition_ = {0, 0};
  });
}

LayoutFrame RectTransform::ComputeFrame() const { return LayoutChild(ParentFrameOf(*this), *this); }

RectF RectTransform::rect() const {
  const LayoutFrame f = ComputeFrame();
  return {f.rectMin.x, f.rectMin.y, f.rectSize.x, f.rectSize.y};
}

RectF RectTransform::GetWorldRect() const { return ComputeFrame().WorldRect(); }

RectF RectTransform::GetCanvasRect() const {
  const Canvas* c = canvas();
  const float s = c ? c->scaleFactor() : 1.0f;
  const RectF w = GetWorldRect();
  return {w.x / s, w.y / s, w.w / s, w.h / s};
}

RectF RectTransform::GetScreenRect() const { return WorldToScreenRect(GetWorldRect()); }

void RectTransform::DriveAsCanvasRoot(Vector2 size, float scale) {
  const Vector2 half{0.5f, 0.5f};
  const Vector2 centre = Screen::size() * 0.5f;
  const Vector3 scale3{scale, scale, 1};
  // An unchanged canvas returns here and skips the sync of everything under it.
  if (anchorMin_ == half && anchorMax_ == half && pivot_ == half && sizeDelta_ == size &&
      anchoredPosition() == centre && localScale() == scale3)
    return;
  set_localScale(scale3);
  Edit([&] {
    anchorMin_ = anchorMax_ = pivot_ = half;
    sizeDelta_ = size;
    anchoredPosition_ = centre;
  });
}

Canvas* RectTransform::canvas() const {
  // Each canvas met on the way up replaces the last, so the outermost one wins over nested ones.
  Canvas* found = nullptr;
  for (const Transform* t = this; t; t = t->parent())
    if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) found = c;
  return found;
}

}  // namespace engine
