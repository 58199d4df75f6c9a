/*
 * Walks the root canvases depth first, turns the usable objects into records, and prints these as
 * tab-separated text that goes to a file when it changes. Visit carries the path down the tree and
 * asks Describe for the kind, caption and state, then adds the rectangle and the result of a
 * raycast at the centre. InstallUiMapWriter repeats this at the end of each frame, keeping the
 * last text in state its hook holds.
 */
#include "engine/ui/ui_locator.h"

#include <cmath>
#include <memory>
#include <sstream>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/io/atomic_file.h"
#include "engine/render/text_layout.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input_field.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/screen.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace engine {

namespace {

// Passes over disabled components, so an enabled T after a disabled one on the same object is
// still found.
template <class T>
T* Live(const GameObject& go) {
  for (T* c : go.GetComponents<T>())
    if (c->isActiveAndEnabled()) return c;
  return nullptr;
}

// A live component implementing the handler H, other than a selectable (its own interactable flag decides) or
// a scroll view (its drag scrolls, it is no control).
template <class H>
bool Handles(const GameObject& go) {
  for (Component* c : go.components())
    if (dynamic_cast<H*>(c) && !dynamic_cast<Selectable*>(c) && !dynamic_cast<ScrollRect*>(c) &&
        c->isActiveAndEnabled())
      return true;
  return false;
}

std::string ShownText(const Text& label) {
  return label.supportRichText ? ParseRichText(label.text()).plain : label.text();
}

// The non-empty texts of the active labels on and under `go`, in hierarchy order.
std::string Captions(const GameObject& go) {
  std::string joined;
  for (Text* label : go.GetComponentsInChildren<Text>()) {
    if (!label->isActiveAndEnabled()) continue;
    const std::string shown = ShownText(*label);
    if (shown.empty()) continue;
    if (!joined.empty()) joined += " | ";
    joined += shown;
  }
  return joined;
}

// Keeps three decimals: 0.33333 becomes 0.333, so tinier slider movements do not change the map
// and cause a write.
std::string Number(float value) {
  std::ostringstream out;
  out << std::round(value * 1000) / 1000;
  return out.str();
}

// The element `go` is, when it is one a player could use now; the kind goes by what a script would do with it.
bool Describe(const GameObject& go, UiElement& e) {
  // The order of these tests picks the kind when several components share an object. An input
  // field, dropdown, toggle or slider that is not interactable ends the search, so the object is
  // not listed under a later kind.
  if (const auto* field = Live<InputField>(go)) {
    if (!field->IsInteractable()) return false;
    const EventSystem* events = EventSystem::current();
    e = {"input", {}, {}, field->text(),
         events && events->currentSelectedGameObject() == &go ? "focus" : "-", {}, false};
    return true;
  }
  if (const auto* dropdown = Live<Dropdown>(go)) {
    if (!dropdown->IsInteractable()) return false;
    e = {"dropdown", {}, {}, dropdown->captionText ? ShownText(*dropdown->captionText) : "",
         std::to_string(dropdown->value()), {}, false};
    return true;
  }
  if (const auto* toggle = Live<Toggle>(go)) {
    if (!toggle->IsInteractable()) return false;
    e = {"toggle", {}, {}, Captions(go), toggle->isOn() ? "on" : "off", {}, false};
    return true;
  }
  if (const auto* slider = Live<Slider>(go)) {
    if (!slider->IsInteractable()) return false;
    e = {"slider", {}, {}, Captions(go), Number(slider->value()), {}, false};
    return true;
  }
  const auto* button = Live<Button>(go);
  // Unlike the kinds above, a button that is not interactable lets the search go on: the object
  // may still be draggable, clickable or an area.
  if (button && !button->IsInteractable()) button = nullptr;
  // Checked before the button, so a button that can also be dragged is listed as draggable.
  // Handles leaves canvas groups out, so they are asked here.
  const bool drags = Handles<IBeginDragHandler>(go) && CanvasGroup::AllowsInteraction(go);
  if (drags) {
    e = {"draggable", {}, {}, Captions(go), "-", {}, false};
    return true;
  }
  if (button) {
    e = {"button", {}, {}, Captions(go), "-", {}, false};
    return true;
  }
  if (Handles<IPointerClickHandler>(go) && CanvasGroup::AllowsInteraction(go)) {
    e = {"clickable", {}, {}, Captions(go), "-", {}, false};
    return true;
  }
  if (Live<UiLandmark>(go)) {
    e = {"area", {}, {}, Captions(go), "-", {}, false};
    return true;
  }
  return false;
}

// Climbs from the hit object itself to the root, so a hit on a button's child label counts for the
// button; a null hit gives false.
bool IsUnder(const GameObject* hit, const GameObject& element) {
  for (const Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent())
    if (t->gameObject() == &element) return true;
  return false;
}

// Needs a pixel each way and a real overlap: x = -100 with w = 100 ends at 0 and is off the
// screen.
bool OnScreen(const RectF& r) {
  return r.w >= 1 && r.h >= 1 && r.x + r.w > 0 && r.y + r.h > 0 && r.x < static_cast<float>(Screen::width()) &&
         r.y < static_cast<float>(Screen::height());
}

// A path step: the name, and "[i]" (counted from 0) when siblings share it, so that every path names one object.
std::string Step(const Transform& t) {
  const std::string& name = t.gameObject()->name();
  if (!t.parent()) return name;
  int index = 0;
  int same = 0;
  // Among children Card, Card and Deck, the second is "Card[1]" and the last stays "Deck".
  // Activity is not tested, so hiding a sibling does not renumber the others.
  for (const Transform* sibling : t.parent()->children()) {
    if (sibling->gameObject()->name() != name) continue;
    if (sibling == &t) index = same;
    ++same;
  }
  return same > 1 ? name + "[" + std::to_string(index) + "]" : name;
}

void Visit(const Transform& t, const std::string& parentPath, std::vector<UiElement>& out) {
  const GameObject& go = *t.gameObject();
  if (!go.activeInHierarchy()) return;
  const std::string path = parentPath.empty() ? go.name() : parentPath + "/" + Step(t);
  UiElement e;
  if (const auto* rect = dynamic_cast<const RectTransform*>(&t); rect && Describe(go, e)) {
    e.rect = rect->GetScreenRect();
    // Drops just this element; its children are still visited below, since they may lie elsewhere.
    if (OnScreen(e.rect)) {
      e.name = go.name();
      e.path = path;
      const std::vector<RaycastResult> hits =
          EventSystem::RaycastAll({e.rect.x + e.rect.w / 2, e.rect.y + e.rect.h / 2});
      // An area is free where nothing catches the pointer as well: it is aimed at, not pressed.
      e.hit = hits.empty() ? e.kind == "area" : IsUnder(hits.front().gameObject.get(), go);
      out.push_back(std::move(e));
    }
  }
  for (const Transform* child : t.children()) Visit(*child, path, out);
}

// One field of a line: tabs and line breaks would split it.
std::string Field(std::string text) {
  for (char& c : text)
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  // The dash keeps an empty column visible in the line.
  return text.empty() ? "-" : text;
}

long Pixel(float v) { return std::lround(v); }

}  // namespace

