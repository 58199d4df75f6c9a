// An SDL window with a (preferably accelerated) renderer. Frames are drawn by the same code as the surface
// backend; when screenshots are wanted, each frame is read back before it is shown.
#pragma once

#include <memory>

#include "engine/render/render_backend.h"

struct SDL_Window;
struct SDL_Renderer;

namespace engine {

class SdlFrameRenderer;

class WindowRenderBackend final : public RenderBackend {
 public:
  // Use Open: a window needs a display, which may not be there.
  static std::unique_ptr<WindowRenderBackend> Open(const RenderOptions& options, std::string* whyNot);
  ~WindowRenderBackend() override;
  WindowRenderBackend(const WindowRenderBackend&) = delete;
  WindowRenderBackend& operator=(const WindowRenderBackend&) = delete;

  Vector2 OutputSize() const override;
  void Present(const DrawList& list) override;
  bool CaptureFrame(PixelBuffer& out) override;
  bool PumpEvents() override;
  std::string Name() const override { return "window"; }
  // The video driver and renderer in use, for the console.
  std::string Details() const;

 private:
  // The window resized or switched to or from full screen as the game last asked.
  void ApplyDisplayChange();
  WindowRenderBackend(SDL_Window* window, SDL_Renderer* renderer, bool readBack);
  // Starts or stops SDL's text input (and the input method) as Input asks, and keeps its caret rect current.
  void SyncTextInput(float outputPerWindowX, float outputPerWindowY);

  SDL_Window* window_;
  SDL_Renderer* renderer_;
  std::unique_ptr<SdlFrameRenderer> frame_;
  bool readBack_;
  PixelBuffer lastFrame_;
  bool textInputOn_ = false;
  RectF lastTextInputRect_;
};

}  // namespace engine
