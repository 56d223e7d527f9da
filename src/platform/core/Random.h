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
  // Defined here so that a caller's constant span compiles to multiplications (layout generation draws
  // millions of these).
  int Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    uint64_t value;
    if (span == 100)
      value = BelowFixed<100>();
    else if (span <= 16)
      value = BelowSmall(span);
    else
      value = Below(span);
    return static_cast<int>(minInclusive + static_cast<int64_t>(value));
  }
  uint64_t NextBits() {
    uint64_t* s = s_;
    const uint64_t result = Rotl(s[1] * 5, 7) * 9;
    const uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 45);
    return result;
  }
  // Moves the stream 2^128 draws on: a copy taken before the jump and the stream after it never draw
  // the same bits, so work handed to another thread can draw from the copy while this one goes on.
  void Jump();
  uint64_t seed() const { return seed_; }

 private:
  static uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  // Rejection sampling keeps every value equally likely: draws at or above `limit`, the largest
  // multiple of the span, are thrown away, the rest are reduced modulo the span.
  uint64_t Draw(uint64_t span, uint64_t limit) {
    uint64_t bits;
    do {
      bits = NextBits();
    } while (bits >= limit);
    return bits % span;
  }
  uint64_t Below(uint64_t span) { return Draw(span, UINT64_MAX - UINT64_MAX % span); }
  // The same draw for a span known when compiling: both modulos become multiplications.
  template <uint64_t Span>
  uint64_t BelowFixed() {
    return Draw(Span, UINT64_MAX - UINT64_MAX % Span);
  }
  // Spans 1..16 (headings, grid rows and columns, direction lists) each through their fixed draw.
  uint64_t BelowSmall(uint64_t span) {
    switch (span) {
      case 1:
        return BelowFixed<1>();
      case 2:
        return BelowFixed<2>();
      case 3:
        return BelowFixed<3>();
      case 4:
        return BelowFixed<4>();
      case 5:
        return BelowFixed<5>();
      case 6:
        return BelowFixed<6>();
      case 7:
        return BelowFixed<7>();
      case 8:
        return BelowFixed<8>();
      case 9:
        return BelowFixed<9>();
      case 10:
        return BelowFixed<10>();
      case 11:
        return BelowFixed<11>();
      case 12:
        return BelowFixed<12>();
      case 13:
        return BelowFixed<13>();
      case 14:
        return BelowFixed<14>();
      case 15:
        return BelowFixed<15>();
      case 16:
        return BelowFixed<16>();
      default:
        return Below(span);
    }
  }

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
