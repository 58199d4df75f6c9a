/*
 * Turns the tree under a root canvas into drawing commands and raycast hits. Draw and Raycast
 * share one walk, which hands each enabled graphic over as a Visit with its screen rectangle and
 * inherited alpha, raycast flag and clip, so hits follow the geometry that is drawn. LateUpdate
 * sizes the root from the screen before running the layouts, and the walk sizes it again in case
 * the screen has changed since. OnEnable and OnDisable keep the static list from which
 * RootCanvases picks its roots.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/screen.h"

namespace engine {

namespace {
std::vector<Canvas*>& LiveCanvases() {
  static std::vector<Canvas*> v;
  return v;
}

// Rectangles that don't meet give a zero size, never a negative one: x spans 0..10 and 20..30 give
// x0 = 20, x1 = 10 and so width 0.
RectF Intersect(const RectF& a, const RectF& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}
}  // namespace

float Canvas::scaleFactor() const {
  const Vector2 screen = Screen::size();
  // A reference side of zero or less counts as ratio 1. A 3840x1080 screen against 1920x1080 at
  // match 0.5 averages log 2 and 0, giving a scale of about 1.41.
  auto logRatio = [](float size, float reference) { return reference > 0 ? std::log(size / reference) : 0.0f; };
  return std::exp(mathf::Lerp(logRatio(screen.x, referenceResolution.x), logRatio(screen.y, referenceResolution.y),
                              matchWidthOrHeight));
}

bool Canvas::isRootCanvas() const {
  for (const Transform* t = transform()->parent(); t; t = t->parent())
    if (t->gameObject()->GetComponent<Canvas>()) return false;
  return true;
}

LayoutFrame Canvas::RootFrame() const {
  const float s = scaleFactor();
  const Vector2 screen = Screen::size();
  LayoutFrame f;
  // The rectangle is centred on its origin: at 1920x1080 and scale 1, origin is (960, 540) and
  // rectMin (-960, -540).
  f.origin = screen * 0.5f;
  f.scale = {s, s};
  f.rectSize = screen / s;
  f.rectMin = f.rectSize * -0.5f;
  return f;
}

void Canvas::DriveRootRect() {
  if (!isRootCanvas()) return;
  if (auto* rt = dynamic_cast<RectTransform*>(transform())) {
    const float s = scaleFactor();
    rt->DriveAsCanvasRoot(Screen::size() / s, s);
  }
}

void Canvas::OnEnable() {
  LiveCanvases().push_back(this);
  DrawSources::Add(this);
  LayoutRebuilder::HierarchyChanged();  // the layouts below it may be on another root canvas now
  DriveRootRect();
}

void Canvas::OnDisable() {
  std::erase(LiveCanvases(), this);
  DrawSources::Remove(this);
  LayoutRebuilder::HierarchyChanged();
}

void Canvas::LateUpdate() {
  if (!isRootCanvas()) return;
  DriveRootRect();
  LayoutRebuilder::RebuildLayoutsUnder(*transform());
}

std::vector<Canvas*> Canvas::RootCanvases() {
  std::vector<Canvas*> roots;
  for (Canvas* c : LiveCanvases())
    if (c->isRootCanvas()) roots.push_back(c);
  std::stable_sort(roots.begin(), roots.end(),
                   [](const Canvas* a, const Canvas* b) { return a->drawOrder() < b->drawOrder(); });
  return roots;
}

void Canvas::Walk(const std::function<void(const Visit&)>& visit) {
  if (!isRootCanvas()) return;
  DriveRootRect();
  WalkNode(*transform(), LayoutFrame{}, 1, true, nullptr, visit);
}

// alpha, blocks and clip are this call's own copies, so what a node folds in reaches its graphics
// and descendants but not its siblings. clip may point at a local of a call still running, so a
// visitor that needs it later must copy the rectangle.
void Canvas::WalkNode(Transform& t, const LayoutFrame& parent, float alpha, bool blocks, const RectF* clip,
                      const std::function<void(const Visit&)>& visit) {
  GameObject* go = t.gameObject();
  if (!go->activeSelf() || go->destroying()) return;

  // One look at each component (casts are most of the walk's cost, so the transform is skipped and each
  // component is cast until it is known): the groups fold in at once, the graphics wait for the frame.
  constexpr size_t kInline = 8;
  // Up to eight graphics are held without allocating; a ninth only sets moreGraphics, and the
  // drawing step then fetches the whole list again.
  std::array<Graphic*, kInline> graphics{};
  size_t graphicCount = 0;
  bool moreGraphics = false, masks = false;
  for (Component* c : go->components()) {
    if (c == static_cast<Component*>(&t) || c->destroying()) continue;
    if (auto* g = dynamic_cast<Graphic*>(c)) {
      if (graphicCount < kInline)
        graphics[graphicCount++] = g;
      else
        moreGraphics = true;
    } else if (const auto* group = dynamic_cast<const CanvasGroup*>(c)) {
      if (!group->enabled()) continue;
      // A group at 0.5 under an inherited 0.5 gives 0.25, or 0.5 when it ignores its parents.
      alpha = group->ignoreParentGroups ? group->alpha : alpha * group->alpha;
      blocks = group->ignoreParentGroups ? group->blocksRaycasts : blocks && group->blocksRaycasts;
    } else if (dynamic_cast<const RectMask2D*>(c)) {
      masks = masks || c->enabled();
    } else if (c != this && dynamic_cast<const Canvas*>(c) && !c->enabled()) {
      return;  // a switched-off nested canvas hides its contents
    }
  }

  // Keep localPosition current for code that reads positions through the Transform base.
  if (auto* rt = dynamic_cast<RectTransform*>(&t)) rt->SyncLocalPosition(parent);
  const LayoutFrame frame = LayoutChild(parent, t);
  const RectF screenRect = WorldToScreenRect(frame.WorldRect());
  RectF masked;
  // Replacing clip before drawing makes a mask cut its own object's graphics too; nested masks can
  // only narrow the area.
  if (masks) {
    masked = clip ? Intersect(*clip, screenRect) : screenRect;
    clip = &masked;
  }

  // A mirrored object has a negative scale, but the density must stay positive.
  const float pixelsPerUnit = std::fabs(frame.scale.y);
  auto draw = [&](Graphic* g) {
    if (g->enabled()) visit({*g, screenRect, alpha, blocks, clip, pixelsPerUnit});
  };
  if (moreGraphics)
    for (Graphic* g : go->GetComponents<Graphic>()) draw(g);
  else
    for (size_t i = 0; i < graphicCount; ++i) draw(graphics[i]);
  for (Transform* child : t.children()) WalkNode(*child, frame, alpha, blocks, clip, visit);
}

void Canvas::Draw(DrawList& out, Vector2 /*outputSize*/) {
  Walk([&](const Visit& v) {
    if (v.alpha <= 0) return;
    if (v.clip) {
      const RectF visible = Intersect(*v.clip, v.screenRect);
      if (visible.w <= 0 || visible.h <= 0) return;  // masked away entirely
    }
    // Populate may append several commands; those from this index on belong to this graphic and
    // take the clip.
    const size_t first = out.commands.size();
    v.graphic.Populate(out, v.screenRect, v.alpha, v.pixelsPerUnit);
    if (v.clip)
      for (size_t i = first; i < out.commands.size(); ++i) out.commands[i].clip = *v.clip;
  });
}

void Canvas::Raycast(Vector2 screenPoint, std::vector<RaycastResult>& hits) {
  Walk([&](const Visit& v) {
    if (!v.graphic.raycastTarget || !v.blocksRaycasts) return;
    if (!v.screenRect.Contains(screenPoint) || (v.clip && !v.clip->Contains(screenPoint))) return;
    hits.push_back({v.graphic.gameObject(), &v.graphic, v.screenRect});
  });
}

}  // namespace engine
