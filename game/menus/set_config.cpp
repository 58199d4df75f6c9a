/*
 * Carries settings between the preferences store, the engine and the panel's controls.
 * ApplyStoredSettings goes from store to engine and needs no panel. Initialized fills the controls
 * from the stored or current state, and the listeners it registers take each later choice from the
 * control to both engine and store. The toggles, the slider and the language list are filled
 * without notifying, so that showing a setting does not count as choosing it.
 */
#include "game/menus/set_config.h"

#include "engine/audio/audio_source.h"
#include "engine/core/numbers.h"
#include "engine/io/prefs.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/data/game_manager.h"
#include "game/data/language.h"
#include "game/data/my_read_csv.h"
#include "game/menus/main_screen.h"
#include "game/meta/pref_keys.h"

namespace game {

namespace {

using engine::PlayerPrefs;

std::string LargestResolutionText() {
  const GameManager& config = GameManager::config();
  return MyReadCSV::FindInList(config.languageList, kLargestResolutionRow, config.language);
}

// Takes the last mode as the largest, so it depends on the list's order and on the list not being
// empty.
engine::DisplayMode LargestMode() { return engine::Display::modes().back(); }

const char* Flag(bool on) { return on ? "true" : "false"; }

// The stored music switch, written as "true" when missing.
bool StoredMusicOn() {
  if (!PlayerPrefs::HasKey(pref_keys::kBgm)) PlayerPrefs::SetString(pref_keys::kBgm, "true");
  return PlayerPrefs::GetString(pref_keys::kBgm) == "true";
}

}  // namespace

// For "1920*1080" the star is at 4, so the parts are characters 0 to 3 and everything from 5.
// "800" has no star and "0*600" has a zero width, so both give none.
std::optional<engine::DisplayMode> ParseResolution(std::string_view name) {
  const std::size_t star = name.find('*');
  if (star == std::string_view::npos) return std::nullopt;
  int32_t width = 0, height = 0;
  if (!engine::numbers::TryParseInt32(name.substr(0, star), width) ||
      !engine::numbers::TryParseInt32(name.substr(star + 1), height) || width < 1 || height < 1)
    return std::nullopt;
  return engine::DisplayMode{width, height};
}

std::string_view LanguageCodeAt(int index) {
  if (index < 0 || index >= static_cast<int>(kLanguageCodes.size())) return "english";
  return kLanguageCodes[static_cast<std::size_t>(index)];
}

int LanguageIndexOf(std::string_view code) {
  for (std::size_t i = 0; i < kLanguageCodes.size(); ++i)
    if (kLanguageCodes[i] == code) return static_cast<int>(i);
  // The recursion ends only because "english" is itself among the codes; removing it from the
  // table would make an unknown code recurse without end.
  return LanguageIndexOf("english");
}

float StoredVolume() {
  if (!PlayerPrefs::HasKey(pref_keys::kVolume)) PlayerPrefs::SetFloat(pref_keys::kVolume, 1);
  return PlayerPrefs::GetFloat(pref_keys::kVolume);
}

engine::AudioSource* ShopMusic() {
  engine::GameObject* shop = engine::GameObject::FindWithTag("shopConfig");
  if (!shop) return nullptr;
  // A child named "Music" settles the search: its source is the answer even if it has none, and
  // the shop object's own source is used only when there is no such child.
  if (engine::Transform* music = shop->transform()->Find("Music")) return music->GetComponent<engine::AudioSource>();
  return shop->GetComponent<engine::AudioSource>();
}

void ApplyStoredSettings() {
  engine::AudioListener::set_volume(StoredVolume());
  const bool fullScreen = PlayerPrefs::GetString(kFullScreenKey) == "true";
  const auto kept = ParseResolution(PlayerPrefs::GetString(pref_keys::kResolution));
  // A stored resolution that does not parse is treated like a missing one. Then only a stored
  // full-screen choice is applied, and with neither stored the display is left as it is.
  if (kept) {
    engine::Display::SetResolution(*kept, fullScreen);
  } else if (PlayerPrefs::HasKey(kFullScreenKey)) {
    engine::Display::set_fullScreen(fullScreen);
  }
  if (engine::AudioSource* music = ShopMusic()) music->set_enabled(StoredMusicOn());
}

void SetConfig::AddNames() {
  // Assigning replaces the old contents, so opening the panel repeatedly does not pile up
  // duplicate names.
  listNames.assign(kResolutionNames.begin(), kResolutionNames.end());
  listNames_Language.assign(kLanguageNames.begin(), kLanguageNames.end());
}

void SetConfig::UpdateDropdownView(const std::vector<std::string>& names) {
  if (!dropdown) return;
  dropdown->ClearOptions();
  // The extra first option shifts the names by one: option 1 is "1920*1080", the name at index 0.
  // Change undoes this shift.
  std::vector<std::string> options{LargestResolutionText()};
  options.insert(options.end(), names.begin(), names.end());
  dropdown->AddOptions(options);
  // The caption shows the kept choice; the selected option stays as it is.
  if (dropdown->captionText)
    dropdown->captionText->set_text(PlayerPrefs::HasKey(pref_keys::kResolution)
                                        ? PlayerPrefs::GetString(pref_keys::kResolution)
                                        : options.front());
}

// Uses dropdown_Language unchecked; the caller has to make sure it is set.
void SetConfig::UpdateDropdownView_Language(const std::vector<std::string>& names) {
  dropdown_Language->ClearOptions();
  dropdown_Language->AddOptions(names);
  dropdown_Language->SetValueWithoutNotify(LanguageIndexOf(PlayerPrefs::GetString(pref_keys::kLanguage)));
}

void SetConfig::RegisterListeners() {
  if (listenersRegistered_) return;
  // Set whether or not the controls are present, so a control assigned after the first call gets
  // no listener.
  listenersRegistered_ = true;
  // The listeners test this reference on each call, since a control may still report changes after
  // the panel component is gone.
  const engine::Ref<SetConfig> self(this);
  if (dropdown) dropdown->onValueChanged.AddListener([self](int index) {
    if (self) self->Change(index);
  });
  if (dropdown_Language) dropdown_Language->onValueChanged.AddListener([self](int index) {
    if (self) self->Change_Language(index);
  });
  if (full_Screen) full_Screen->onValueChanged.AddListener([self](bool) {
    if (self) self->FullScreen();
  });
  if (bgm) bgm->onValueChanged.AddListener([self](bool) {
    if (self) self->SetBGM();
  });
  if (slider) slider->onValueChanged.AddListener([self](float) {
    if (self) self->VolumeConfig();
  });
}

void SetConfig::Initialized() {
  AddNames();
  UpdateDropdownView(listNames);
  if (dropdown_Language) UpdateDropdownView_Language(listNames_Language);
  RegisterListeners();
  audio = ShopMusic();
  // Shows the display's actual state, not the stored preference.
  if (full_Screen) full_Screen->SetIsOnWithoutNotify(engine::Display::fullScreen());
  if (slider) {
    slider->SetValueWithoutNotify(StoredVolume());
    engine::AudioListener::set_volume(slider->value());
  }
  if (bgm) bgm->SetIsOnWithoutNotify(StoredMusicOn());
  // The toggle was set without notifying, so this call is what brings the music source into line.
  // It needs both `audio` and the toggle to be set already.
  SetBGM();
}

void SetConfig::Change(int index) {
  if (index == 0) {
    // With the key gone, the caption shows option 0's text the next time the panel opens.
    PlayerPrefs::DeleteKey(pref_keys::kResolution);
    engine::Display::SetResolution(LargestMode(), true);
  } else if (index > 0 && index <= static_cast<int>(listNames.size())) {
    // Option 2 is listNames[1], "1680*1050". The bound above includes size() because of the same
    // shift, so option 16 is the last valid one.
    const std::string& name = listNames[static_cast<std::size_t>(index - 1)];
    PlayerPrefs::SetString(pref_keys::kResolution, name);
    if (const auto mode = ParseResolution(name)) engine::Display::SetResolution(*mode, true);
  }
  // Both branches switch to full screen; this then applies the toggle's choice. Without a toggle
  // the display stays in full screen.
  FullScreen();
}

void SetConfig::Change_Language(int index) {
  const std::string code(LanguageCodeAt(index));
  // The logo is a picture picked by language code, so it is swapped separately. If there is no
  // main screen or logo, the language still changes.
  if (engine::GameObject* menu = engine::GameObject::FindWithTag(MainScreen::kTag))
    if (auto* screen = menu->GetComponent<MainScreen>(); screen && screen->logo)
      screen->logo->sprite = MainScreen::LogoFor(code);
  Language::ChangeLanguage(code);
}

void SetConfig::SetBGM() {
  if (!bgm) return;
  const bool on = bgm->isOn();
  if (audio) audio->set_enabled(on);
  // The choice is stored even when there is no music source to switch.
  PlayerPrefs::SetString(pref_keys::kBgm, Flag(on));
}

void SetConfig::FullScreen() {
  if (!full_Screen) return;
  engine::Display::set_fullScreen(full_Screen->isOn());
  PlayerPrefs::SetString(kFullScreenKey, Flag(full_Screen->isOn()));
}

void SetConfig::VolumeConfig() {
  if (!slider) return;
  PlayerPrefs::SetFloat(pref_keys::kVolume, slider->value());
  engine::AudioListener::set_volume(slider->value());
}

}  // namespace game
