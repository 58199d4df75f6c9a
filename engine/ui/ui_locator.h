// A map of the UI for scripts that drive the game with a real pointer: every control a player could use right
// now (buttons, toggles, input fields, dropdowns, sliders, draggable and clickable elements) with its object
// name, its path from the root canvas, its caption, its state and its rectangle in output pixels (which are the
// window's pixels), plus the active scene. A control counts when its object is active, it is enabled and
// interactable (its own flag and the canvas groups above) and some of it lies on the screen; `hit` says whether
// a press at its centre would land on it (nothing drawn over it there that catches the pointer). Places that are
// no control but are aimed at (the row a card is dragged into) carry a UiLandmark and show as areas.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/draw_list.h"

namespace engine {

// Marks a place scripts aim at that is no control itself; the map lists it (as an "area") while it is active.
class UiLandmark : public Component {};

struct UiElement {
  // "button", "toggle", "input", "dropdown", "slider", "draggable", "clickable", or "area" (a UiLandmark)
  std::string kind;
  std::string name;     // the object's name
  std::string path;     // object names from the root canvas down to it, joined by '/'
  std::string caption;  // the texts shown on it, markup taken out, joined by " | " (an input field: its text)
  std::string state;    // toggle "on"/"off", input "focus" while it has the keyboard, slider its value, else "-"
  RectF rect;           // output pixels, y down from the top left
  bool hit = false;      // an area: nothing outside it catches the pointer at its centre
};

// The controls of the live root canvases in draw order (later ones lie on top).
std::vector<UiElement> LocateUiElements();

// The map as tab-separated lines: "scene", "screen" (width, height), then one line per element: kind, name,
// path, caption, state, x, y, width, height (whole pixels), hit (1 or 0). Tabs and line breaks inside names and
// captions become spaces.
std::string FormatUiMap(const std::string& sceneName, const std::vector<UiElement>& elements);

// Writes the map to `file` at the end of every frame in which it differs from the last one written (replacing
// the file whole, so a reader never sees half of it), with a "version" line counting the writes.
void InstallUiMapWriter(const std::filesystem::path& file);

}  // namespace engine
