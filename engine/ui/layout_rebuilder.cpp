#include "engine/ui/layout_rebuilder.h"

#include "engine/core/game_object.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {

bool Walkable(const Transform& t) {
  const GameObject* go = t.gameObject();
  return go->activeSelf() && !go->destroying() && dynamic_cast<const RectTransform*>(&t);
}

// Calls `fn` on every live component of `t` that implements I (no allocation: this runs every frame).
template <class I, class Fn>
void ForEachLive(const Transform& t, const Fn& fn) {
  for (Component* c : t.gameObject()->components())
    if (auto* i = dynamic_cast<I*>(c); i && c->isActiveAndEnabled() && !c->destroying()) fn(*i);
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

// `covered`: the parent was laid out as part of a rebuild that goes on through controllers below it.
void RebuildRoots(Transform& t, bool covered) {
  if (!Walkable(t)) return;
  const bool controlled = AnyLive<ILayoutController>(t);
  if (controlled && !covered) Rebuild(t);
  for (Transform* child : t.children()) RebuildRoots(*child, controlled);
}

}  // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* layoutRoot) {
  if (layoutRoot) Rebuild(*layoutRoot);
}

void LayoutRebuilder::RebuildLayoutsUnder(Transform& t) { RebuildRoots(t, false); }

}  // namespace engine
