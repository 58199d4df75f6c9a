// The shaders of floor shapes with a material. "Reflective": the surface in its colour, and over it, while
// the integer "_Activated" is not 0, the texture "_TextureSnap" laid on in screen space (a planar reflection
// drawn from the same viewpoint lines up with the scene that way), through the texture's scale and offset and
// at kReflectionOpacity. Pixels where the texture's coordinates leave 0..1 show the surface alone (clamped).
// Any other shader draws the plain surface.
#pragma once

#include "engine/render/draw_list.h"

namespace engine {

class Material;

inline constexpr const char* kReflectiveShader = "Reflective";
inline constexpr float kReflectionOpacity = 0.6f;

// Adds `surface` (a floor polygon in output pixels) shaded by the material.
void AddSurfaceShading(const Material& material, DrawCommand surface, Vector2 outputSize, DrawList& out);

// The convex polygon cut to a rectangle; fewer than three points when nothing is left.
std::vector<Vector2> ClipToRect(const std::vector<Vector2>& polygon, const RectF& rect);

}  // namespace engine
