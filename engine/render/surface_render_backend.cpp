/*
 * Renders frames into a memory surface through SDL's software renderer and reads them back from
 * that surface. Construction creates the surface, then its renderer, then the frame renderer, and
 * destruction runs in reverse. A frame must be presented before one can be captured.
 */
#include "engine/render/surface_render_backend.h"

#include <SDL.h>

#include "engine/render/sdl_frame_renderer.h"

namespace engine {

SurfaceRenderBackend::SurfaceRenderBackend(int width, int height) : width_(width), height_(height) {
  // No alpha channel: frames are opaque, whatever the clear colour's alpha.
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
  if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
  // Covers both failures, since renderer_ also stays null without a surface. frame_ then stays
  // null too, which is what Present tests.
  if (!renderer_) {
    Fail(std::string("cannot create the offscreen surface: ") + SDL_GetError());
    return;
  }
  frame_ = std::make_unique<SdlFrameRenderer>(renderer_);
}

SurfaceRenderBackend::~SurfaceRenderBackend() {
  frame_.reset();  // its textures belong to the renderer
  // The renderer draws into the surface, so it goes first.
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

Vector2 SurfaceRenderBackend::OutputSize() const {
  return {static_cast<float>(width_), static_cast<float>(height_)};
}

void SurfaceRenderBackend::Present(const DrawList& list) {
  if (!frame_) return;
  frame_->Draw(list);
  SDL_RenderPresent(renderer_);
  presented_ = true;
}

bool SurfaceRenderBackend::CaptureFrame(PixelBuffer& out) {
  if (!surface_ || !renderer_) return Fail("the offscreen surface could not be created");
  if (!presented_) return Fail("no frame has been presented yet");
  // Converting into a local buffer leaves out unchanged when the conversion fails.
  PixelBuffer frame(surface_->w, surface_->h);
  if (SDL_ConvertPixels(surface_->w, surface_->h, surface_->format->format, surface_->pixels, surface_->pitch,
                        SDL_PIXELFORMAT_RGBA32, frame.pixels.data(), frame.width * 4) != 0)
    return Fail(std::string("cannot read the frame: ") + SDL_GetError());
  // RGB888 leaves the unused byte as it likes; a frame is opaque.
  for (Rgba8& p : frame.pixels) p.a = 255;
  out = std::move(frame);
  return true;
}

}  // namespace engine
