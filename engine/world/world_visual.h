// A simple world visual: a coloured shape or a named sprite of a given size at the object's position, with
// an optional label above it. Units stand as icon sprites through it; effects and floors are plain shapes.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Camera;
class Material;

class WorldVisual : public Component {
 public:
  // Ground lies flat on the floor: a rectangle of size.x by size.y along the object's own x and z (it turns with
  // the object), drawn under everything else. Disc is the same for an ellipse of those diameters.
  enum class Shape { Box, Circle, Sprite, Ground, Disc };
  Shape shape = Shape::Box;
  Color color = Color::white();
  Vector2 size{1, 1};       // world units, width and height (multiplied by the object's world scale)
  Vector3 offset;           // from the object's position, world units
  std::string sprite;       // for Shape::Sprite
  // A Sprite showing an icon ("icon:<name>") draws this shape instead, of fallbackSize and fallbackColor, when the
  // icon set is not there (Sprite: the badge generated from the name). Units keep their plain shapes that way.
  Shape iconFallback = Shape::Sprite;
  Vector2 fallbackSize{1, 1};
  Color fallbackColor = Color::white();
  std::string label;
  Color labelColor = Color::white();
  float labelSize = 0.4f;   // height in the object's own units (times its world scale)
  std::string labelLanguage;
  // A floor shape with a material is drawn by the material's shader (reflective_surface.h).
  std::shared_ptr<Material> sharedMaterial;
  // Called by each camera about to draw this visual in view, before it draws anything (the viewer and its
  // output size).
  std::function<void(Camera&, Vector2)> willRender;

  void OnEnable() override;
  void OnDisable() override;

  // Live visuals in the order they became live.
  static const std::vector<WorldVisual*>& All();
};

}  // namespace engine
