// The global generator: xoshiro256** so draws are the same on every platform for a given seed.
#include "platform/core/Random.h"

#include <random>

namespace tavlo {
namespace {

struct State {
  RandomStream stream;
  bool seeded = false;
};

State& G() {
  static State state;
  return state;
}

uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

void EnsureSeeded() {
  if (!G().seeded) Random::Reseed();
}

}  // namespace

RandomStream::RandomStream(uint64_t seed) : seed_(seed) {
  uint64_t x = seed;
  for (auto& word : s_) word = SplitMix(x);
}

void Random::InitState(uint64_t seed) {
  State& g = G();
  g.stream = RandomStream(seed);
  g.seeded = true;
}

void Random::Reseed() {
  std::random_device device;
  uint64_t seed = (static_cast<uint64_t>(device()) << 32) ^ device();
  InitState(seed);
}

uint64_t Random::seed() { return Stream().seed(); }

RandomStream& Random::Stream() {
  EnsureSeeded();
  return G().stream;
}

uint64_t RandomStream::NextBits() {
  uint64_t* s = s_;
  uint64_t result = Rotl(s[1] * 5, 7) * 9;
  uint64_t t = s[1] << 17;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = Rotl(s[3], 45);
  return result;
}

int Random::Range(int minInclusive, int maxExclusive) { return Stream().Range(minInclusive, maxExclusive); }

int RandomStream::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  // Rejection sampling keeps every value equally likely.
  uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  uint64_t bits;
  do {
    bits = NextBits();
  } while (bits >= limit);
  return static_cast<int>(minInclusive + static_cast<int64_t>(bits % span));
}

float Random::value() {
  // 24 random bits over 2^24 - 1 gives every float step in [0, 1], both ends included.
  return static_cast<float>(Stream().NextBits() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float minInclusive, float maxInclusive) {
  float t = value();
  float v = minInclusive + (maxInclusive - minInclusive) * t;
  if (t >= 1.f) return maxInclusive;
  return v;
}

}  // namespace tavlo
