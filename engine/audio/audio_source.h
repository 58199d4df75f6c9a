// Sound in the scene: the process-wide output device, the master volume, and the AudioSource component
// that plays a clip on it.
#pragma once

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/core/component.h"

namespace engine {

class Audio {
 public:
  // The device sounds go to; a muted one until the program installs a real one.
  static AudioDevice& device();
  static void Install(std::unique_ptr<AudioDevice> device);
};

// The master volume, 0 to 1, applied to every sound.
class AudioListener {
 public:
  static float volume() { return Audio::device().MasterVolume(); }
  static void set_volume(float v) { Audio::device().SetMasterVolume(v); }
};

class AudioSource : public Component {
 public:
  AudioClip clip;
  float volume = 1;
  float pitch = 1;  // taken when Play starts the clip
  bool loop = false;
  bool playOnAwake = false;
  bool mute = false;

  void Play();
  void Stop();
  // Plays the clip on top of whatever this source plays, once, at this source's volume and pitch.
  void PlayOneShot(const AudioClip& oneShot, float volumeScale = 1);
  bool isPlaying() const;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  VoiceId voice_ = 0;
  float appliedVolume_ = -1;
};

}  // namespace engine
