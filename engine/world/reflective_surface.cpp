/*
 * Adds a floor polygon to the draw list and, when its material reflects, a second textured polygon
 * over it. AddSurfaceShading turns the texture's scale and offset into the screen rectangle the
 * texture covers, ClipToRect cuts the surface to it one side at a time, and the cut points give
 * the texture coordinates. Without a reflecting material, a positive output size and a nonzero
 * scale, the plain surface goes in alone.
 */
#include "engine/world/reflective_surface.h"

#include <algorithm>
#include <memory>

#include "engine/render/material.h"

namespace engine {

namespace {

// One Sutherland-Hodgman pass: the part of the polygon where inside(p) holds, cut where `cross` says.
template <class Inside, class Cross>
std::vector<Vector2> ClipAgainst(const std::vector<Vector2>& in, Inside inside, Cross cross) {
  std::vector<Vector2> out;
  // The modulo closes the polygon, so the edge from the last point to the first is cut too; an
  // empty polygon stays empty.
  for (std::size_t i = 0; i < in.size(); ++i) {
    const Vector2 a = in[i], b = in[(i + 1) % in.size()];
    if (inside(a)) out.push_back(a);
    if (inside(a) != inside(b)) out.push_back(cross(a, b));
  }
  return out;
}

// The divisor here and in AtY is not zero: ClipAgainst asks for a crossing only when a and b lie
// on different sides of the line.
Vector2 AtX(Vector2 a, Vector2 b, float x) { return {x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)}; }
Vector2 AtY(Vector2 a, Vector2 b, float y) { return {a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y}; }

}  // namespace

std::vector<Vector2> ClipToRect(const std::vector<Vector2>& polygon, const RectF& rect) {
  const float left = rect.x, right = rect.x + rect.w, top = rect.y, bottom = rect.y + rect.h;
  std::vector<Vector2> p = polygon;
  p = ClipAgainst(p, [&](Vector2 q) { return q.x >= left; }, [&](Vector2 a, Vector2 b) { return AtX(a, b, left); });
  p = ClipAgainst(p, [&](Vector2 q) { return q.x <= right; }, [&](Vector2 a, Vector2 b) { return AtX(a, b, right); });
  p = ClipAgainst(p, [&](Vector2 q) { return q.y >= top; }, [&](Vector2 a, Vector2 b) { return AtY(a, b, top); });
  p = ClipAgainst(p, [&](Vector2 q) { return q.y <= bottom; }, [&](Vector2 a, Vector2 b) { return AtY(a, b, bottom); });
  return p;
}

void AddSurfaceShading(const Material& material, DrawCommand surface, Vector2 outputSize, DrawList& out) {
  std::shared_ptr<const Texture> snap = material.GetTexture("_TextureSnap");
  const bool reflects = material.shader == kReflectiveShader && material.GetInt("_Activated") != 0 && snap;
  if (!reflects || outputSize.x <= 0 || outputSize.y <= 0) {
    out.Add(std::move(surface));
    return;
  }
  // Texture coordinate u = screen x / width * scale + offset (v the same down): the screen area whose
  // coordinates stay in 0..1 is where the texture shows.
  const Vector2 scale = material.GetTextureScale("_TextureSnap"), offset = material.GetTextureOffset("_TextureSnap");
  if (scale.x == 0 || scale.y == 0) {
    out.Add(std::move(surface));
    return;
  }
  // Solves 0 <= u <= 1 for the screen coordinate: size 800, scale 2 and offset -0.5 give 200 to
  // 600. A negative scale swaps the ends, hence min and max.
  const auto span = [](float size, float s, float o) {
    const float a = (0 - o) / s * size, b = (1 - o) / s * size;
    return std::pair{std::min(a, b), std::max(a, b)};
  };
  const auto [x0, x1] = span(outputSize.x, scale.x, offset.x);
  const auto [y0, y1] = span(outputSize.y, scale.y, offset.y);
  const float left = std::max(0.0f, x0), top = std::max(0.0f, y0);
  const RectF shown{left, top, std::min(outputSize.x, x1) - left, std::min(outputSize.y, y1) - top};
  DrawCommand reflection;
  reflection.shape = DrawShape::Polygon;
  reflection.color = Color::white().WithAlpha(kReflectionOpacity * surface.color.a);
  reflection.clip = surface.clip;
  reflection.points = shown.w > 0 && shown.h > 0 ? ClipToRect(surface.points, shown) : std::vector<Vector2>{};
  // Added first so that the reflection lies over it; its colour, clip and points must be read
  // before this move.
  out.Add(std::move(surface));
  if (reflection.points.size() < 3) return;
  for (const Vector2& p : reflection.points)
    reflection.texCoords.push_back({p.x / outputSize.x * scale.x + offset.x, p.y / outputSize.y * scale.y + offset.y});
  reflection.texture = std::move(snap);
  out.Add(std::move(reflection));
}

}  // namespace engine
