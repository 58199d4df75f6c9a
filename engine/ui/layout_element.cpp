#include "engine/ui/layout_element.h"

#include <algorithm>
#include <climits>

#include "engine/core/game_object.h"

namespace engine {

namespace {

// The reading of the highest-priority live layout elements that have an opinion (0 or more), the largest
// among equals; `fallback` when none has one.
template <class Read>
float LayoutProperty(const GameObject& go, Read read, float fallback) {
  float value = fallback;
  int bestPriority = INT_MIN;
  for (Component* c : go.components()) {
    if (c == static_cast<const Component*>(go.transform())) continue;  // no layout element, and casts cost
    const auto* element = dynamic_cast<const ILayoutElement*>(c);
    if (!element || !c->isActiveAndEnabled() || c->destroying()) continue;
    const int priority = element->layoutPriority();
    if (priority < bestPriority) continue;
    const float reading = read(*element);
    if (reading < 0) continue;
    if (priority > bestPriority) {
      value = reading;
      bestPriority = priority;
    } else if (reading > value) {
      value = reading;
    }
  }
  return value;
}

}  // namespace

float LayoutUtility::GetMinSize(const GameObject& go, int axis) {
  return axis == 0 ? LayoutProperty(go, [](const ILayoutElement& e) { return e.minWidth(); }, 0)
                   : LayoutProperty(go, [](const ILayoutElement& e) { return e.minHeight(); }, 0);
}

float LayoutUtility::GetPreferredSize(const GameObject& go, int axis) {
  const float preferred = axis == 0 ? LayoutProperty(go, [](const ILayoutElement& e) { return e.preferredWidth(); }, 0)
                                    : LayoutProperty(go, [](const ILayoutElement& e) { return e.preferredHeight(); }, 0);
  return std::max(GetMinSize(go, axis), preferred);
}

float LayoutUtility::GetFlexibleSize(const GameObject& go, int axis) {
  return axis == 0 ? LayoutProperty(go, [](const ILayoutElement& e) { return e.flexibleWidth(); }, 0)
                   : LayoutProperty(go, [](const ILayoutElement& e) { return e.flexibleHeight(); }, 0);
}

bool LayoutUtility::IgnoresLayout(const GameObject& go) {
  for (Component* c : go.components()) {
    if (c == static_cast<const Component*>(go.transform())) continue;
    const auto* ignorer = dynamic_cast<const ILayoutIgnorer*>(c);
    if (ignorer && c->isActiveAndEnabled() && !c->destroying() && ignorer->ignoreLayout()) return true;
  }
  return false;
}

}  // namespace engine
