// The global generator: xoshiro256** so draws are the same on every platform for a given seed.
#include "platform/core/Random.h"

#include <random>

namespace tavlo {
namespace {

// Holds the one process-wide generator and turns seeds into stream state. The static draws reach
// it through Stream, which seeds it from the OS unless InitState has run, so repeatable draws need
// InitState first. Nothing here locks, so threads must not share the global stream.
struct State {
  RandomStream stream;
  bool seeded = false;
};

State& G() {
  static State state;
  return state;
}

// Advances x through the reference, so successive calls give different words.
uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

void EnsureSeeded() {
  if (!G().seeded) Random::Reseed();
}

}  // namespace

RandomStream::RandomStream(uint64_t seed) : seed_(seed) {
  uint64_t x = seed;
  // Four distinct words cannot all be zero, a state xoshiro would never leave.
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

void RandomStream::Jump() {
  static constexpr uint64_t kJump[] = {0x180ec6d33cfd0aba, 0xd5a61266f0c9392c, 0xa9582618e03fc9aa,
                                       0x39abdc4529b1661c};
  uint64_t t[4]{};
  for (uint64_t word : kJump) {
    for (int b = 0; b < 64; ++b) {
      if (word & (uint64_t{1} << b))
        for (int i = 0; i < 4; ++i) t[i] ^= s_[i];
      // Steps for clear bits too, since each bit stands for one position of the stream.
      NextBits();
    }
  }
  for (int i = 0; i < 4; ++i) s_[i] = t[i];
}

int Random::Range(int minInclusive, int maxExclusive) { return Stream().Range(minInclusive, maxExclusive); }

float Random::value() {
  // 24 random bits over 2^24 - 1 gives every float step in [0, 1], both ends included.
  return static_cast<float>(Stream().NextBits() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float minInclusive, float maxInclusive) {
  float t = value();
  float v = minInclusive + (maxInclusive - minInclusive) * t;
  // Returns the upper end exactly, where the sum above may be off by rounding.
  if (t >= 1.f) return maxInclusive;
  return v;
}

}  // namespace tavlo
