#include "engine/ui/content_size_fitter.h"

#include "engine/core/game_object.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void ContentSizeFitter::OnEnable() { LayoutRebuilder::Register(this); }
void ContentSizeFitter::OnDisable() { LayoutRebuilder::Unregister(this); }

void ContentSizeFitter::SetLayoutHorizontal() { Fit(0, horizontalFit); }
void ContentSizeFitter::SetLayoutVertical() { Fit(1, verticalFit); }

void ContentSizeFitter::Fit(int axis, FitMode mode) {
  auto* rect = dynamic_cast<RectTransform*>(transform());
  if (!rect || mode == FitMode::Unconstrained) return;
  const GameObject& go = *gameObject();
  const float size =
      mode == FitMode::MinSize ? LayoutUtility::GetMinSize(go, axis) : LayoutUtility::GetPreferredSize(go, axis);
  // The size whatever the anchors: the stretched share of the parent plus sizeDelta (anchors together need no
  // walk up the hierarchy to know the parent's size).
  const float spread = AxisOf(rect->anchorMax() - rect->anchorMin(), axis);
  const float stretched = spread == 0 ? 0 : spread * AxisOf(ParentFrameOf(*rect).rectSize, axis);
  const Vector2 sizeDelta = WithAxis(rect->sizeDelta(), axis, size - stretched);
  if (sizeDelta != rect->sizeDelta()) rect->set_sizeDelta(sizeDelta);
}

}  // namespace engine
