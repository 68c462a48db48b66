// The one seedable random source. Float ranges include both ends; integer ranges exclude the upper end.
#pragma once
#include <cstdint>
#include <random>

namespace qv {

class Random {
 public:
  explicit Random(uint32_t seed = 5489u) { setSeed(seed); }

  void setSeed(uint32_t seed) {
    seed_ = seed;
    gen_.seed(seed);
  }
  uint32_t seed() const { return seed_; }

  // A float in [0, 1], both ends included.
  float value() { return static_cast<float>(gen_()) / static_cast<float>(std::mt19937::max()); }
  // A float in [min, max], both ends included. Swapped bounds are accepted.
  float range(float min, float max) { return min + (max - min) * value(); }
  // An integer in [min, max): the upper end is excluded; an empty range gives min.
  int range(int min, int max) {
    if (max <= min) return min;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    // 64-bit multiply-shift keeps the bias below 2^-32 for any span we use.
    uint64_t r = (static_cast<uint64_t>(gen_()) * span) >> 32;
    return static_cast<int>(min + static_cast<int64_t>(r));
  }

 private:
  uint32_t seed_ = 0;
  std::mt19937 gen_;
};

}  // namespace qv
