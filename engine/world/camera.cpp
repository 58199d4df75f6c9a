#include "engine/world/camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/world/world_visual.h"

namespace engine {

namespace {
std::vector<Camera*>& LiveCameras() {
  static std::vector<Camera*> v;
  return v;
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
  constexpr int kDiscCorners = 32;
  const Vector3 centre = v.transform()->position() + v.offset;
  const Vector3 scale = v.transform()->lossyScale();
  const Quaternion turn = v.transform()->rotation();
  const float hx = v.size.x * std::fabs(scale.x) * 0.5f, hz = v.size.y * std::fabs(scale.z) * 0.5f;
  std::vector<Vector3> corners;
  if (v.shape == WorldVisual::Shape::Disc) {
    for (int i = 0; i < kDiscCorners; ++i) {
      const float a = 2 * mathf::PI * static_cast<float>(i) / kDiscCorners;
      corners.push_back(centre + turn * Vector3{hx * std::cos(a), 0, hz * std::sin(a)});
    }
  } else {
    for (const Vector3 corner : {Vector3{-hx, 0, -hz}, Vector3{hx, 0, -hz}, Vector3{hx, 0, hz}, Vector3{-hx, 0, hz}})
      corners.push_back(centre + turn * corner);
  }
  const Quaternion toCamera = Quaternion::Inverse(transform()->rotation());
  std::vector<Vector3> local;
  for (const Vector3& corner : corners) local.push_back(toCamera * (corner - transform()->position()));
  const float nearZ = nearClipPlane;
  std::vector<Vector3> clipped;
  const std::size_t n = local.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Vector3& a = local[i];
    const Vector3& b = local[(i + 1) % n];
    if (a.z >= nearZ) clipped.push_back(a);
    if ((a.z >= nearZ) != (b.z >= nearZ)) clipped.push_back(Vector3::LerpUnclamped(a, b, (nearZ - a.z) / (b.z - a.z)));
  }
  if (clipped.size() < 3) return;
  DrawCommand c;
  c.shape = DrawShape::Polygon;
  c.color = v.color;
  for (const Vector3& p : clipped) {
    const float ppu = PixelsPerUnit(p.z, outputSize);
    c.points.push_back({outputSize.x * 0.5f + p.x * ppu, outputSize.y * 0.5f - p.y * ppu});
  }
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
