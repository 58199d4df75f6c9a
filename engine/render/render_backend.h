// Where frames go: a window, an offscreen software surface, or nowhere. The game builds the same DrawList
// each frame whichever backend is in use; only this object differs.
#pragma once

#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/render/draw_list.h"
#include "engine/render/pixel_buffer.h"

namespace engine {

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;

  // Size of the drawing area in pixels.
  virtual Vector2 OutputSize() const = 0;
  // Draws the whole frame: clears with the list's clear colour, then every command in order, then shows it.
  virtual void Present(const DrawList& list) = 0;
  // Copies the last presented frame (opaque RGBA). False, with LastError(), when there is none.
  virtual bool CaptureFrame(PixelBuffer& out) = 0;
  // Writes the last presented frame as a PNG. Logs nothing; on failure returns false with LastError().
  virtual bool SaveScreenshot(const std::string& pngPath);
  // Polls platform events and feeds keys, mouse buttons, motion (in output pixels), wheel and typed text
  // into Input. Returns false when the user asked to quit (closed the window).
  virtual bool PumpEvents() = 0;
  // "null", "surface" or "window".
  virtual std::string Name() const = 0;

  const std::string& LastError() const { return lastError_; }

 protected:
  bool Fail(std::string reason) {
    lastError_ = std::move(reason);
    return false;
  }

 private:
  std::string lastError_;
};

struct RenderOptions {
  bool headless = false;        // no window
  bool wantScreenshot = false;  // a headless run still draws, to an offscreen surface
  int width = 1280, height = 720;
  std::string title;
};

// Headless without screenshots: the null backend (no SDL video at all). Headless with screenshots: the
// software surface backend (no display needed). Otherwise a window; when no display can be opened, or SDL
// only offers its offscreen or dummy video driver, it says so on the console and draws to a surface instead.
// The choice is logged in one line.
std::unique_ptr<RenderBackend> CreateRenderBackend(const RenderOptions& options);

}  // namespace engine
