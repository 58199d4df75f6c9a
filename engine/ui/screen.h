// The size of the output in pixels. The app sets it from the backend's output size every frame, before the
// frame's Step, so the UI lays out, draws and hit-tests against the same size. Headless runs keep the default.
#pragma once

#include "engine/core/math.h"

namespace engine {

class Screen {
 public:
  static int width() { return width_; }
  static int height() { return height_; }
  static Vector2 size() { return {static_cast<float>(width_), static_cast<float>(height_)}; }
  // Sizes below one pixel are raised to one, so layout never divides by zero.
  static void SetSize(int w, int h) {
    width_ = w < 1 ? 1 : w;
    height_ = h < 1 ? 1 : h;
  }

 private:
  static inline int width_ = 1280;
  static inline int height_ = 720;
};

}  // namespace engine
