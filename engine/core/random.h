// The one process-wide random source. A small generator of our own (xoshiro128**), so one seed gives the same
// sequence on every machine and standard library. The app seeds it from --seed (or the clock); tests seed it
// or script the exact values it returns. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

class Random {
 public:
  static void InitState(uint32_t seed);

  // Uniform in [0, 1], both ends included.
  static float value();
  // Uniform in [min, max]: min + value() * (max - min).
  static float Range(float min, float max);
  // Integer in [min, max), top excluded; returns min (and draws nothing) when max <= min.
  static int Range(int min, int max);

  // Makes value() return these values in order until they run out, then the generator takes over again.
  // While scripted, Range(float) gives min + v * (max - min) and Range(int) gives min + floor(v * (max - min)),
  // kept within [min, max - 1]. The generator's state does not advance while a scripted value is used.
  static void SetScript(std::vector<float> values);
  static void ClearScript();
  static std::size_t ScriptRemaining();
};

// Scripts the random source for its lifetime; the script is cleared when it goes out of scope.
class ScopedRandomScript {
 public:
  explicit ScopedRandomScript(std::vector<float> values) { Random::SetScript(std::move(values)); }
  ~ScopedRandomScript() { Random::ClearScript(); }
  ScopedRandomScript(const ScopedRandomScript&) = delete;
  ScopedRandomScript& operator=(const ScopedRandomScript&) = delete;
};

}  // namespace engine
