#include "engine/render/window_render_backend.h"

#include <SDL.h>

#include <optional>
#include <utility>
#include <vector>

#include "engine/core/input.h"
#include "engine/platform/clipboard.h"
#include "engine/platform/display.h"
#include "engine/render/sdl_frame_renderer.h"

namespace engine {

namespace {

// The screen's modes for the settings, and the window's own size as the resolution in force.
void TellDisplayModes(SDL_Window* window, int width, int height) {
  const int screen = SDL_GetWindowDisplayIndex(window);
  std::vector<DisplayMode> modes;
  for (int i = 0, n = SDL_GetNumDisplayModes(screen); i < n; ++i) {
    SDL_DisplayMode mode;
    if (SDL_GetDisplayMode(screen, i, &mode) == 0) modes.push_back({mode.w, mode.h});
  }
  Display::SetModes(std::move(modes));
  Display::SetResolution({width, height}, false);
  Display::TakeChange();  // already so
}

std::optional<int> ButtonIndex(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return static_cast<int>(MouseButton::Left);
    case SDL_BUTTON_RIGHT: return static_cast<int>(MouseButton::Right);
    case SDL_BUTTON_MIDDLE: return static_cast<int>(MouseButton::Middle);
    default: return std::nullopt;
  }
}

// Ctrl+V (Cmd+V on a Mac keyboard).
bool IsPaste(const SDL_Keysym& key) { return key.sym == SDLK_v && (key.mod & (KMOD_CTRL | KMOD_GUI)) != 0; }

// A paste is typed text to the control with the keyboard, which filters it like any other.
void FeedClipboard() {
  if (const std::string text = Clipboard::GetText(); !text.empty()) Input::FeedText(text);
}

// SDL's drivers that run without a screen: a "window" on them shows nobody anything.
bool IsScreenless(const std::string& driver) { return driver == "offscreen" || driver == "dummy"; }

}  // namespace

std::unique_ptr<WindowRenderBackend> WindowRenderBackend::Open(const RenderOptions& options, std::string* whyNot) {
  auto fail = [&](std::string reason) {
    if (whyNot) *whyNot = std::move(reason);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  };
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (whyNot) *whyNot = std::string("SDL video: ") + SDL_GetError();
    return nullptr;
  }
  const char* current = SDL_GetCurrentVideoDriver();
  const std::string driver = current ? current : "";
  if (IsScreenless(driver)) return fail("video driver '" + driver + "'");

  SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        options.width, options.height, SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
  if (!window) return fail(std::string("cannot open a window: ") + SDL_GetError());
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) {
    const std::string reason = std::string("cannot create a renderer: ") + SDL_GetError();
    SDL_DestroyWindow(window);
    return fail(reason);
  }
  // SDL starts text input with the video; it stays off until a control with the keyboard asks for it, so
  // the input method does not take the game's keys.
  SDL_StopTextInput();
  TellDisplayModes(window, options.width, options.height);
  return std::unique_ptr<WindowRenderBackend>(new WindowRenderBackend(window, renderer, options.wantScreenshot));
}

void WindowRenderBackend::ApplyDisplayChange() {
  if (!Display::TakeChange()) return;
  const DisplayMode mode = Display::resolution();
  if (!Display::fullScreen()) SDL_SetWindowFullscreen(window_, 0);
  SDL_SetWindowSize(window_, mode.width, mode.height);
  // Centred again: grown from its corner, a window of the screen's size would hang off the screen's edges.
  if (!Display::fullScreen()) SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  // Full screen keeps the desktop's mode (no mode switch, so no flicker or lost monitor): the canvas scales.
  if (Display::fullScreen()) SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

WindowRenderBackend::WindowRenderBackend(SDL_Window* window, SDL_Renderer* renderer, bool readBack)
    : window_(window), renderer_(renderer), frame_(std::make_unique<SdlFrameRenderer>(renderer)),
      readBack_(readBack) {}

WindowRenderBackend::~WindowRenderBackend() {
  frame_.reset();  // its textures belong to the renderer
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Vector2 WindowRenderBackend::OutputSize() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

void WindowRenderBackend::Present(const DrawList& list) {
  frame_->Draw(list);
  if (readBack_) {
    // The back buffer is undefined after presenting, so the copy is taken now.
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    PixelBuffer frame(w, h);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, frame.pixels.data(), w * 4) == 0) {
      for (Rgba8& p : frame.pixels) p.a = 255;
      lastFrame_ = std::move(frame);
    } else {
      Fail(std::string("cannot read the frame back: ") + SDL_GetError());
    }
  }
  SDL_RenderPresent(renderer_);
}

