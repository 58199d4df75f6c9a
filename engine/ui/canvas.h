// The root of a screen-space UI. A root canvas (one with no canvas above it) covers the whole output; its size in
// canvas units follows the reference resolution the way a canvas scaler does:
//   scaleFactor = exp(lerp(log(width / refWidth), log(height / refHeight), matchWidthOrHeight))
// output pixels per canvas unit. Canvases draw after the world cameras, in sortingOrder (drawOrder is 1000 +
// sortingOrder, ties in the order they were enabled).
//
// Once a frame a root canvas runs the layouts under it (layout_rebuilder.h).
//
// Drawing walks the hierarchy depth first in sibling order (an object before its children, so later siblings
// and children draw on top), skipping inactive objects, and lets every enabled Graphic add its commands. Alpha
// is multiplied by the CanvasGroups above; a RectMask2D clips what is under it. A canvas nested inside another
// canvas's hierarchy draws nothing itself: the outer canvas draws its contents as ordinary children (the
// nested one's scaler settings and sorting order are not used; disabling its Canvas hides its contents).
// Only screen-space overlay canvases exist: no world-space or camera canvases.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/draw_sources.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class Graphic;

class Canvas : public Component, public DrawSource {
 public:
  int sortingOrder = 0;
  Vector2 referenceResolution{1920, 1080};
  float matchWidthOrHeight = 0.5f;  // 0 follows the width, 1 the height

  // Output pixels per canvas unit, from the current Screen size.
  float scaleFactor() const;
  bool isRootCanvas() const;
  // The root canvas's own frame: the whole screen in canvas units.
  LayoutFrame RootFrame() const;

  int drawOrder() const override { return 1000 + sortingOrder; }
  // Lays out against Screen::size(), which the app keeps equal to the output size.
  void Draw(DrawList& out, Vector2 outputSize) override;
  // Appends the raycast targets under a point (output pixels, y down), in draw order: the last one is on top.
  // A target counts when its CanvasGroups all block raycasts and no RectMask2D above clips the point away.
  void Raycast(Vector2 screenPoint, std::vector<RaycastResult>& hits);

  // Live root canvases in draw order.
  static std::vector<Canvas*> RootCanvases();

  void OnEnable() override;
  void OnDisable() override;
  // Follows a change of the Screen size, then lays out the layout groups and fitters under a root canvas
  // (LayoutRebuilder), so what is drawn and hit this frame stands where the layouts put it.
  void LateUpdate() override;

 private:
  struct Visit {
    Graphic& graphic;
    RectF screenRect;
    float alpha;
    bool blocksRaycasts;
    const RectF* clip;  // null when nothing clips
    float pixelsPerUnit;
  };
  void Walk(const std::function<void(const Visit&)>& visit);
  void WalkNode(Transform& t, const LayoutFrame& parent, float alpha, bool blocks, const RectF* clip,
                const std::function<void(const Visit&)>& visit);
  // Keeps the canvas's own rect transform covering the screen.
  void DriveRootRect();
};

}  // namespace engine
