/*
 * Static state shared by the game, which sets it, and the window backend, which polls TakeChange;
 * requests made between two polls merge into the latest.
 */
#include "engine/platform/display.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {

bool Smaller(const DisplayMode& a, const DisplayMode& b) {
  return a.width != b.width ? a.width < b.width : a.height < b.height;
}

}  // namespace

void Display::SetModes(std::vector<DisplayMode> modes) {
  std::erase_if(modes, [](const DisplayMode& m) { return m.width < 1 || m.height < 1; });
  // With no usable mode left, the current resolution keeps the list from being empty.
  if (modes.empty()) modes.push_back(resolution_);
  std::sort(modes.begin(), modes.end(), Smaller);
  // unique drops only neighbouring duplicates, so the sort comes first.
  modes.erase(std::unique(modes.begin(), modes.end()), modes.end());
  modes_ = std::move(modes);
}

void Display::SetResolution(DisplayMode mode, bool fullScreen) {
  if (mode.width < 1 || mode.height < 1) return;
  resolution_ = mode;
  fullScreen_ = fullScreen;
  changed_ = true;
}

void Display::set_fullScreen(bool on) {
  fullScreen_ = on;
  changed_ = true;
}

bool Display::TakeChange() { return std::exchange(changed_, false); }

void Display::Reset() {
  modes_ = {{1280, 720}};
  resolution_ = {1280, 720};
  fullScreen_ = changed_ = false;
}

}  // namespace engine