std::vector<UiElement> LocateUiElements() {
  std::vector<UiElement> out;
  for (const Canvas* canvas : Canvas::RootCanvases()) Visit(*canvas->transform(), "", out);
  return out;
}

std::string FormatUiMap(const std::string& sceneName, const std::vector<UiElement>& elements) {
  std::ostringstream out;
  out << "scene\t" << Field(sceneName) << "\n"
      << "screen\t" << Screen::width() << "\t" << Screen::height() << "\n";
  for (const UiElement& e : elements)
    out << e.kind << "\t" << Field(e.name) << "\t" << Field(e.path) << "\t" << Field(e.caption) << "\t"
        << Field(e.state) << "\t" << Pixel(e.rect.x) << "\t" << Pixel(e.rect.y) << "\t" << Pixel(e.rect.w) << "\t"
        << Pixel(e.rect.h) << "\t" << (e.hit ? 1 : 0) << "\n";
  return out.str();
}

void InstallUiMapWriter(const std::filesystem::path& file) {
  struct Written {
    std::string map;
    long version = 0;
  };
  // Shared because a lambda's by-value captures are const inside its call, while the map and
  // version must change between frames.
  auto last = std::make_shared<Written>();
  Runtime::Get().AddHook(Runtime::HookPhase::EndOfFrame, [file, last] {
    std::string map = FormatUiMap(SceneManager::GetActiveScene().name(), LocateUiElements());
    // Compared without the version line, which differs on every write. The first call always
    // writes, as a map has at least its scene and screen lines while the stored one is empty.
    if (map == last->map) return;
    last->map = std::move(map);
    ++last->version;
    WriteFileAtomic(file, "version\t" + std::to_string(last->version) + "\n" + last->map);
  });
}

}  // namespace engine
