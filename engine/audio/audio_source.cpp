/*
 * Routes scene sounds to one process-wide device, created muted on first use. A source remembers
 * only the voice of its latest Play, so Stop, isPlaying and the volume updates act on that one,
 * while one-shots run on untracked.
 */
#include "engine/audio/audio_source.h"

namespace engine {

namespace {
std::unique_ptr<AudioDevice>& Installed() {
  static std::unique_ptr<AudioDevice> device = std::make_unique<MutedAudioDevice>();
  return device;
}
}  // namespace

AudioDevice& Audio::device() { return *Installed(); }

void Audio::Install(std::unique_ptr<AudioDevice> device) {
  if (!device) device = std::make_unique<MutedAudioDevice>();
  // Read from the outgoing device before the assignment below destroys it, so the master volume
  // carries over.
  device->SetMasterVolume(Installed()->MasterVolume());
  Installed() = std::move(device);
}

void AudioSource::Play() {
  Stop();
  if (clip.empty()) return;
  appliedVolume_ = mute ? 0.0f : volume;
  voice_ = Audio::device().Play(clip, appliedVolume_, pitch, loop);
}

void AudioSource::Stop() {
  if (voice_) Audio::device().Stop(voice_);
  voice_ = 0;
}

void AudioSource::PlayOneShot(const AudioClip& oneShot, float volumeScale) {
  if (mute || oneShot.empty()) return;
  Audio::device().Play(oneShot, volume * volumeScale, pitch, false);
}

bool AudioSource::isPlaying() const { return voice_ && Audio::device().IsPlaying(voice_); }

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Update() {
  // Volume and mute changes reach a playing voice at once.
  const float wanted = mute ? 0.0f : volume;
  // appliedVolume_ holds what was last sent, so the device is called only on a change.
  if (voice_ && wanted != appliedVolume_) {
    Audio::device().SetVoiceVolume(voice_, wanted);
    appliedVolume_ = wanted;
  }
}

}  // namespace engine
