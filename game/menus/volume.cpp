#include "game/menus/volume.h"

#include "engine/audio/audio_source.h"
#include "engine/io/prefs.h"
#include "engine/platform/display.h"
#include "game/menus/set_config.h"
#include "game/meta/pref_keys.h"

namespace game {

using engine::PlayerPrefs;

void Volume::Awake() {
  const float volume = StoredVolume();
  if (slider) slider->set_value(volume);
  engine::AudioListener::set_volume(slider ? slider->value() : volume);
}

void Volume::VolumeConfig() {
  if (!slider) return;
  PlayerPrefs::SetFloat(pref_keys::kVolume, slider->value());
  engine::AudioListener::set_volume(slider->value());
}

// The display mode is kept as the full settings panel keeps it, so that it holds at the next start.
void Volume::fullScreen() {
  engine::Display::SetResolution(engine::Display::modes().back(), true);
  PlayerPrefs::SetString(std::string(kFullScreenKey), "true");
}

void Volume::WindowsScreen() {
  engine::Display::set_fullScreen(false);
  PlayerPrefs::SetString(std::string(kFullScreenKey), "false");
}

}  // namespace game
