// Draws with SDL's software renderer into a memory surface: needs no display and no SDL video, and gives
// the same pixels on every machine, so tests and headless screenshots compare exactly.
#pragma once

#include <memory>

#include "engine/render/render_backend.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace engine {

class SdlFrameRenderer;

// If SDL cannot create the surface or its renderer, Present draws nothing and CaptureFrame says why.
class SurfaceRenderBackend final : public RenderBackend {
 public:
  SurfaceRenderBackend(int width, int height);
  ~SurfaceRenderBackend() override;
  SurfaceRenderBackend(const SurfaceRenderBackend&) = delete;
  SurfaceRenderBackend& operator=(const SurfaceRenderBackend&) = delete;

  Vector2 OutputSize() const override;
  void Present(const DrawList& list) override;
  bool CaptureFrame(PixelBuffer& out) override;
  bool PumpEvents() override { return true; }  // no window, so nothing to close
  std::string Name() const override { return "surface"; }

 private:
  int width_, height_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SdlFrameRenderer> frame_;
  bool presented_ = false;
};

}  // namespace engine
