// Everything that draws into a frame registers here while it is live: the world cameras first (by depth), then
// the UI canvases (by sorting order). The main loop asks for one DrawList per frame after the frame's Step.
#pragma once

#include "engine/core/math.h"
#include "engine/render/draw_list.h"

namespace engine {

class DrawSource {
 public:
  virtual ~DrawSource() = default;
  // Lower draws first. Cameras use their depth; canvases 1000 + their sorting order.
  virtual int drawOrder() const = 0;
  virtual void Draw(DrawList& out, Vector2 outputSize) = 0;
};

class DrawSources {
 public:
  static void Add(DrawSource* source);
  static void Remove(DrawSource* source);
  // Asks every live source to draw, in draw order (ties in registration order).
  static void DrawAll(DrawList& out, Vector2 outputSize);
  static size_t count();
};

}  // namespace engine
