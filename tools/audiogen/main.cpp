// tavlo-audiogen: synthesizes every packaged sound clip from notes and noise, and writes Ogg Vorbis files.
//
// Usage: tavlo-audiogen --out DIR   (scripts/audio writes assets/AudioClip)
// The same build writes the same bytes: no clock, a fixed noise generator and a fixed Ogg stream serial.
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

using Samples = std::vector<float>;

// A small linear congruential generator: the noise and the music's choices replay exactly.
struct Noise {
  uint32_t state;
  explicit Noise(uint32_t seed) : state(seed) {}
  uint32_t Next() { return state = state * 1664525u + 1013904223u; }
  double Unit() { return static_cast<double>(Next() >> 8) / 16777216.0; }  // 0..1
  double Signed() { return Unit() * 2.0 - 1.0; }
};

double Midi(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

int At(double seconds) { return static_cast<int>(std::lround(seconds * kRate)); }

// One note: a few harmonics under an attack and an exponential decay. With `wrap` the note's tail
// runs on past the buffer's end into its start, so that a looped buffer has no seam.
struct Note {
  double start = 0;     // s
  double freq = 440;    // Hz
  double length = 0.3;  // s, until the release starts
  double amp = 0.5;
  double attack = 0.005;
  double decay = 8;  // 1/s, the exponential fall while the note sounds
  double release = 0.05;
  std::vector<double> harmonics{1.0};  // amplitude of partial k+1
  double glide = 0;                    // octaves per second
};

void Add(Samples& out, const Note& n, bool wrap = false) {
  const int begin = At(n.start);
  const int count = At(n.length + n.release);
  double phase[8] = {};
  const int size = static_cast<int>(out.size());
  for (int i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kRate;
    double env = t < n.attack ? t / n.attack : std::exp(-n.decay * (t - n.attack));
    if (t > n.length) env *= std::max(0.0, 1.0 - (t - n.length) / n.release);
    const double f = n.freq * std::pow(2.0, n.glide * t);
    double v = 0;
    for (size_t k = 0; k < n.harmonics.size() && k < 8; ++k) {
      phase[k] += 2 * kPi * f * static_cast<double>(k + 1) / kRate;
      v += n.harmonics[k] * std::sin(phase[k]);
    }
    int j = begin + i;
    if (j >= size) {
      if (!wrap) break;
      j %= size;
    }
    out[static_cast<size_t>(j)] += static_cast<float>(env * n.amp * v);
  }
}

// Band-limited-ish noise (a one-pole low-pass whose cut-off sweeps) for the shuffle's rush of cards.
void AddSweep(Samples& out, double start, double length, double amp, double fromHz, double toHz,
              uint32_t seed) {
  Noise noise(seed);
  double low = 0;
  const int begin = At(start);
  for (int i = 0; i < At(length) && begin + i < static_cast<int>(out.size()); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double p = t / length;
    const double cut = fromHz + (toHz - fromHz) * p;
    const double a = 1.0 - std::exp(-2 * kPi * cut / kRate);
    low += a * (noise.Signed() - low);
    const double env = std::sin(kPi * p);
    out[static_cast<size_t>(begin + i)] += static_cast<float>(amp * env * low);
  }
}

Samples Silence(double seconds) { return Samples(static_cast<size_t>(At(seconds)), 0.f); }

// Peak to `peak`, and a few milliseconds of fade at the end so a cut-off clip never clicks.
void Finish(Samples& s, double peak, bool fadeEnd = true) {
  float max = 0;
  for (float v : s) max = std::max(max, std::fabs(v));
  if (max > 0)
    for (float& v : s) v *= static_cast<float>(peak / max);
  if (!fadeEnd) return;
  const size_t fade = std::min(s.size(), static_cast<size_t>(At(0.01)));
  for (size_t i = 0; i < fade; ++i) s[s.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
}

const std::vector<double> kBell{1.0, 0.35, 0.12, 0.05};
const std::vector<double> kSoft{1.0, 0.15};
const std::vector<double> kBright{1.0, 0.5, 0.3, 0.2, 0.1};

// The letters: one step of a rising C major scale per picked letter, C5 up to C6.
Samples Letter(int index) {
  static constexpr int kScale[8] = {72, 74, 76, 77, 79, 81, 83, 84};
  Samples s = Silence(0.28);
  Note n;
  n.freq = Midi(kScale[index]);
  n.length = 0.2;
  n.amp = 0.6;
  n.decay = 14;
  n.harmonics = kBell;
  Add(s, n);
  Finish(s, 0.7);
  return s;
}

Samples Click() {
  Samples s = Silence(0.06);
  Note n;
  n.freq = Midi(88);
  n.length = 0.03;
  n.attack = 0.001;
  n.decay = 90;
  n.release = 0.02;
  n.harmonics = {1.0, 0.3};
  Add(s, n);
  Finish(s, 0.6);
  return s;
}

// Notes one after another, each ringing on under the next; normalised to `peak`.
Samples Arpeggio(const std::vector<int>& notes, double step, double length, double decay,
                 const std::vector<double>& harmonics, double tail, double peak) {
  Samples s = Silence(step * static_cast<double>(notes.size()) + length + tail);
  for (size_t i = 0; i < notes.size(); ++i) {
    Note n;
    n.start = step * static_cast<double>(i);
    n.freq = Midi(notes[i]);
    n.length = length;
    n.decay = decay;
    n.harmonics = harmonics;
    n.release = tail;
    Add(s, n);
  }
  Finish(s, peak);
  return s;
}

Samples Play() { return Arpeggio({67, 79}, 0.08, 0.18, 10, kBell, 0.08, 0.75); }

Samples Hint() { return Arpeggio({84, 88, 91, 96}, 0.06, 0.2, 12, kBell, 0.1, 0.7); }

Samples Shuffle() {
  Samples s = Silence(0.55);
  AddSweep(s, 0.0, 0.5, 1.0, 400, 4000, 7);
  AddSweep(s, 0.12, 0.4, 0.6, 3000, 800, 11);
  Finish(s, 0.6);
  return s;
}

Samples WordRight() { return Arpeggio({72, 76, 79, 84}, 0.07, 0.25, 7, kBell, 0.15, 0.8); }

// Two notes of one shape, `gap` apart, in a clip `seconds` long.
Samples TwoNotes(Note shape, int first, int second, double gap, double seconds) {
  Samples s = Silence(seconds);
  for (int i = 0; i < 2; ++i) {
    shape.start = gap * i;
    shape.freq = Midi(i == 0 ? first : second);
    Add(s, shape);
  }
  Finish(s, 0.6);
  return s;
}

Samples WordWrong() {
  Note n;
  n.length = 0.16;
  n.decay = 6;
  n.harmonics = {1.0, 0.45, 0.3, 0.2, 0.12};
  n.glide = -0.3;
  return TwoNotes(n, 55, 52, 0.14, 0.45);
}

Samples WordBonus() { return Arpeggio({79, 84, 88, 91, 96}, 0.05, 0.22, 9, kBright, 0.15, 0.75); }

Samples WordAlready() { return Arpeggio({69, 69}, 0.12, 0.08, 18, kSoft, 0.05, 0.55); }

Samples Coin() {
  Note n;
  n.length = 0.22;
  n.attack = 0.002;
  n.decay = 16;
  n.harmonics = {1.0, 0.0, 0.25, 0.0, 0.1};
  return TwoNotes(n, 95, 100, 0.06, 0.35);
}

// A short fanfare: the triad climbs, then the whole chord rings.
Samples Fanfare(const std::vector<int>& climb, const std::vector<int>& chord, double step, double ring) {
  const double chordAt = step * static_cast<double>(climb.size());
  Samples s = Silence(chordAt + ring + 0.3);
  for (size_t i = 0; i < climb.size(); ++i) {
    Note n;
    n.start = step * static_cast<double>(i);
    n.freq = Midi(climb[i]);
    n.length = step * 1.4;
    n.decay = 5;
    n.harmonics = kBright;
    n.amp = 0.5;
    Add(s, n);
  }
  for (int pitch : chord) {
    Note n;
    n.start = chordAt;
    n.freq = Midi(pitch);
    n.length = ring;
    n.attack = 0.01;
    n.decay = 2.2;
    n.harmonics = kBright;
    n.release = 0.3;
    n.amp = 0.35;
    Add(s, n);
  }
  Finish(s, 0.8);
  return s;
}

Samples Win() { return Fanfare({72, 76, 79}, {72, 76, 79, 84}, 0.11, 0.9); }

Samples WellDone() { return Fanfare({67, 72, 76, 79, 84}, {60, 72, 76, 79, 84, 88}, 0.14, 1.6); }

// The music: 16 chords of 4 s (64 s) of soft pads, a low root and a sparse bell melody drawn from the
// chord's own notes, slow enough not to tire. Everything wraps, so the loop has no seam.
Samples Music() {
  constexpr double kChord = 4.0;
  // Roots and chord tones (MIDI) of C, Am, F, G, C, Em, F, G, Am, F, C, G, F, Em, Dm, G.
  const std::vector<std::vector<int>> chords = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62},
                                                {60, 64, 67}, {52, 55, 59}, {53, 57, 60}, {55, 59, 62},
                                                {57, 60, 64}, {53, 57, 60}, {60, 64, 67}, {55, 59, 62},
                                                {53, 57, 60}, {52, 55, 59}, {50, 53, 57}, {55, 59, 62}};
  Samples s = Silence(kChord * static_cast<double>(chords.size()));
  Noise choice(2026);
  for (size_t c = 0; c < chords.size(); ++c) {
    const double at = kChord * static_cast<double>(c);
    for (int pitch : chords[c]) {
      Note pad;
      pad.start = at;
      pad.freq = Midi(pitch);
      pad.length = kChord;
      pad.attack = 1.2;
      pad.decay = 0.15;
      pad.release = 1.2;
      pad.amp = 0.12;
      pad.harmonics = kSoft;
      Add(s, pad, true);
    }
    Note bass;
    bass.start = at;
    bass.freq = Midi(chords[c][0] - 12);
    bass.length = kChord * 0.9;
    bass.attack = 0.05;
    bass.decay = 0.6;
    bass.release = 0.5;
    bass.amp = 0.22;
    bass.harmonics = {1.0, 0.2};
    Add(s, bass, true);
    // Eight half-second steps per chord; about half of them carry a note an octave or two above.
    for (int step = 0; step < 8; ++step) {
      if (choice.Unit() < (step == 0 ? 0.1 : 0.5)) continue;
      const int tone = chords[c][choice.Next() % 3] + 12 * (1 + static_cast<int>(choice.Next() % 2));
      Note bell;
      bell.start = at + 0.5 * step;
      bell.freq = Midi(tone);
      bell.length = 0.9;
      bell.attack = 0.01;
      bell.decay = 3.0;
      bell.release = 0.4;
      bell.amp = 0.09;
      bell.harmonics = kBell;
      Add(s, bell, true);
    }
  }
  Finish(s, 0.5, false);
  return s;
}

