// Where sounds go: a small voice-based device the audio components play clips on. Two backends behave the
// same to a caller: SDL_mixer on a real sound device, and a muted one that plays nothing but keeps each voice's
// timing, for machines without sound and for tests.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "engine/audio/audio_clip.h"

namespace engine {

// One playing sound. Ids are never reused within a device; 0 means "none" (a failed Play).
using VoiceId = std::uint64_t;

class AudioDevice {
 public:
  // Voices that can sound at once; Play fails beyond that.
  static constexpr int kVoiceLimit = 64;
  static constexpr float kMinPitch = 0.1f;
  static constexpr float kMaxPitch = 4.0f;

  virtual ~AudioDevice() = default;

  // Starts `clip` on a free voice. Volume is clamped to [0, 1]. Pitch speeds the clip up (and shortens it)
  // together; it is clamped to [kMinPitch, kMaxPitch], rounded to hundredths, and fixed for the voice's life:
  // to change it, play the clip again. A looping voice plays until stopped. Returns 0 for an empty clip or when
  // every voice is busy.
  VoiceId Play(const AudioClip& clip, float volume = 1, float pitch = 1, bool loop = false);
  // Unknown and finished voices are ignored.
  virtual void Stop(VoiceId voice) = 0;
  virtual bool IsPlaying(VoiceId voice) const = 0;
  // The voice's own volume, clamped to [0, 1]; the master volume scales it on top.
  void SetVoiceVolume(VoiceId voice, float volume);
  // 0 for a voice that is not playing.
  virtual float VoiceVolume(VoiceId voice) const = 0;
  // Clamped to [0, 1]; applies to every voice, playing or not yet started.
  void SetMasterVolume(float volume);
  float MasterVolume() const { return master_; }
  // Once per frame, with real (unscaled) time: sounds do not slow down with the game's time scale.
  virtual void Update(double unscaledDeltaSeconds) = 0;
  // True when nothing is heard whatever is played.
  virtual bool IsMuted() const = 0;

  // The argument rules above, shared by both backends so they agree. Not-a-number volume is silence.
  static float ClampVolume(float volume);
  static float NormalizePitch(float pitch);

 protected:
  // Backend side of Play, with volume and pitch already normalised; false when no voice is free.
  virtual bool Start(VoiceId voice, const AudioClip& clip, float volume, float pitch, bool loop) = 0;
  // Called for playing voices only.
  virtual void ApplyVoiceVolume(VoiceId voice, float volume) = 0;
  virtual void ApplyMasterVolume(float volume) = 0;

 private:
  float master_ = 1;
  VoiceId lastVoice_ = 0;
};

// Plays nothing; a voice plays for its clip's length divided by its pitch, counted down by Update.
class MutedAudioDevice final : public AudioDevice {
 public:
  void Stop(VoiceId voice) override;
  bool IsPlaying(VoiceId voice) const override;
  float VoiceVolume(VoiceId voice) const override;
  void Update(double unscaledDeltaSeconds) override;
  bool IsMuted() const override { return true; }

 protected:
  bool Start(VoiceId voice, const AudioClip& clip, float volume, float pitch, bool loop) override;
  void ApplyVoiceVolume(VoiceId voice, float volume) override;
  void ApplyMasterVolume(float) override {}

 private:
  struct Voice {
    double secondsLeft;
    bool loop;
    float volume;
  };
  std::map<VoiceId, Voice> voices_;
};

// SDL_mixer (44100 Hz stereo) on whatever SDL audio driver is current, even a silent one; nullptr when it does
// not open or another mixer device is still open (SDL_mixer has one output). CreateAudioDevice is the normal way
// in; this one lets tests drive the mixer backend on the dummy driver.
std::unique_ptr<AudioDevice> OpenMixerAudioDevice();

// The mixer on a real sound device, else the muted device, saying so in one line, once. SDL's "dummy" and
// "disk" drivers open but nobody hears them, so they count as no device, and so does a driver that lists no
// output device: that one is not opened at all, since the attempt fills the console with the sound library's
// own errors.
std::unique_ptr<AudioDevice> CreateAudioDevice();

}  // namespace engine
