#include "engine/ui/layout_element.h"

#include <algorithm>
#include <climits>

#include "engine/core/game_object.h"

namespace engine {

namespace {

// One reading kept as the layout rules say: the highest-priority live elements with an opinion (0 or more)
// win, the largest among equals; 0 when none has one.
struct Reading {
  float value = 0;
  int priority = INT_MIN;
  void Offer(int p, float reading) {
    if (reading < 0 || p < priority) return;
    value = p > priority ? reading : std::max(value, reading);
    priority = p;
  }
};

}  // namespace

LayoutSizes LayoutUtility::GetLayoutSizes(const GameObject& go, int axis) {
  // One pass over the components for all three readings: the casts and the readings (a text measures itself)
  // are what a layout spends its time on.
  Reading min, preferred, flexible;
  for (Component* c : go.components()) {
    if (c == static_cast<const Component*>(go.transform())) continue;  // no layout element, and casts cost
    const auto* e = dynamic_cast<const ILayoutElement*>(c);
    if (!e || !c->isActiveAndEnabled() || c->destroying()) continue;
    const int p = e->layoutPriority();
    min.Offer(p, axis == 0 ? e->minWidth() : e->minHeight());
    preferred.Offer(p, axis == 0 ? e->preferredWidth() : e->preferredHeight());
    flexible.Offer(p, axis == 0 ? e->flexibleWidth() : e->flexibleHeight());
  }
  return {min.value, std::max(min.value, preferred.value), flexible.value};
}

float LayoutUtility::GetMinSize(const GameObject& go, int axis) { return GetLayoutSizes(go, axis).min; }
float LayoutUtility::GetPreferredSize(const GameObject& go, int axis) { return GetLayoutSizes(go, axis).preferred; }
float LayoutUtility::GetFlexibleSize(const GameObject& go, int axis) { return GetLayoutSizes(go, axis).flexible; }

bool LayoutUtility::IgnoresLayout(const GameObject& go) {
  for (Component* c : go.components()) {
    if (c == static_cast<const Component*>(go.transform())) continue;
    const auto* ignorer = dynamic_cast<const ILayoutIgnorer*>(c);
    if (ignorer && c->isActiveAndEnabled() && !c->destroying() && ignorer->ignoreLayout()) return true;
  }
  return false;
}

}  // namespace engine
