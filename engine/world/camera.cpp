#include "engine/world/camera.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

#include "engine/core/game_object.h"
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

// The shape a unit's icon falls back to, standing on the same foot point.
void AddIconFallback(DrawCommand& c, const WorldVisual& v, Vector2 foot, Vector2 pixelsPerUnit) {
  if (v.iconFallback == WorldVisual::Shape::Box) c.iconFallback = DrawShape::Rect;
  else if (v.iconFallback == WorldVisual::Shape::Circle) c.iconFallback = DrawShape::Ellipse;
  else return;
  const float w = v.fallbackSize.x * pixelsPerUnit.x, h = v.fallbackSize.y * pixelsPerUnit.y;
  c.fallbackRect = {foot.x - w * 0.5f, foot.y - h, w, h};
  c.fallbackColor = v.fallbackColor;
}

}  // namespace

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

float Camera::PixelsPerUnit(float z, Vector2 screenSize) const {
  const float focal = (screenSize.y * 0.5f) / std::tan(fieldOfView * 0.5f * mathf::Deg2Rad);
  return focal / z;
}

std::optional<Vector3> Camera::WorldToScreenPoint(Vector3 world, Vector2 screenSize) const {
  const Vector3 local = Quaternion::Inverse(transform()->rotation()) * (world - transform()->position());
  if (local.z < nearClipPlane || local.z > farClipPlane) return std::nullopt;
  const float ppu = PixelsPerUnit(local.z, screenSize);
  return Vector3{screenSize.x * 0.5f + local.x * ppu, screenSize.y * 0.5f - local.y * ppu, local.z};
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

// A flat rectangle or disc on the floor, turned with its object and projected corner by corner. Corners behind
// the near plane are pulled in along their edges, so a floor reaching under the camera still draws.
void Camera::DrawGround(const WorldVisual& v, DrawList& out, Vector2 outputSize) const {
  const Vector3 centre = v.transform()->position() + v.offset;
  const Vector3 scale = v.transform()->lossyScale();
  const Quaternion turn = v.transform()->rotation();
  const float hx = v.size.x * std::fabs(scale.x) * 0.5f, hz = v.size.y * std::fabs(scale.z) * 0.5f;
  // The outline in camera space, in a fixed array: floors are drawn every frame.
  const Quaternion toCamera = Quaternion::Inverse(transform()->rotation());
  std::array<Vector3, kDiscCorners> local;
  std::size_t n = 0;
  const auto addCorner = [&](Vector3 offset) {
    local[n++] = toCamera * ((centre + turn * offset) - transform()->position());
  };
  if (v.shape == WorldVisual::Shape::Disc) {
    for (const Vector2 point : UnitCircle()) addCorner({hx * point.x, 0, hz * point.y});
  } else {
    for (const Vector3 corner : {Vector3{-hx, 0, -hz}, Vector3{hx, 0, -hz}, Vector3{hx, 0, hz}, Vector3{-hx, 0, hz}})
      addCorner(corner);
  }
  DrawCommand c;
  c.shape = DrawShape::Polygon;
  c.color = v.color;
  const auto project = [&](const Vector3& p) {
    const float ppu = PixelsPerUnit(p.z, outputSize);
    c.points.push_back({outputSize.x * 0.5f + p.x * ppu, outputSize.y * 0.5f - p.y * ppu});
  };
  const float nearZ = nearClipPlane;
  for (std::size_t i = 0; i < n; ++i) {
    const Vector3& a = local[i];
    const Vector3& b = local[(i + 1) % n];
    if (a.z >= nearZ) project(a);
    if ((a.z >= nearZ) != (b.z >= nearZ)) project(Vector3::LerpUnclamped(a, b, (nearZ - a.z) / (b.z - a.z)));
  }
  if (c.points.size() < 3) return;
  out.Add(std::move(c));
}

void Camera::Draw(DrawList& out, Vector2 outputSize) {
  if (clearsBackground) {
    DrawCommand bg;
    bg.rect = {0, 0, outputSize.x, outputSize.y};
    bg.color = backgroundColor;
    out.Add(bg);
  }
  struct Item {
    const WorldVisual* visual;
    Vector3 screen;
  };
  std::vector<Item> items;
  for (const WorldVisual* v : WorldVisual::All()) {
    if (v->shape == WorldVisual::Shape::Ground || v->shape == WorldVisual::Shape::Disc) {
      DrawGround(*v, out, outputSize);
      continue;
    }
    if (auto p = WorldToScreenPoint(v->transform()->position() + v->offset, outputSize)) items.push_back({v, *p});
  }
  // Far first, so nearer visuals cover them; equal depths keep their order.
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.screen.z > b.screen.z; });
  for (const Item& it : items) {
    const WorldVisual& v = *it.visual;
    const float ppu = PixelsPerUnit(it.screen.z, outputSize);
    const Vector3 scale = v.transform()->lossyScale();
    const float w = v.size.x * std::fabs(scale.x) * ppu;
    const float h = v.size.y * std::fabs(scale.y) * ppu;
    DrawCommand c;
    c.rect = {it.screen.x - w * 0.5f, it.screen.y - h, w, h};  // the position is the shape's foot
    c.color = v.color;
    switch (v.shape) {
      case WorldVisual::Shape::Box: c.shape = DrawShape::Rect; break;
      case WorldVisual::Shape::Circle: c.shape = DrawShape::Ellipse; break;
      case WorldVisual::Shape::Sprite:
        c.shape = DrawShape::Sprite;
        c.sprite = v.sprite;
        AddIconFallback(c, v, {it.screen.x, it.screen.y}, {std::fabs(scale.x) * ppu, std::fabs(scale.y) * ppu});
        break;
      case WorldVisual::Shape::Ground:
      case WorldVisual::Shape::Disc: break;  // drawn before the others
    }
    out.Add(c);
    if (!v.label.empty()) {
      DrawCommand t;
      t.shape = DrawShape::Text;
      t.text = v.label;
      t.color = v.labelColor;
      t.fontSize = std::max(8.0f, v.labelSize * std::fabs(scale.y) * ppu);
      t.language = v.labelLanguage;
      t.rect = {it.screen.x - 200, it.screen.y - h - t.fontSize * 1.3f, 400, t.fontSize * 1.3f};
      t.align = TextAlign::LowerCenter;
      out.Add(t);
    }
  }
}

}  // namespace engine
