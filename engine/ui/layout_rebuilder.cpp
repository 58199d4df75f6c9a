#include "engine/ui/layout_rebuilder.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {

bool Walkable(const Transform& t) {
  const GameObject* go = t.gameObject();
  return go->activeSelf() && !go->destroying() && dynamic_cast<const RectTransform*>(&t);
}

// Calls `fn` on every live component of `t` that implements I. This runs every frame: it allocates nothing and
// skips the transform, which is no layout part, sparing a cast per object.
template <class I, class Fn>
void ForEachLive(const Transform& t, const Fn& fn) {
  for (Component* c : t.gameObject()->components()) {
    if (c == static_cast<const Component*>(&t)) continue;
    if (auto* i = dynamic_cast<I*>(c); i && c->isActiveAndEnabled() && !c->destroying()) fn(*i);
  }
}

template <class I>
bool AnyLive(const Transform& t) {
  bool any = false;
  ForEachLive<I>(t, [&any](I&) { any = true; });
  return any;
}

// Inputs are gathered children first: a parent's readings are made of its children's.
template <class Fn>
void CalculateInputs(Transform& t, const Fn& calculate) {
  if (!Walkable(t)) return;
  if (!AnyLive<ILayoutElement>(t) && !AnyLive<ILayoutController>(t)) return;  // nothing here, nor below through here
  for (Transform* child : t.children()) CalculateInputs(*child, calculate);
  ForEachLive<ILayoutElement>(t, calculate);
}

// Sizes are set parents first: a child's cell comes from its parent's size. An object's own fitter runs before
// its group, so the group lays its children out in the fitted rectangle.
template <class Fn>
void Control(Transform& t, const Fn& set) {
  if (!Walkable(t) || !AnyLive<ILayoutController>(t)) return;
  ForEachLive<ILayoutSelfController>(t, set);
  ForEachLive<ILayoutController>(t, [&set](ILayoutController& c) {
    if (!dynamic_cast<ILayoutSelfController*>(&c)) set(c);
  });
  for (Transform* child : t.children()) Control(*child, set);
}

void Rebuild(Transform& root) {
  CalculateInputs(root, [](ILayoutElement& e) { e.CalculateLayoutInputHorizontal(); });
  Control(root, [](ILayoutController& c) { c.SetLayoutHorizontal(); });
  CalculateInputs(root, [](ILayoutElement& e) { e.CalculateLayoutInputVertical(); });
  Control(root, [](ILayoutController& c) { c.SetLayoutVertical(); });
}

std::vector<Component*>& LiveControllers() {
  static std::vector<Component*> v;
  return v;
}

int Depth(const Transform& t) {
  int depth = 0;
  for (const Transform* p = t.parent(); p; p = p->parent()) ++depth;
  return depth;
}

bool IsAtOrBelow(const Transform& t, const Transform& top) {
  for (const Transform* p = &t; p; p = p->parent())
    if (p == &top) return true;
  return false;
}

// An object the rebuild of its parent does not reach: its parent sets no rectangles.
bool IsLayoutRoot(const Transform& t) {
  const Transform* parent = t.parent();
  return !parent || !Walkable(*parent) || !AnyLive<ILayoutController>(*parent);
}

// The root canvas an object is on: its outermost ancestor (or itself) with a canvas; none outside canvases.
const Transform* RootCanvasOf(const Transform& t) {
  const Transform* found = nullptr;
  for (const Transform* p = &t; p; p = p->parent())
    if (p->gameObject()->GetComponent<Canvas>()) found = p;
  return found;
}

// The layout roots by the root canvas they are on, outer ones first (a layout inside another works in the
// size it was given). Sorted again only after a controller came or went or objects moved, so that a canvas's
// pass looks at its own roots alone.
struct LayoutRoots {
  bool stale = true;
  std::unordered_map<const Transform*, std::vector<Transform*>> byCanvas;

  void Regroup() {
    for (auto& [canvas, roots] : byCanvas) roots.clear();
    for (Component* c : LiveControllers()) {
      Transform* t = c->transform();
      if (c->destroying() || !Walkable(*t) || !IsLayoutRoot(*t)) continue;
      const Transform* canvas = RootCanvasOf(*t);
      if (!canvas) continue;
      std::vector<Transform*>& roots = byCanvas[canvas];
      if (std::find(roots.begin(), roots.end(), t) == roots.end()) roots.push_back(t);
    }
    std::erase_if(byCanvas, [](const auto& entry) { return entry.second.empty(); });
    for (auto& [canvas, roots] : byCanvas)
      std::stable_sort(roots.begin(), roots.end(),
                       [](const Transform* a, const Transform* b) { return Depth(*a) < Depth(*b); });
    stale = false;
  }
};

LayoutRoots& Roots() {
  static LayoutRoots roots;
  return roots;
}

}  // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* layoutRoot) {
  if (layoutRoot) Rebuild(*layoutRoot);
}

void LayoutRebuilder::RebuildLayoutsUnder(Transform& canvasRoot) {
  LayoutRoots& cache = Roots();
  if (cache.stale) cache.Regroup();
  const auto found = cache.byCanvas.find(&canvasRoot);
  if (found == cache.byCanvas.end()) return;
  // Walked as a copy (kept between frames, so the pass allocates nothing once warm): a layout may enable a
  // controller, which sorts the roots again.
  static std::vector<Transform*> roots;
  roots = found->second;
  for (Transform* root : roots) {
    if (!Walkable(*root)) continue;
    // Moved away with a plain transform, which tells no one: the next pass finds it where it is.
    if (!IsAtOrBelow(*root, canvasRoot)) {
      cache.stale = true;
      continue;
    }
    Rebuild(*root);
  }
}

void LayoutRebuilder::HierarchyChanged() { Roots().stale = true; }

void LayoutRebuilder::Register(Component* controller) {
  LiveControllers().push_back(controller);
  HierarchyChanged();
}

void LayoutRebuilder::Unregister(Component* controller) {
  std::erase(LiveControllers(), controller);
  HierarchyChanged();
}

}  // namespace engine
