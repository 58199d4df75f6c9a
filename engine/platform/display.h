// The display the game runs on: the screen's modes, the window's size and whether it fills the screen. The game
// asks for a resolution or for full screen; the window backend applies the latest request at its next frame
// (a windowed request resizes the window, a full-screen one switches to the screen's desktop mode and draws the
// canvas scaled to it). Without a window the requests are only kept, so tests and headless runs read them.
#pragma once

#include <optional>
#include <vector>

namespace engine {

struct DisplayMode {
  int width = 0;
  int height = 0;
  bool operator==(const DisplayMode&) const = default;
};

class Display {
 public:
  // The screen's modes, smallest first; the window backend fills them from the screen. Never empty: without a
  // screen it is the one mode of a headless run.
  static const std::vector<DisplayMode>& modes() { return modes_; }
  static void SetModes(std::vector<DisplayMode> modes);

  // The window at `mode`'s size, filling the screen or not.
  static void SetResolution(DisplayMode mode, bool fullScreen);
  static bool fullScreen() { return fullScreen_; }
  // Full screen on or off at the current resolution.
  static void set_fullScreen(bool on);
  static DisplayMode resolution() { return resolution_; }

  // The window backend's side: the change asked for since it last looked, if any.
  static bool TakeChange();
  // Back to a headless run's display (tests).
  static void Reset();

 private:
  static inline std::vector<DisplayMode> modes_{{1280, 720}};
  static inline DisplayMode resolution_{1280, 720};
  static inline bool fullScreen_ = false;
  static inline bool changed_ = false;
};

}  // namespace engine
