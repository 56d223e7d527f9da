// The one global random generator: seeded from the OS, seedable by tests.
#pragma once

#include <cstdint>
#include <vector>

namespace tavlo {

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

  template <class T>
  static void Shuffle(std::vector<T>& items) {
    for (int i = static_cast<int>(items.size()) - 1; i > 0; --i) {
      int j = Range(0, i + 1);
      std::swap(items[i], items[j]);
    }
  }

 private:
  static uint64_t NextBits();
};

}  // namespace tavlo