bool WriteOgg(const std::filesystem::path& file, const Samples& samples, float quality, int serial) {
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, 1, kRate, quality) != 0) {
    vorbis_info_clear(&vi);
    return false;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_comment_add_tag(&vc, "ENCODER", "tavlo-audiogen");
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, serial);

  FILE* out = std::fopen(file.string().c_str(), "wb");
  if (!out) return false;
  ogg_page og;
  ogg_packet header, comments, code;
  vorbis_analysis_headerout(&vd, &vc, &header, &comments, &code);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &code);
  while (ogg_stream_flush(&os, &og) != 0) {
    std::fwrite(og.header, 1, static_cast<size_t>(og.header_len), out);
    std::fwrite(og.body, 1, static_cast<size_t>(og.body_len), out);
  }
  constexpr size_t kChunk = 1024;
  size_t pos = 0;
  bool eos = false;
  while (!eos) {
    const size_t n = std::min(kChunk, samples.size() - pos);
    if (n == 0) {
      vorbis_analysis_wrote(&vd, 0);
    } else {
      float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
      std::memcpy(buffer[0], samples.data() + pos, n * sizeof(float));
      vorbis_analysis_wrote(&vd, static_cast<int>(n));
      pos += n;
    }
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet op;
      while (vorbis_bitrate_flushpacket(&vd, &op) != 0) {
        ogg_stream_packetin(&os, &op);
        while (!eos && ogg_stream_pageout(&os, &og) != 0) {
          std::fwrite(og.header, 1, static_cast<size_t>(og.header_len), out);
          std::fwrite(og.body, 1, static_cast<size_t>(og.body_len), out);
          if (ogg_page_eos(&og)) eos = true;
        }
      }
    }
  }
  const bool ok = std::fclose(out) == 0;
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return ok;
}

