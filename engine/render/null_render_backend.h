// Draws nothing and opens nothing: for headless runs that need no pictures.
#pragma once

#include "engine/render/render_backend.h"

namespace engine {

class NullRenderBackend final : public RenderBackend {
 public:
  NullRenderBackend(int width, int height) : size_(static_cast<float>(width), static_cast<float>(height)) {}

  Vector2 OutputSize() const override { return size_; }
  void Present(const DrawList&) override {}
  bool CaptureFrame(PixelBuffer&) override { return Fail("the null render backend draws no frames"); }
  bool PumpEvents() override { return true; }
  std::string Name() const override { return "null"; }

 private:
  Vector2 size_;
};

}  // namespace engine
