// The settings: window resolution, full screen or windowed, display language, music on or off and the master
// volume. Every choice takes effect at once and is kept in the preferences store ("Resolution", "fullScreen",
// "language", "bgm", "Volume"); ApplyStoredSettings puts the kept ones in force when the program starts.
//
// `SetConfig` is the settings panel: each time it is enabled it shows the stored choices on its controls. Its
// listeners are registered once, however often the panel opens, so one choice acts once.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/platform/display.h"

namespace engine {
class AudioSource;
class Dropdown;
class Slider;
class Toggle;
}  // namespace engine

namespace game {

// The resolutions offered, largest first; option 0 of the drop-down stands for the screen's largest mode.
inline constexpr std::array<std::string_view, 16> kResolutionNames = {
    "1920*1080", "1680*1050", "1600*1024", "1600*900", "1440*900", "1366*768", "1360*768", "1280*1024",
    "1280*960",  "1280*800",  "1280*768",  "1280*720", "1176*664", "1152*864", "1024*768", "800*600"};
// The fourteen languages as the drop-down shows them, in the order of kLanguageCodes.
inline constexpr std::array<std::string_view, 14> kLanguageNames = {
    "简体中文", "English", "日本語", "Deutsch", "한국어", "繁體中文", "Русский",
    "Español", "Português", "Français", "Polski", "Türkçe", "ภาษาไทย", "Italiano"};
// Language row of option 0 of the resolution drop-down: the screen's largest mode.
inline constexpr int32_t kLargestResolutionRow = 83;
inline constexpr std::string_view kFullScreenKey = "fullScreen";  // "true" / "false"

// "width*height" as a mode; none unless both are positive decimal integers.
std::optional<engine::DisplayMode> ParseResolution(std::string_view name);
// The language code of drop-down option `index`; "english" outside the fourteen.
std::string_view LanguageCodeAt(int index);
// The drop-down option of a language code; English's for an unknown code.
int LanguageIndexOf(std::string_view code);
// The stored master volume, written as 1 when missing.
float StoredVolume();
// The music source on the shop object, or none.
engine::AudioSource* ShopMusic();
// At start-up: "Volume" (1 when missing) as the master volume, the kept "Resolution" and "fullScreen" on the
// display, and the music on or off by "bgm" ("true" when missing).
void ApplyStoredSettings();

class SetConfig : public engine::Component {
 public:
  engine::Ref<engine::Dropdown> dropdown;            // resolution
  std::vector<std::string> listNames;                // the sixteen resolution names
  engine::Ref<engine::Dropdown> dropdown_Language;   // may be absent
  std::vector<std::string> listNames_Language;       // the fourteen language names
  engine::Ref<engine::Toggle> full_Screen;
  engine::Ref<engine::Slider> slider;                // master volume, 0 to 1
  engine::Ref<engine::Toggle> bgm;                   // music on or off
  engine::Ref<engine::AudioSource> audio;            // the music source on the shop object

  void OnEnable() override { Initialized(); }

  // Shows the stored settings on the controls.
  void Initialized();
  void Change(int index);           // resolution option: 0 the largest mode, else one of the sixteen
  void Change_Language(int index);  // language option
  void SetBGM();
  void FullScreen();
  void VolumeConfig();

 private:
  void AddNames();
  void UpdateDropdownView(const std::vector<std::string>& names);
  void UpdateDropdownView_Language(const std::vector<std::string>& names);
  void RegisterListeners();

  bool listenersRegistered_ = false;
};

}  // namespace game
