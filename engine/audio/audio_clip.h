// A sound in memory: interleaved 16-bit samples, shared and immutable, so a clip is cheap to copy and safe to
// hand to a device that keeps playing it. The game has no sound files yet, so most clips are synthesised from
// small recipes at start-up; files under resources/ can replace them one by one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

enum class Waveform { Sine, Square, Saw, Noise };

// One synthesised tone: a wave whose frequency glides from startHz to endHz over `seconds`, faded in over
// `attackSeconds` and out over the last `decaySeconds`.
struct SynthRecipe {
  Waveform wave = Waveform::Sine;
  float startHz = 440;
  float endHz = 440;
  float seconds = 0.2f;
  float attackSeconds = 0.01f;
  float decaySeconds = 0.1f;
  float volume = 0.5f;      // peak amplitude, 0..1
  std::uint32_t seed = 1;   // noise pattern
};

class AudioClip {
 public:
  // What files are converted to and what synthesis produces; also the device's output format.
  static constexpr int kSampleRate = 44100;
  static constexpr int kChannels = 2;

  AudioClip() = default;  // empty: no samples, length 0
  AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples);

  const std::string& name() const;
  int sampleRate() const { return data_ ? data_->sampleRate : kSampleRate; }
  int channels() const { return data_ ? data_->channels : kChannels; }
  // Interleaved: frame i is samples()[i * channels()] .. samples()[i * channels() + channels() - 1].
  const std::vector<std::int16_t>& samples() const;
  std::size_t frames() const { return samples().size() / std::size_t(channels()); }
  double length() const { return double(frames()) / sampleRate(); }
  bool empty() const { return frames() == 0; }
  // True when both clips share the same sample data (copies of one clip do).
  bool SameData(const AudioClip& other) const { return data_ == other.data_; }

  // The samples as interleaved stereo at `outputRate`, played `pitch` times as fast (so 1/pitch as long);
  // mono is copied to both sides, channels past the second are dropped. Linear interpolation.
  std::vector<std::int16_t> RenderStereo(int outputRate, float pitch) const;

  // Loads a .wav file (any format SDL reads, converted to 44100 Hz stereo 16-bit). Other formats such as .ogg go
  // through SDL_mixer and need its device open. On failure returns nothing and, when given, sets *error.
  static std::optional<AudioClip> LoadFile(const std::string& path, std::string* error = nullptr);

  static AudioClip Synthesize(std::string name, const SynthRecipe& recipe);
  // A short effect (0.1 to 0.6 s) whose recipe is derived from the name: the same name always sounds the same,
  // different names sound different.
  static AudioClip SynthesizeFromName(const std::string& name);
  // The recipe SynthesizeFromName uses.
  static SynthRecipe RecipeFromName(const std::string& name);
  // A tune of a few notes lasting `seconds`, chosen from the name, that starts and ends silent so it loops
  // without a click.
  static AudioClip SynthesizeMusic(const std::string& name, float seconds);

 private:
  struct Data {
    std::string name;
    int sampleRate;
    int channels;
    std::vector<std::int16_t> samples;
  };
  std::shared_ptr<const Data> data_;
};

}  // namespace engine
