// The one global random generator: seeded from the OS, seedable by tests.
#pragma once

#include <cstdint>
#include <vector>

namespace tavlo {

// One xoshiro256** stream. The global generator is one of these; code that must not disturb it (or be
// disturbed by it) holds its own, and gets the same draws as the global one seeded alike.
class RandomStream {
 public:
  explicit RandomStream(uint64_t seed = 0);
  // Integer draw in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
  int Range(int minInclusive, int maxExclusive);
  uint64_t NextBits();
  uint64_t seed() const { return seed_; }

 private:
  uint64_t s_[4]{};
  uint64_t seed_ = 0;
};

class Random {
 public:
  // Integer draw in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  // Float draw in [minInclusive, maxInclusive].
  static float Range(float minInclusive, float maxInclusive);
  // Float in [0, 1].
  static float value();
  static void InitState(uint64_t seed);
  // Reseeds from the operating system's entropy source.
  static void Reseed();
  static uint64_t seed();
  // The global generator itself (seeded from the OS on first use), for code that takes a stream.
  static RandomStream& Stream();

  template <class T>
  static void Shuffle(std::vector<T>& items) {
    for (int i = static_cast<int>(items.size()) - 1; i > 0; --i) {
      int j = Range(0, i + 1);
      std::swap(items[i], items[j]);
    }
  }
};

}  // namespace tavlo
