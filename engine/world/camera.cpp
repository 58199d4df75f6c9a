#include "engine/world/camera.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/world/reflective_surface.h"
#include "engine/world/world_visual.h"

namespace engine {

namespace {

constexpr std::size_t kDiscCorners = 32;  // a disc is drawn as a polygon of this many corners

std::vector<Camera*>& LiveCameras() {
  static std::vector<Camera*> v;
  return v;
}

// The points of the unit circle a disc's outline passes through, worked out once.
const std::array<Vector2, kDiscCorners>& UnitCircle() {
  static const std::array<Vector2, kDiscCorners> circle = [] {
    std::array<Vector2, kDiscCorners> points;
    for (std::size_t i = 0; i < kDiscCorners; ++i) {
      const float a = 2 * mathf::PI * static_cast<float>(i) / static_cast<float>(kDiscCorners);
      points[i] = {std::cos(a), std::sin(a)};
    }
    return points;
  }();
  return circle;
}

Vector4 Homogeneous(Vector3 p) { return {p.x, p.y, p.z, 1}; }

// Inside the near plane (the clip plane of an oblique projection) of clip space.
float NearSide(Vector4 clip) { return clip.z + clip.w; }

Vector2 ToScreen(Vector4 clip, Vector2 size) {
  return {size.x * 0.5f * (1 + clip.x / clip.w), size.y * 0.5f * (1 - clip.y / clip.w)};
}

// Outside one side of a clip-space frustum.
bool BothOutside(Vector4 a, Vector4 b) {
  return (a.x < -a.w && b.x < -b.w) || (a.x > a.w && b.x > b.w) || (a.y < -a.w && b.y < -b.w) ||
         (a.y > a.w && b.y > b.w) || (a.w <= 0 && b.w <= 0);
}

}  // namespace

// What one draw of the camera sees: its view and projection for the output's aspect, and whether the view is
// mirrored (standing shapes then hang down from their foot).
struct Camera::View {
  Matrix4x4 toCamera;
  Matrix4x4 projection;
  Vector2 size;
  bool mirrored = false;