bool WindowRenderBackend::CaptureFrame(PixelBuffer& out) {
  if (!readBack_) return Fail("screenshots were not asked for when the window was opened");
  if (lastFrame_.empty()) return Fail("no frame has been read back yet");
  out = lastFrame_;
  return true;
}

bool WindowRenderBackend::PumpEvents() {
  ApplyDisplayChange();
  // Mouse events come in window coordinates; the game works in output pixels (they differ on HiDPI).
  int windowW = 1, windowH = 1;
  SDL_GetWindowSize(window_, &windowW, &windowH);
  const Vector2 output = OutputSize();
  const float sx = output.x / static_cast<float>(windowW > 0 ? windowW : 1);
  const float sy = output.y / static_cast<float>(windowH > 0 ? windowH : 1);
  auto toOutput = [&](int x, int y) { return Vector2(static_cast<float>(x) * sx, static_cast<float>(y) * sy); };

  bool keepRunning = true;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: keepRunning = false; break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) keepRunning = false;
        break;
      case SDL_KEYDOWN:
        // Held keys give one "down" edge; their repeats are told apart for editing keys.
        if (e.key.repeat) {
          Input::FeedKeyRepeat(e.key.keysym.sym);
        } else {
          Input::FeedKey(e.key.keysym.sym, true);
          if (IsPaste(e.key.keysym) && Input::textInputActive()) FeedClipboard();
        }
        break;
      case SDL_KEYUP: Input::FeedKey(e.key.keysym.sym, false); break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (const auto button = ButtonIndex(e.button.button)) {
          Input::FeedMouseMove(toOutput(e.button.x, e.button.y));
          Input::FeedMouseButton(*button, e.type == SDL_MOUSEBUTTONDOWN);
        }
        break;
      case SDL_MOUSEMOTION: Input::FeedMouseMove(toOutput(e.motion.x, e.motion.y)); break;
      case SDL_MOUSEWHEEL: {
        const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        Input::FeedScroll({e.wheel.preciseX * flip, e.wheel.preciseY * flip});
        break;
      }
      case SDL_TEXTINPUT: Input::FeedText(e.text.text); break;
      case SDL_TEXTEDITING: Input::FeedComposition(e.edit.text); break;
      default: break;
    }
  }
  SyncTextInput(sx, sy);
  return keepRunning;
}

void WindowRenderBackend::SyncTextInput(float outputPerWindowX, float outputPerWindowY) {
  const bool wanted = Input::textInputActive();
  if (wanted) {
    // The input method places its candidate window by the caret, in window coordinates.
    const RectF r = Input::textInputRect();
    SDL_Rect caret{static_cast<int>(r.x / outputPerWindowX), static_cast<int>(r.y / outputPerWindowY),
                   static_cast<int>(r.w / outputPerWindowX), static_cast<int>(r.h / outputPerWindowY)};
    if (!textInputOn_ || !(r == lastTextInputRect_)) SDL_SetTextInputRect(&caret);
    lastTextInputRect_ = r;
  }
  if (wanted == textInputOn_) return;
  textInputOn_ = wanted;
  if (wanted) {
    SDL_StartTextInput();
  } else {
    SDL_StopTextInput();
  }
}

std::string WindowRenderBackend::Details() const {
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer_, &info);
  const char* driver = SDL_GetCurrentVideoDriver();
  return std::string("video driver '") + (driver ? driver : "?") + "', renderer '" +
         (info.name ? info.name : "?") + "'";
}

}  // namespace engine
