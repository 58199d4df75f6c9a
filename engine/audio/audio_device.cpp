#include "engine/audio/audio_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/lru_cache.h"

namespace engine {

// ---- shared argument rules ----

float AudioDevice::ClampVolume(float volume) { return std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f); }

float AudioDevice::NormalizePitch(float pitch) {
  if (std::isnan(pitch)) return 1;
  // Hundredths keep the mixer's per-pitch sample cache small when callers vary the pitch at random.
  return std::round(std::clamp(pitch, kMinPitch, kMaxPitch) * 100.0f) / 100.0f;
}

VoiceId AudioDevice::Play(const AudioClip& clip, float volume, float pitch, bool loop) {
  if (clip.empty()) return 0;
  const VoiceId voice = lastVoice_ + 1;
  if (!Start(voice, clip, ClampVolume(volume), NormalizePitch(pitch), loop)) return 0;
  lastVoice_ = voice;
  return voice;
}

void AudioDevice::SetVoiceVolume(VoiceId voice, float volume) {
  if (IsPlaying(voice)) ApplyVoiceVolume(voice, ClampVolume(volume));
}

void AudioDevice::SetMasterVolume(float volume) {
  master_ = ClampVolume(volume);
  ApplyMasterVolume(master_);
}

// ---- muted ----

bool MutedAudioDevice::Start(VoiceId voice, const AudioClip& clip, float volume, float pitch, bool loop) {
  if (voices_.size() >= std::size_t(kVoiceLimit)) return false;
  voices_[voice] = Voice{clip.length() / pitch, loop, volume};
  return true;
}

void MutedAudioDevice::Stop(VoiceId voice) { voices_.erase(voice); }

bool MutedAudioDevice::IsPlaying(VoiceId voice) const { return voices_.contains(voice); }

float MutedAudioDevice::VoiceVolume(VoiceId voice) const {
  auto it = voices_.find(voice);
  return it == voices_.end() ? 0.0f : it->second.volume;
}

void MutedAudioDevice::ApplyVoiceVolume(VoiceId voice, float volume) { voices_.at(voice).volume = volume; }

void MutedAudioDevice::Update(double unscaledDeltaSeconds) {
  if (!(unscaledDeltaSeconds > 0)) return;
  // A voice ends on the frame its time runs out; the margin absorbs the rounding of frame times such as 1/60.
  constexpr double kMargin = 1e-9;
  for (auto it = voices_.begin(); it != voices_.end();) {
    Voice& v = it->second;
    if (!v.loop) v.secondsLeft -= unscaledDeltaSeconds;
    it = !v.loop && v.secondsLeft <= kMargin ? voices_.erase(it) : std::next(it);
  }
}

// ---- SDL_mixer ----

namespace {

int ToMixVolume(float volume) { return int(std::lround(volume * MIX_MAX_VOLUME)); }

// A clip rendered at one pitch in the output format, and the SDL_mixer chunk that plays it. Shared by the cache
// and the channels playing it, so leaving the cache never cuts a sound short.
class RenderedSound {
 public:
  RenderedSound(const AudioClip& clip, float pitch)
      : clip_(clip), pcm_(clip.RenderStereo(AudioClip::kSampleRate, pitch)),
        chunk_(Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(pcm_.data()), Uint32(pcm_.size() * sizeof(std::int16_t)))) {}
  ~RenderedSound() {
    if (chunk_) Mix_FreeChunk(chunk_);  // the chunk only points at pcm_, which goes with it
  }
  RenderedSound(const RenderedSound&) = delete;
  RenderedSound& operator=(const RenderedSound&) = delete;

  Mix_Chunk* chunk() const { return chunk_; }
  std::size_t bytes() const { return pcm_.size() * sizeof(std::int16_t); }

 private:
  AudioClip clip_;  // holds the source samples alive, so the cache key (their address) cannot be reused
  std::vector<std::int16_t> pcm_;
  Mix_Chunk* chunk_;
};

// Which clip data at which pitch (in hundredths).
using SoundKey = std::pair<const std::int16_t*, int>;

struct SoundKeyHash {
  std::size_t operator()(const SoundKey& k) const {
    return std::hash<const void*>()(k.first) ^ (std::hash<int>()(k.second) * 0x9E3779B97F4A7C15ull);
  }
};

bool mixerOpen = false;

class MixerAudioDevice final : public AudioDevice {
 public:
  static constexpr std::size_t kCacheBytes = std::size_t(48) << 20;

  MixerAudioDevice() {
    Mix_AllocateChannels(kVoiceLimit);
    Mix_Volume(-1, MIX_MAX_VOLUME);
    Mix_MasterVolume(MIX_MAX_VOLUME);
  }
  ~MixerAudioDevice() override {
    Mix_HaltChannel(-1);
    for (auto& channel : channels_) channel.sound.reset();
    cache_.Clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    mixerOpen = false;
  }
  MixerAudioDevice(const MixerAudioDevice&) = delete;
  MixerAudioDevice& operator=(const MixerAudioDevice&) = delete;

  void Stop(VoiceId voice) override {
    int channel = ChannelOf(voice);
    if (channel < 0) return;
    Mix_HaltChannel(channel);
    channels_[std::size_t(channel)] = Channel{};
  }

