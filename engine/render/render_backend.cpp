/*
 * Picks the backend a run draws with and saves its frames as PNG files. Headless runs get the null
 * backend, or a software surface if a screenshot is wanted; other runs try a window first and fall
 * back to the surface.
 */
#include "engine/render/render_backend.h"

#include "engine/core/log.h"
#include "engine/render/null_render_backend.h"
#include "engine/render/surface_render_backend.h"
#include "engine/render/window_render_backend.h"

namespace engine {

// A failed capture returns at once, before the file is touched; a failed save is reported through
// Fail.
bool RenderBackend::SaveScreenshot(const std::string& pngPath) {
  PixelBuffer frame;
  if (!CaptureFrame(frame)) return false;
  std::string error;
  if (!SavePng(frame, pngPath, &error)) return Fail(error);
  return true;
}

namespace {

std::string SizeText(const RenderBackend& backend) {
  const Vector2 size = backend.OutputSize();
  return std::to_string(static_cast<int>(size.x)) + "x" + std::to_string(static_cast<int>(size.y));
}

std::unique_ptr<RenderBackend> Chosen(std::unique_ptr<RenderBackend> backend, const std::string& why) {
  Debug::Log("Render backend: " + backend->Name() + " " + SizeText(*backend) + " (" + why + ")");
  return backend;
}

}  // namespace

std::unique_ptr<RenderBackend> CreateRenderBackend(const RenderOptions& options) {
  if (options.headless && !options.wantScreenshot)
    return Chosen(std::make_unique<NullRenderBackend>(options.width, options.height),
                  "headless, nothing is drawn");
  // A lambda, so the surface is built only on the paths that use it.
  auto surface = [&] { return std::make_unique<SurfaceRenderBackend>(options.width, options.height); };
  if (options.headless) return Chosen(surface(), "headless, software renderer");
  std::string whyNot;
  if (auto window = WindowRenderBackend::Open(options, &whyNot)) {
    // Read before the call because std::move hands the window over, and arguments have no fixed
    // evaluation order.
    const std::string details = window->Details();
    return Chosen(std::move(window), details);
  }
  Debug::Log("No display available (" + whyNot + "): drawing to an offscreen surface instead.");
  return Chosen(surface(), "software renderer, no window");
}

}  // namespace engine
