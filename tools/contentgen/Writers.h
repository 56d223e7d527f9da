// The builder's output formats: password-protected archives, meanings, catalogue and backgrounds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Levels.h"
#include "Sources.h"

namespace tavlo::contentgen {

struct ZipEntry {
  std::string name;
  std::string data;
};

// A deflated zip archive of `entries` in the given order, every entry protected with the classic zip
// password protection under `password`, every time stamp fixed. The encryption headers come from
// `seed` instead of a system random source, so the same input gives the same bytes.
// Throws std::runtime_error on a libzip failure.
std::vector<uint8_t> WriteZip(const std::vector<ZipEntry>& entries, const std::string& password,
                              uint64_t seed);

// The meaning table of `words` (lower-case headwords): up to `maxSenses` senses each, most common
// first, grouped by part of speech; `extra` adds a sense (by synset) that must be kept, e.g. the one
// a level's theme means. Words WordNet does not know are left out.
struct MeaningRequest {
  std::string lemma;
  char pos = 0;
  uint32_t synset = 0;  // 0: none
};
std::string MeaningsJson(const WordNet& wordnet, const std::vector<MeaningRequest>& words, int maxSenses,
                         size_t& written);

// Theme family look: colours and background.
struct Family {
  std::string id;                            // "food"
  std::string fill, digit;                   // six hex digits
  uint32_t top = 0, bottom = 0, accent = 0;  // background colours, 0xRRGGBB
  int pattern = 0;                           // 0 bubbles, 1 hills, 2 waves, 3 stripes
};

// A 1080 x 1920 background: a vertical gradient with soft shapes, as a zlib-compressed RGB PNG.
std::vector<uint8_t> BackgroundPng(const Family& family, int width = 1080, int height = 1920);

}  // namespace tavlo::contentgen