  Vector4 Clip(Vector3 world) const { return projection * Homogeneous(toCamera.MultiplyPoint3x4(world)); }
  // Pixels per world unit across and up at a clip-space depth w.
  Vector2 PixelsPerUnit(float w) const {
    return {projection(0, 0) * size.x * 0.5f / w, projection(1, 1) * size.y * 0.5f / w};
  }
};

void Camera::OnEnable() {
  LiveCameras().push_back(this);
  DrawSources::Add(this);
}

void Camera::OnDisable() {
  std::erase(LiveCameras(), this);
  DrawSources::Remove(this);
}

Camera* Camera::main() {
  for (Camera* c : LiveCameras())
    if (c->CompareTag("MainCamera")) return c;
  return nullptr;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
  return worldToCameraOverride ? *worldToCameraOverride
                               : Matrix4x4::WorldToCamera(transform()->position(), transform()->rotation());
}

Matrix4x4 Camera::projectionMatrix(float aspect) const {
  return projectionOverride ? *projectionOverride
                            : Matrix4x4::Perspective(fieldOfView, aspect, nearClipPlane, farClipPlane);
}

Camera::View Camera::ViewFor(Vector2 outputSize) const {
  View view{worldToCameraMatrix(), projectionMatrix(outputSize.x / std::max(outputSize.y, 1.0f)), outputSize};
  view.mirrored = view.toCamera.Determinant3x3() < 0;
  return view;
}

float Camera::PixelsPerUnit(float z, Vector2 screenSize) const {
  const float focal = (screenSize.y * 0.5f) / std::tan(fieldOfView * 0.5f * mathf::Deg2Rad);
  return focal / z;
}

std::optional<Vector3> Camera::WorldToScreenPoint(Vector3 world, Vector2 screenSize) const {
  const View view = ViewFor(screenSize);
  const Vector4 clip = view.Clip(world);
  if (clip.w <= 0 || clip.z < -clip.w || clip.z > clip.w) return std::nullopt;
  const Vector2 screen = ToScreen(clip, screenSize);
  return Vector3{screen.x, screen.y, view.toCamera.MultiplyPoint3x4(world).z};
}

std::optional<Vector3> Camera::ScreenToPlanePoint(Vector2 screen, Vector2 screenSize, float planeY) const {
  const float ppu = PixelsPerUnit(1, screenSize);
  const Vector3 dirLocal{(screen.x - screenSize.x * 0.5f) / ppu, (screenSize.y * 0.5f - screen.y) / ppu, 1};
  const Vector3 dir = transform()->rotation() * dirLocal;
  const Vector3 origin = transform()->position();
  if (std::fabs(dir.y) < 1e-6f) return std::nullopt;
  const float t = (planeY - origin.y) / dir.y;
  if (t <= 0) return std::nullopt;
  return origin + dir * t;
}

// The layer mask for every visual; for standing ones also the layer's distance and the culling frustum.
bool Camera::Drawn(const WorldVisual& v, const View& view) const {
  const int layer = v.gameObject()->layer;
  if (layer < 0 || layer >= kLayerCount || (cullingMask & (1u << layer)) == 0) return false;
  if (v.shape == WorldVisual::Shape::Ground || v.shape == WorldVisual::Shape::Disc) return true;
  const Vector3 foot = v.transform()->position() + v.offset;
  if (const float limit = layerCullDistances[static_cast<std::size_t>(layer)]; limit > 0) {
    const float distance = layerCullSpherical ? Vector3::Distance(foot, transform()->position())
                                              : view.toCamera.MultiplyPoint3x4(foot).z;
    if (distance > limit) return false;
  }
  if (cullingMatrix) {
    const Vector3 head = foot + Vector3::up() * (v.size.y * std::fabs(v.transform()->lossyScale().y));
    if (BothOutside(*cullingMatrix * Homogeneous(foot), *cullingMatrix * Homogeneous(head))) return false;
  }
  return true;
}

// A flat rectangle or disc on the floor, turned with its object and projected corner by corner, as a polygon
// command in output pixels (fewer than three points when nothing is in front). Corners behind the near plane
// are pulled in along their edges, so a floor reaching under the camera still draws.
DrawCommand Camera::GroundPolygon(const WorldVisual& v, const View& view) const {
  const Vector3 centre = v.transform()->position() + v.offset;
  const Vector3 scale = v.transform()->lossyScale();
  const Quaternion turn = v.transform()->rotation();
  const float hx = v.size.x * std::fabs(scale.x) * 0.5f, hz = v.size.y * std::fabs(scale.z) * 0.5f;
  // The outline in clip space, in a fixed array: floors are drawn every frame.
  std::array<Vector4, kDiscCorners> clip;
  std::size_t n = 0;
  const auto addCorner = [&](Vector3 offset) { clip[n++] = view.Clip(centre + turn * offset); };
  if (v.shape == WorldVisual::Shape::Disc) {
    for (const Vector2 point : UnitCircle()) addCorner({hx * point.x, 0, hz * point.y});
  } else {
    for (const Vector3 corner : {Vector3{-hx, 0, -hz}, Vector3{hx, 0, -hz}, Vector3{hx, 0, hz}, Vector3{-hx, 0, hz}})
      addCorner(corner);
  }
  DrawCommand c;
  c.shape = DrawShape::Polygon;
  c.color = v.color;
  const auto project = [&](const Vector4& p) { c.points.push_back(ToScreen(p, view.size)); };
  for (std::size_t i = 0; i < n; ++i) {
    const Vector4& a = clip[i];
    const Vector4& b = clip[(i + 1) % n];
    const float da = NearSide(a), db = NearSide(b);
    if (da >= 0) project(a);
    if ((da >= 0) != (db >= 0)) {
      const float t = da / (da - db);
      project({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t});
    }
  }
  return c;
}

// Whether a visual may be seen: a floor when its polygon's bounds reach the output, a standing shape when its
// foot is between the near and far planes.
bool Camera::OnScreen(const WorldVisual& v, const View& view) const {
  if (v.shape != WorldVisual::Shape::Ground && v.shape != WorldVisual::Shape::Disc) {
    const Vector4 clip = view.Clip(v.transform()->position() + v.offset);
    return clip.w > 0 && NearSide(clip) >= 0 && clip.z <= clip.w;
  }
  const DrawCommand polygon = GroundPolygon(v, view);
  if (polygon.points.size() < 3) return false;
  float left = polygon.points[0].x, right = left, top = polygon.points[0].y, bottom = top;
  for (const Vector2& p : polygon.points) {
    left = std::min(left, p.x);
    right = std::max(right, p.x);
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
  }
  return right >= 0 && left <= view.size.x && bottom >= 0 && top <= view.size.y;
}

void Camera::Draw(DrawList& out, Vector2 outputSize) { DrawInto(out, outputSize, clearsBackground); }

void Camera::DrawInto(DrawList& out, Vector2 outputSize, bool background) {
  const View view = ViewFor(outputSize);
  // A visual in view may draw something of its own first (a reflection into its texture).
  const std::vector<WorldVisual*>& visuals = WorldVisual::All();
  for (std::size_t i = 0; i < visuals.size(); ++i)
    if (visuals[i]->willRender && Drawn(*visuals[i], view) && OnScreen(*visuals[i], view))
      visuals[i]->willRender(*this, outputSize);
  if (background) {
    DrawCommand bg;
    bg.rect = {0, 0, outputSize.x, outputSize.y};
    bg.color = backgroundColor;
    out.Add(bg);
  }
  struct Item {
    const WorldVisual* visual;
    Vector2 screen;
    float depth;  // along the view, for the far-to-near order
    Vector2 pixelsPerUnit;
  };
  std::vector<Item> items;
  for (const WorldVisual* v : visuals) {
    if (!Drawn(*v, view)) continue;
    if (v->shape == WorldVisual::Shape::Ground || v->shape == WorldVisual::Shape::Disc) {
      DrawCommand polygon = GroundPolygon(*v, view);
      if (polygon.points.size() < 3) continue;
      if (v->sharedMaterial) AddSurfaceShading(*v->sharedMaterial, std::move(polygon), view.size, out);
      else out.Add(std::move(polygon));
      continue;
    }
    const Vector3 foot = v->transform()->position() + v->offset;
    const Vector4 clip = view.Clip(foot);
    if (clip.w <= 0 || NearSide(clip) < 0 || clip.z > clip.w) continue;
    items.push_back({v, ToScreen(clip, outputSize), view.toCamera.MultiplyPoint3x4(foot).z, view.PixelsPerUnit(clip.w)});
  }
  // Far first, so nearer visuals cover them; equal depths keep their order.
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.depth > b.depth; });
  for (const Item& it : items) {
    const WorldVisual& v = *it.visual;
    const Vector3 scale = v.transform()->lossyScale();
    const Vector2 ppu{std::fabs(scale.x) * it.pixelsPerUnit.x, std::fabs(scale.y) * it.pixelsPerUnit.y};
    const float w = v.size.x * ppu.x, h = v.size.y * ppu.y;
    // The position is the shape's foot; in a mirrored view the shape hangs down from it.
    const float top = view.mirrored ? it.screen.y : it.screen.y - h;
    DrawCommand c;
    c.rect = {it.screen.x - w * 0.5f, top, w, h};
    c.color = v.color;
    c.flipVertical = view.mirrored;
    switch (v.shape) {
      case WorldVisual::Shape::Box: c.shape = DrawShape::Rect; break;
      case WorldVisual::Shape::Circle: c.shape = DrawShape::Ellipse; break;
      case WorldVisual::Shape::Sprite:
        c.shape = DrawShape::Sprite;
        c.sprite = v.sprite;
        if (v.iconFallback == WorldVisual::Shape::Box) c.iconFallback = DrawShape::Rect;
        else if (v.iconFallback == WorldVisual::Shape::Circle) c.iconFallback = DrawShape::Ellipse;
        if (c.iconFallback != DrawShape::Sprite) {
          const float fw = v.fallbackSize.x * ppu.x, fh = v.fallbackSize.y * ppu.y;
          c.fallbackRect = {it.screen.x - fw * 0.5f, view.mirrored ? it.screen.y : it.screen.y - fh, fw, fh};
          c.fallbackColor = v.fallbackColor;
        }
        break;
      case WorldVisual::Shape::Ground:
      case WorldVisual::Shape::Disc: break;  // drawn before the others
    }
    out.Add(c);
    // Labels stay out of mirrors: reversed text is no help to anyone.
    if (!v.label.empty() && !view.mirrored) {
      DrawCommand t;
      t.shape = DrawShape::Text;
      t.text = v.label;
      t.color = v.labelColor;
      t.fontSize = std::max(8.0f, v.labelSize * ppu.y);
      t.language = v.labelLanguage;
      t.rect = {it.screen.x - 200, it.screen.y - h - t.fontSize * 1.3f, 400, t.fontSize * 1.3f};
      t.align = TextAlign::LowerCenter;
      out.Add(t);
    }
  }
}

void Camera::Render() {
  if (!targetTexture) return;
  // The texture's clear colour is the background: no rectangle to fill it a second time.
  DrawList list;
  list.clearColor = clearsBackground ? backgroundColor : Color::clear();
  DrawInto(list, {static_cast<float>(targetTexture->width()), static_cast<float>(targetTexture->height())}, false);
  targetTexture->SetDrawing(std::move(list));
}

}  // namespace engine
