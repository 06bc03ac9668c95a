// The uniform pseudo-random generator shared by the game's rules and states.
//
// xoshiro128** with an unbiased bounded draw, so that a seeded run gives the same
// sequence on every platform and compiler (the standard distributions do not), which
// the designer's tools and the tests rely on. The game itself seeds from the clock.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>

namespace ZeltCardGameEngine {

class Random {
 public:
  using State = std::array<uint32_t, 4>;

  Random() { Seed(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())); }
  explicit Random(uint64_t seed) { Seed(seed); }

  void Seed(uint64_t seed) {
    // splitmix64 spreads any seed, zero included, over the whole state.
    for (int i = 0; i < 2; ++i) {
      seed += 0x9E3779B97F4A7C15ull;
      uint64_t z = seed;
      z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
      z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
      z ^= z >> 31;
      s_[2 * i] = static_cast<uint32_t>(z);
      s_[2 * i + 1] = static_cast<uint32_t>(z >> 32);
    }
  }

  // A uniform integer in [0, maxExclusive); 0 when maxExclusive <= 0.
  int32_t Next(int32_t maxExclusive) {
    if (maxExclusive <= 1) return 0;
    uint32_t bound = static_cast<uint32_t>(maxExclusive);
    // Lemire's multiply-and-reject: unbiased, one draw in the common case.
    uint64_t m = static_cast<uint64_t>(NextU32()) * bound;
    uint32_t low = static_cast<uint32_t>(m);
    if (low < bound) {
      uint32_t threshold = (0u - bound) % bound;
      while (low < threshold) {
        m = static_cast<uint64_t>(NextU32()) * bound;
        low = static_cast<uint32_t>(m);
      }
    }
    return static_cast<int32_t>(m >> 32);
  }

  // A uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  int32_t Next(int32_t minInclusive, int32_t maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    int64_t span = static_cast<int64_t>(maxExclusive) - minInclusive;
    if (span <= INT32_MAX) return minInclusive + Next(static_cast<int32_t>(span));
    // A span wider than int32: draw 64 bits and reduce (the bias is below 2^-31).
    uint64_t r = (static_cast<uint64_t>(NextU32()) << 32) | NextU32();
    return static_cast<int32_t>(minInclusive + static_cast<int64_t>(r % static_cast<uint64_t>(span)));
  }

  uint32_t NextU32() {
    uint32_t result = Rotl(s_[1] * 5, 7) * 9;
    uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 11);
    return result;
  }

  const State& GetState() const { return s_; }
  void SetState(const State& s) { s_ = s; }

 private:
  static uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
  State s_{};
};

}  // namespace ZeltCardGameEngine
