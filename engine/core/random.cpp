/*
 * Produces random floats and integers from one generator, or from a queue of scripted values while
 * that lasts. Both live in a single static state that is created on first use with seed 0, so
 * draws before InitState are repeatable. Each draw asks the script first and touches the generator
 * only when the script is used up. Nothing is locked, so concurrent calls would corrupt the
 * sequence.
 */
#include "engine/core/random.h"

#include <cmath>
#include <utility>

namespace engine {
namespace {

// xoshiro128**: four 32-bit words of state, seeded through splitmix32 so nearby seeds give unrelated streams.
class Xoshiro128 {
 public:
  explicit Xoshiro128(uint32_t seed) { Seed(seed); }

  void Seed(uint32_t seed) {
    for (uint32_t& word : s_) {
      // The seed moves on for each word and the mixing below is invertible, so the four words
      // differ and at most one is zero. An all-zero state would make Next return zero forever.
      seed += 0x9E3779B9u;
      uint32_t z = seed;
      z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
      z = (z ^ (z >> 13)) * 0xC2B2AE35u;
      word = z ^ (z >> 16);
    }
  }

  uint32_t Next() {
    const uint32_t result = Rotl(s_[1] * 5, 7) * 9;
    const uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 11);
    return result;
  }

 private:
  // k must lie in 1 to 31, because shifting a 32-bit value by 32 is undefined.
  static uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
  uint32_t s_[4];
};

struct RandomState {
  Xoshiro128 generator{0};
  std::vector<float> script;
  std::size_t scriptNext = 0;

  bool NextScripted(float& v) {
    if (scriptNext >= script.size()) return false;
    v = script[scriptNext++];
    return true;
  }
};

RandomState& State() {
  static RandomState state;
  return state;
}

// 24 random bits spread over [0, 1] so both 0 and 1 can come out, each step equally likely.
float UnitFromBits(uint32_t bits) { return static_cast<float>(bits >> 8) / 16777215.0f; }

// Unbiased integer in [0, range) by multiply-and-reject (Lemire), range > 0.
uint32_t Bounded(Xoshiro128& generator, uint32_t range) {
  uint64_t product = static_cast<uint64_t>(generator.Next()) * range;
  auto low = static_cast<uint32_t>(product);
  if (low < range) {
    // This is 2^32 mod range, the number of surplus low values to reject. For range 6 it is 4, so
    // low values 0 to 3 draw again. It is always below range, which lets the test above skip the
    // division.
    const uint32_t threshold = (0u - range) % range;
    while (low < threshold) {
      product = static_cast<uint64_t>(generator.Next()) * range;
      low = static_cast<uint32_t>(product);
    }
  }
  return static_cast<uint32_t>(product >> 32);
}

}  // namespace

void Random::InitState(uint32_t seed) { State().generator.Seed(seed); }

float Random::value() {
  RandomState& state = State();
  float v;
  if (state.NextScripted(v)) return v;
  return UnitFromBits(state.generator.Next());
}

float Random::Range(float min, float max) { return min + value() * (max - min); }

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // Computed in 64 bits because the full int range spans 4294967295, which overflows int but still
  // fits the uint32_t passed to Bounded.
  const int64_t span = static_cast<int64_t>(max) - min;
  RandomState& state = State();
  float v;
  if (state.NextScripted(v)) {
    const double offset = std::floor(static_cast<double>(v) * static_cast<double>(span));
    // A scripted 1.0 would land on max itself: for Range(0, 3) the offset is 3 and is pulled back
    // to 2. Negative values become 0.
    const double clamped = std::fmin(std::fmax(offset, 0.0), static_cast<double>(span - 1));
    return static_cast<int>(min + static_cast<int64_t>(clamped));
  }
  return static_cast<int>(min + static_cast<int64_t>(Bounded(state.generator, static_cast<uint32_t>(span))));
}

void Random::SetScript(std::vector<float> values) {
  RandomState& state = State();
  state.script = std::move(values);
  state.scriptNext = 0;
}

void Random::ClearScript() { SetScript({}); }

std::size_t Random::ScriptRemaining() {
  const RandomState& state = State();
  return state.script.size() - state.scriptNext;
}

}  // namespace engine