  bool IsPlaying(VoiceId voice) const override { return ChannelOf(voice) >= 0; }

  float VoiceVolume(VoiceId voice) const override {
    int channel = ChannelOf(voice);
    return channel < 0 ? 0.0f : channels_[std::size_t(channel)].volume;
  }

  // SDL_mixer plays on its own thread; all that is left is letting go of the samples of finished channels.
  void Update(double) override {
    for (std::size_t i = 0; i < channels_.size(); ++i)
      if (channels_[i].sound && !Mix_Playing(int(i))) channels_[i] = Channel{};
  }

  bool IsMuted() const override { return false; }

 protected:
  bool Start(VoiceId voice, const AudioClip& clip, float volume, float pitch, bool loop) override {
    int channel = FreeChannel();
    if (channel < 0) return false;
    std::shared_ptr<RenderedSound> sound = Rendered(clip, pitch);
    if (!sound->chunk()) return false;
    // Volume first, so not even the first few milliseconds play at the channel's previous volume.
    Mix_Volume(channel, ToMixVolume(volume));
    if (Mix_PlayChannel(channel, sound->chunk(), loop ? -1 : 0) < 0) return false;
    channels_[std::size_t(channel)] = Channel{voice, volume, std::move(sound)};
    return true;
  }

  void ApplyVoiceVolume(VoiceId voice, float volume) override {
    int channel = ChannelOf(voice);
    channels_[std::size_t(channel)].volume = volume;
    Mix_Volume(channel, ToMixVolume(volume));
  }

  void ApplyMasterVolume(float volume) override { Mix_MasterVolume(ToMixVolume(volume)); }

 private:
  struct Channel {
    VoiceId voice = 0;  // who owns the channel; a channel reused by a later Play no longer reports the old voice
    float volume = 0;
    std::shared_ptr<RenderedSound> sound;
  };

  int ChannelOf(VoiceId voice) const {
    if (voice == 0) return -1;
    for (std::size_t i = 0; i < channels_.size(); ++i)
      if (channels_[i].voice == voice) return Mix_Playing(int(i)) ? int(i) : -1;
    return -1;
  }

  int FreeChannel() const {
    for (int i = 0; i < kVoiceLimit; ++i)
      if (!Mix_Playing(i)) return i;
    return -1;
  }

  std::shared_ptr<RenderedSound> Rendered(const AudioClip& clip, float pitch) {
    const SoundKey key{clip.samples().data(), int(std::lround(pitch * 100.0f))};
    if (auto* found = cache_.Find(key)) return *found;
    auto sound = std::make_shared<RenderedSound>(clip, pitch);
    return cache_.Insert(key, sound, sound->bytes());
  }

  std::array<Channel, kVoiceLimit> channels_;
  LruCache<SoundKey, std::shared_ptr<RenderedSound>, SoundKeyHash> cache_{kCacheBytes};
};

bool IsSilentDriver(const char* driver) {
  return !driver || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "disk") == 0;
}

// Why the started audio driver has no sound device to open, or "" when it may have one. Asked before opening,
// and quietly: on a machine without a sound card, opening ALSA's default device prints a page of the library's
// own errors on the console, while listing the devices prints nothing (and lists none).
std::string NoSoundDeviceReason() {
  const char* driver = SDL_GetCurrentAudioDriver();
  if (IsSilentDriver(driver)) return std::string("the \"") + (driver ? driver : "") + "\" driver plays to nobody";
  if (SDL_GetNumAudioDevices(0) == 0)  // -1 is "cannot tell": then the open decides
    return std::string("the \"") + driver + "\" driver lists no output device";
  return {};
}

// The mixer on the audio subsystem the caller has started; nullptr when it does not open.
std::unique_ptr<AudioDevice> OpenMixerOnStartedAudio() {
  if (mixerOpen) return nullptr;
  Mix_Init(MIX_INIT_OGG);  // without Ogg support only .wav files load; nothing else changes
  // No format changes allowed: SDL converts to the device itself, so our chunks are always 44100 Hz stereo s16.
  if (Mix_OpenAudioDevice(AudioClip::kSampleRate, AUDIO_S16SYS, AudioClip::kChannels, 1024, nullptr, 0) != 0) {
    Mix_Quit();
    return nullptr;
  }
  mixerOpen = true;  // the device now holds the audio subsystem until it closes
  return std::make_unique<MixerAudioDevice>();
}

}  // namespace

std::unique_ptr<AudioDevice> OpenMixerAudioDevice() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
  std::unique_ptr<AudioDevice> device = OpenMixerOnStartedAudio();
  if (!device) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return device;
}

std::unique_ptr<AudioDevice> CreateAudioDevice() {
  // The driver starts once: the quiet check and the open both ask the one it started.
  std::string reason;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    reason = std::string("no audio driver starts: ") + SDL_GetError();
  } else {
    reason = NoSoundDeviceReason();
    if (reason.empty()) {
      if (std::unique_ptr<AudioDevice> device = OpenMixerOnStartedAudio()) return device;
      reason = std::string("the sound device does not open: ") + SDL_GetError();
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  static std::once_flag told;
  std::call_once(told, [&reason] { Debug::LogWarning("No sound device available (" + reason + "): running muted."); });
  return std::make_unique<MutedAudioDevice>();
}

}  // namespace engine
