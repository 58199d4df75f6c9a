/*
 * Builds two settings layouts in code on a given window: a five-row panel driven by SetConfig, and
 * a shorter one with a volume slider and two screen-mode buttons driven by Volume. Both use one
 * grid, in which a row index gives the height of the caption on the left and of the control on the
 * right. SetConfig is only handed its controls and registers its own listeners, while
 * BuildVolumePanel connects the controls to Volume itself.
 */
#include "game/menus/settings_panel.h"

#include <string>

#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/menus/set_config.h"
#include "game/menus/volume.h"
#include "game/scenes/ui_factory.h"

namespace game {

namespace {

using engine::Color;
using engine::Transform;
using ui::Place;

constexpr int32_t kResolutionRow = 937;
constexpr int32_t kFullScreenRow = 938;
constexpr int32_t kLanguageRow = 939;
constexpr int32_t kMusicRow = 940;
constexpr int32_t kVolumeRow = 941;
constexpr int32_t kWindowedRow = 947;

// Row i is centred at 190 - 100 * i, so rows 0 to 4 lie at 190, 90, -10, -110 and -210. Controls
// are at most 80 high, which leaves a gap between rows.
constexpr float kRowStep = 100;
constexpr float kFirstRowY = 190;
const Color kControl(0.93f, 0.94f, 0.97f);
const Color kDark(0.1f, 0.1f, 0.14f);
const Color kAccent(0.2f, 0.45f, 0.75f);

// Row `i`'s caption on the left; the control goes at ControlPlace(i, size) on the right.
void Caption(Transform* window, int i, int32_t row) {
  engine::Text* caption = ui::MakeCaption("Caption" + std::to_string(i), window,
                                          Place::Centered({-230, kFirstRowY - kRowStep * static_cast<float>(i)}, {380, 70}),
                                          row, 36, Color(0.9f, 0.92f, 0.96f), engine::TextAlign::MiddleLeft);
  // Captions only label a row, so they are kept from catching the pointer.
  caption->raycastTarget = false;
}

// A control 440 wide spans -20 to 420, and the caption beside it -420 to -40, which leaves 20
// between them. A wider control would run into its caption.
Place ControlPlace(int i, engine::Vector2 size) {
  return Place::Centered({200, kFirstRowY - kRowStep * static_cast<float>(i)}, size);
}

engine::Dropdown* MakeDropdown(const std::string& name, Transform* window, int i) {
  engine::Image* box = ui::MakeImage(name, window, ControlPlace(i, {440, 70}), kControl);
  auto* dropdown = box->gameObject()->AddComponent<engine::Dropdown>();
  // The label starts empty because SetConfig writes the caption when it fills the options. At 400
  // wide inside a box of 440 it keeps 20 free on each side.
  dropdown->captionText = ui::MakeText("Label", box->transform(), Place::Centered({0, 0}, {400, 64}), "", 32, kDark);
  // Clicks on the text have to reach the box, which carries the drop-down.
  dropdown->captionText->raycastTarget = false;
  dropdown->listStyle.itemHeight = 56;
  dropdown->listStyle.fontSize = 30;
  return dropdown;
}

engine::Toggle* MakeToggle(const std::string& name, Transform* window, int i) {
  engine::Image* box = ui::MakeImage(name, window, ControlPlace(i, {70, 70}), kControl);
  auto* toggle = box->gameObject()->AddComponent<engine::Toggle>();
  engine::Image* mark = ui::MakeImage("Checkmark", box->transform(), Place::Centered({0, 0}, {46, 46}), kAccent);
  mark->raycastTarget = false;
  // The toggle shows and hides this mark with its state, so the box itself stays visible when it
  // is off.
  toggle->graphic = mark;
  return toggle;
}

engine::Slider* MakeSlider(const std::string& name, Transform* window, int i) {
  engine::Image* track = ui::MakeImage(name, window, ControlPlace(i, {440, 24}), Color(0.3f, 0.33f, 0.42f));
  auto* slider = track->gameObject()->AddComponent<engine::Slider>();
  engine::Image* fill = ui::MakeImage("Fill", track->transform(), Place::Fill(), kAccent);
  // The fill lets the pointer through to the track, while the handle keeps catching it so that it
  // can be grabbed. The handle is 44 high on a track of 24 and so sticks out by 10 above and
  // below.
  fill->raycastTarget = false;
  slider->fillRect = ui::RectOf(fill->gameObject());
  engine::Image* handle = ui::MakeImage("Handle", track->transform(), Place::Centered({0, 0}, {44, 44}), kControl);
  slider->handleRect = ui::RectOf(handle->gameObject());
  return slider;
}

// The method is a template argument, so each button's listener is bound to one Volume method at
// compile time and has to capture only the panel.
template <void (Volume::*Action)()>
void VolumeButton(const std::string& name, Transform* window, float x, float y, int32_t row, Volume* panel) {
  engine::Button* button = ui::MakeButton(name, window, Place::Centered({x, y}, {300, 80}), "", kAccent);
  // The button is made with an empty text, which the Language row then fills; `true` lets the
  // search find the label even while it is inactive.
  ui::Localise(button->GetComponentInChildren<engine::Text>(true), row);
  button->onClick.AddListener([self = engine::Ref<Volume>(panel)] {
    if (self) (self.get()->*Action)();
  });
}

}  // namespace

Volume* BuildVolumePanel(Transform* window, int firstRow) {
  engine::Slider* slider = MakeSlider("Slider", window, firstRow);
  Caption(window, firstRow, kVolumeRow);
  auto* panel = window->gameObject()->AddComponent<Volume>();
  panel->slider = slider;
  slider->onValueChanged.AddListener([self = engine::Ref<Volume>(panel)](float) {
    if (self) self->VolumeConfig();
  });
  // The buttons take the row below the slider, so the panel occupies firstRow and the one after
  // it. With firstRow 0 they lie at y 90, spanning -320 to -20 and 20 to 320, which leaves 40
  // between them.
  const float y = kFirstRowY - kRowStep * static_cast<float>(firstRow + 1);
  VolumeButton<&Volume::fullScreen>("FullScreen", window, -170, y, kFullScreenRow, panel);
  VolumeButton<&Volume::WindowsScreen>("WindowsScreen", window, 170, y, kWindowedRow, panel);
  return panel;
}

SetConfig* BuildSettingsPanel(Transform* window) {
  // Filled in before the config component is added: it reads its controls when it is first enabled.
  engine::Dropdown* resolution = MakeDropdown("Dropdown", window, 0);
  engine::Toggle* fullScreen = MakeToggle("Full_Screen", window, 1);
  engine::Dropdown* language = MakeDropdown("Dropdown_Language", window, 2);
  engine::Toggle* music = MakeToggle("BGM", window, 3);
  engine::Slider* volume = MakeSlider("Slider", window, 4);
  // The order has to match the row indexes given to the controls above: entry 2 captions the
  // language list because that was made with index 2. Moving a control means moving its entry too.
  const int32_t rows[] = {kResolutionRow, kFullScreenRow, kLanguageRow, kMusicRow, kVolumeRow};
  for (int i = 0; i < 5; ++i) Caption(window, i, rows[i]);
  // Added to the window's own object, so that showing the window enables the component and
  // refreshes the controls.
  auto* config = window->gameObject()->AddComponent<SetConfig>();
  config->dropdown = resolution;
  config->full_Screen = fullScreen;
  config->dropdown_Language = language;
  config->bgm = music;
  config->slider = volume;
  return config;
}

}  // namespace game
