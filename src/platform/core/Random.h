// The one global random generator: seeded from the OS, seedable by tests.
#pragma once

#include <cstdint>
#include <utility>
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
      value = BelowSmall(span, std::make_integer_sequence<uint64_t, 16>{});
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
  // Rejection sampling keeps every value equally likely: draws at or above the largest multiple of the
  // span are thrown away, the rest are reduced modulo the span.
  uint64_t Below(uint64_t span) {
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t bits;
    do {
      bits = NextBits();
    } while (bits >= limit);
    return bits % span;
  }
  // The same draw for a span known when compiling: both modulos become multiplications.
  template <uint64_t Span>
  uint64_t BelowFixed() {
    constexpr uint64_t limit = UINT64_MAX - UINT64_MAX % Span;
    uint64_t bits;
    do {
      bits = NextBits();
    } while (bits >= limit);
    return bits % Span;
  }
  // Spans 1..16 (headings, grid rows and columns, direction lists) each through their fixed draw.
  template <uint64_t... Spans>
  uint64_t BelowSmall(uint64_t span, std::integer_sequence<uint64_t, Spans...>) {
    uint64_t value = 0;
    const bool fixed = ((span == Spans + 1 ? (value = BelowFixed<Spans + 1>(), true) : false) || ...);
    return fixed ? value : Below(span);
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