struct Clip {
  std::string name;
  std::function<Samples()> make;
  float quality;  // Vorbis VBR quality, -0.1 (smallest) .. 1
};

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path out;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--out" && i + 1 < argc) out = argv[++i];
  }
  if (out.empty()) {
    std::fprintf(stderr, "usage: tavlo-audiogen --out DIR\n");
    return 2;
  }
  std::vector<Clip> clips;
  for (int i = 0; i < 8; ++i)
    clips.push_back({"letter" + std::to_string(i), [i] { return Letter(i); }, 0.2f});
  clips.push_back({"click", Click, 0.2f});
  clips.push_back({"play", Play, 0.2f});
  clips.push_back({"hint", Hint, 0.2f});
  clips.push_back({"shuffle", Shuffle, 0.2f});
  clips.push_back({"word_right", WordRight, 0.2f});
  clips.push_back({"word_wrong", WordWrong, 0.2f});
  clips.push_back({"word_bonus", WordBonus, 0.2f});
  clips.push_back({"word_already", WordAlready, 0.2f});
  clips.push_back({"coin", Coin, 0.2f});
  clips.push_back({"win", Win, 0.2f});
  clips.push_back({"welldone", WellDone, 0.2f});
  clips.push_back({"background_music", Music, -0.1f});

  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  int serial = 1;
  for (const Clip& clip : clips) {
    const std::filesystem::path file = out / (clip.name + ".ogg");
    if (!WriteOgg(file, clip.make(), clip.quality, serial++)) {
      std::fprintf(stderr, "tavlo-audiogen: cannot write %s\n", file.string().c_str());
      return 1;
    }
    std::printf("%s\n", file.string().c_str());
  }
  return 0;
}
