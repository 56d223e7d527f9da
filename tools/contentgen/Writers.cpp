// The builder's output formats: password-protected archives, meanings, catalogue and backgrounds.
#include "Writers.h"

#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace tavlo::contentgen {

namespace {

// The classic zip cipher (PKWARE "traditional" encryption).
struct ZipCrypto {
  uint32_t k0 = 0x12345678, k1 = 0x23456789, k2 = 0x34567890;
  // The password is mixed in before any data. The keys then change with every byte, so each entry
  // needs a fresh object.
  explicit ZipCrypto(const std::string& password) {
    for (char c : password) Update(static_cast<uint8_t>(c));
  }
  static uint32_t Crc(uint32_t crc, uint8_t b) {
    uint32_t c = (crc ^ b) & 0xFF;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    return c ^ (crc >> 8);
  }
  // The order matters: k1 takes the new k0 and k2 takes the top byte of the new k1. Both
  // directions pass the plain byte here, which keeps the keys of writer and reader in step.
  void Update(uint8_t plain) {
    k0 = Crc(k0, plain);
    k1 = (k1 + (k0 & 0xFF)) * 134775813u + 1;
    k2 = Crc(k2, static_cast<uint8_t>(k1 >> 24));
  }
  // Gives the next key byte without moving the keys on; only Update does that. The product fits 32
  // bits, as t is at most 0xFFFF.
  uint8_t Stream() const {
    uint32_t t = (k2 & 0xFFFF) | 2;
    return static_cast<uint8_t>((t * (t ^ 1)) >> 8);
  }
  uint8_t Decrypt(uint8_t c) {
    uint8_t p = c ^ Stream();
    Update(p);
    return p;
  }
  uint8_t Encrypt(uint8_t p) {
    uint8_t c = p ^ Stream();
    Update(p);
    return c;
  }
};

// Little-endian, as zip stores its numbers. The top byte is widened to unsigned first, since
// shifting it as an int could reach the sign bit.
uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
uint16_t Le16(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

// libzip draws the twelve encryption-header bytes of every entry from the system's random source.
// Replace them with bytes from `seed`: decrypt each entry, then encrypt it again under the same
// password with the new header. Its last byte (the password check) and everything else stay as they
// are, so the archive reads exactly as libzip wrote it.
void RekeyEntries(std::vector<uint8_t>& zip, const std::string& password, uint64_t seed) {
  if (zip.size() < 22) return;
  // The end record is 22 bytes when it has no comment, so the backward search for its signature
  // starts there.
  size_t eocd = zip.size() - 22;
  while (eocd > 0 && Le32(zip, eocd) != 0x06054b50) --eocd;
  const uint16_t count = Le16(zip, eocd + 10);
  size_t central = Le32(zip, eocd + 16);
  // One generator serves all entries, so an entry's header bytes depend on its position as well as
  // on the seed.
  DetRandom random(seed);
  for (uint16_t e = 0; e < count; ++e) {
    if (Le32(zip, central) != 0x02014b50) throw std::runtime_error("zip: bad central directory");
    const uint16_t flags = Le16(zip, central + 8);
    // Size and CRC come from the central directory, because a local header may hold zeros there
    // when flag bit 3 is set.
    const uint32_t compressed = Le32(zip, central + 20);
    const uint8_t crcHigh = zip[central + 19];
    const size_t local = Le32(zip, central + 42);
    const size_t next =
        central + 46 + Le16(zip, central + 28) + Le16(zip, central + 30) + Le16(zip, central + 32);
    // Moves on before the test below, so that an entry without encryption is stepped over too.
    central = next;
    if (!(flags & 1)) continue;
    // The local header has its own name and extra lengths, and its extra field can differ from the
    // central one, so the data offset must use these.
    const size_t data = local + 30 + Le16(zip, local + 26) + Le16(zip, local + 28);
    // The compressed size includes the 12 header bytes: 5 bytes of deflated data are stored as 17.
    if (data + compressed > zip.size() || compressed < 12) throw std::runtime_error("zip: bad entry size");
    ZipCrypto in(password);
    std::vector<uint8_t> plain(compressed);
    // The whole entry is decrypted, not just its header, because the key for each byte depends on
    // all plain bytes before it. New header bytes therefore change the encrypted form of
    // everything after them.
    for (uint32_t i = 0; i < compressed; ++i) plain[i] = in.Decrypt(zip[data + i]);
    for (int i = 0; i < 11; ++i) plain[i] = static_cast<uint8_t>(random.Next());
    // The password check byte: the high byte of the modification time when the sizes follow the data
    // (general flag bit 3), else the high byte of the CRC. libzip takes the time of its source
    // instead of the entry's fixed stamp, so it is set here from what the headers say.
    plain[11] = (flags & 8) ? zip[local + 11] : crcHigh;
    ZipCrypto out(password);
    // The length is unchanged, so the sizes and offsets in the headers stay valid.
    for (uint32_t i = 0; i < compressed; ++i) zip[data + i] = out.Encrypt(plain[i]);
  }
}

}  // namespace

// Builds the archive in a memory buffer, reads it back and then replaces the encryption headers.
// The entry data is lent to libzip rather than copied, so it must stay alive until zip_close has
// read it.
std::vector<uint8_t> WriteZip(const std::vector<ZipEntry>& entries, const std::string& password,
                              uint64_t seed) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  if (!buffer) throw std::runtime_error("zip: no buffer");
  zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
  if (!archive) {
    zip_source_free(buffer);
    throw std::runtime_error(std::string("zip: ") + zip_error_strerror(&error));
  }
  zip_error_fini(&error);
  // Closing or discarding the archive drops its reference to the buffer. This extra one keeps the
  // buffer readable afterwards and is paid back by a single zip_source_free on each path.
  zip_source_keep(buffer);
  auto fail = [&](const std::string& what) {
    // The message is copied before zip_discard, which frees the archive that owns it.
    std::string text = what + ": " + zip_strerror(archive);
    zip_discard(archive);
    zip_source_free(buffer);
    throw std::runtime_error(text);
  };
  // 2020-01-01 12:00, a fixed stamp (DOS time has no time zone, so this is the same everywhere).
  const time_t kStamp = 1577880000;
  for (const ZipEntry& entry : entries) {
    zip_source_t* data = zip_source_buffer(archive, entry.data.data(), entry.data.size(), 0);
    zip_int64_t index = data ? zip_file_add(archive, entry.name.c_str(), data, ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0) {
      // The archive takes over the source only when the add succeeds; after a failure it still has
      // to be freed here.
      if (data) zip_source_free(data);
      fail("zip: cannot add " + entry.name);
    }
    auto i = static_cast<zip_uint64_t>(index);
    if (zip_set_file_compression(archive, i, ZIP_CM_DEFLATE, 9) != 0 ||
        zip_file_set_encryption(archive, i, ZIP_EM_TRAD_PKWARE, password.c_str()) != 0 ||
        zip_file_set_mtime(archive, i, kStamp, 0) != 0)
      fail("zip: cannot set up " + entry.name);
  }
  // Compression and encryption happen in this call. When it fails the archive is still open, so
  // fail can read its error and discard it.
  if (zip_close(archive) != 0) fail("zip: cannot write");
  std::vector<uint8_t> bytes;
  if (zip_source_open(buffer) == 0) {
    zip_source_seek(buffer, 0, SEEK_END);
    bytes.resize(static_cast<size_t>(zip_source_tell(buffer)));
    zip_source_seek(buffer, 0, SEEK_SET);
    if (!bytes.empty()) zip_source_read(buffer, bytes.data(), bytes.size());
    zip_source_close(buffer);
  }
  zip_source_free(buffer);
  RekeyEntries(bytes, password, seed);
  return bytes;
}

std::string MeaningsJson(const WordNet& wordnet, const std::vector<MeaningRequest>& words, int maxSenses,
                         size_t& written) {
  static const std::map<char, std::string> kLabels = {
      {'n', "noun"}, {'v', "verb"}, {'a', "adjective"}, {'r', "adverb"}};
  nlohmann::ordered_json items = nlohmann::ordered_json::array();
  written = 0;
  for (const MeaningRequest& request : words) {
    struct Sense {
      char pos;
      int rank, tags;
      uint32_t offset;
    };
    std::vector<Sense> senses;
    // Senses are looked up under the lemma returned here, but the entry is written under
    // request.lemma, the word the caller asked for.
    const std::string lemma = wordnet.MeaningLemma(request.lemma);
    for (char pos : WordNet::kPos) {
      const auto& offsets = wordnet.Senses(pos, lemma);
      for (size_t r = 0; r < offsets.size(); ++r)
        senses.push_back({pos, static_cast<int>(r), wordnet.TagCount(lemma, pos, offsets[r]), offsets[r]});
    }
    if (senses.empty()) continue;
    // Most common first: corpus counts, then the index's own order within a part of speech.
    std::stable_sort(senses.begin(), senses.end(), [](const Sense& a, const Sense& b) {
      // On equal counts the rank decides across parts of speech: with no counts at all, the first
      // noun and first verb sense both precede the second noun sense. Full ties keep the order of
      // kPos.
      if (a.tags != b.tags) return a.tags > b.tags;
      return a.rank < b.rank;
    });
    std::vector<Sense> kept(senses.begin(), senses.begin() + std::min<size_t>(senses.size(), maxSenses));
    if (request.synset) {
      // The part of speech must match too, since WordNet offsets are only unique within one part
      // of speech.
      auto wanted = [&](const Sense& s) { return s.offset == request.synset && s.pos == request.pos; };
      if (std::none_of(kept.begin(), kept.end(), wanted)) {
        auto it = std::find_if(senses.begin(), senses.end(), wanted);
        // The wanted sense is added, not swapped in, so a word can have maxSenses + 1 senses: with
        // a limit of 3 and the wanted sense fifth, four are kept.
        if (it != senses.end()) kept.push_back(*it);
      }
    }
    // Group by part of speech in the order each first appears.
    std::vector<char> posOrder;
    for (const Sense& s : kept)
      if (std::find(posOrder.begin(), posOrder.end(), s.pos) == posOrder.end()) posOrder.push_back(s.pos);
    nlohmann::ordered_json groups = nlohmann::ordered_json::array();
    for (char pos : posOrder) {
      nlohmann::ordered_json list = nlohmann::ordered_json::array();
      for (const Sense& s : kept)
        if (s.pos == pos)
          if (const Synset* syn = wordnet.Get(pos, s.offset); syn && !syn->gloss.empty())
            list.push_back(syn->gloss);
      // Senses without a gloss are passed over, which can leave a group empty. A word whose groups
      // are all empty is dropped below and not counted in `written`.
      if (list.empty()) continue;
      nlohmann::ordered_json g;
      g["PartOfSpeech"] = kLabels.at(pos);
      g["MeaningList"] = std::move(list);
      groups.push_back(std::move(g));
    }
    if (groups.empty()) continue;
    nlohmann::ordered_json entry;
    entry["Word"] = request.lemma;
    entry["PartOfSpeechMeanings"] = std::move(groups);
    items.push_back(std::move(entry));
    ++written;
  }
  nlohmann::ordered_json root;
  root["meaningItems"] = std::move(items);
  return root.dump();
}

namespace {

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
}

// The length field counts the data alone, while the CRC covers the type and the data but not the
// length.
void Chunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data) {
  PutU32(png, static_cast<uint32_t>(data.size()));
  size_t start = png.size();
  png.insert(png.end(), type, type + 4);
  png.insert(png.end(), data.begin(), data.end());
  uLong crc = crc32(0, png.data() + start, static_cast<uInt>(png.size() - start));
  PutU32(png, static_cast<uint32_t>(crc));
}

double Channel(uint32_t rgb, int shift) { return static_cast<double>((rgb >> shift) & 0xFF); }

}  // namespace

std::vector<uint8_t> BackgroundPng(const Family& family, int width, int height) {
  // Shapes placed from the family's name, so every family has its own picture.
  uint64_t seed = 1469598103934665603ull;
  // XOR before multiply makes the order of the letters count, so ids with the same letters in
  // another order get different seeds.
  for (char c : family.id) seed = (seed ^ static_cast<uint8_t>(c)) * 1099511628211ull;
  DetRandom random(seed);
  struct Blob {
    double x, y, r, strength;
  };
  std::vector<Blob> blobs;
  // Values in braces are evaluated left to right, so the draws have a fixed order. Adding or
  // moving one changes the picture of every family.
  for (int i = 0; i < 7; ++i)
    blobs.push_back({random.Unit() * width, random.Unit() * height, (0.08 + 0.18 * random.Unit()) * width,
                     0.10 + 0.12 * random.Unit()});
  const double phase = random.Unit() * 6.283, freq = 1.5 + random.Unit() * 2.0;

  std::vector<uint8_t> raw;
  raw.reserve(static_cast<size_t>(height) * (width * 3 + 1));
  // PNG treats the row above the first as all zeros, hence the zeroed prev.
  std::vector<uint8_t> prev(width * 3, 0), row(width * 3);
  for (int y = 0; y < height; ++y) {
    // Runs from 0 in the top row to 1 in the bottom row, so height must be greater than 1.
    const double t = static_cast<double>(y) / (height - 1);
    for (int x = 0; x < width; ++x) {
      double mix = 0;  // how much of the accent colour shows here
      switch (family.pattern) {
        case 1: {  // rolling hills along the bottom
          // The hill's edge in pixels: for a height of 1920 it swings between about 1402 and 1594.
          // Dividing by 6 below fades the edge in over six rows.
          double hill = height * (0.78 - 0.05 * std::sin(freq * x / width * 3.14 + phase));
          double hill2 = height * (0.88 - 0.04 * std::sin(freq * 1.7 * x / width * 3.14 + phase * 2));
          mix = std::clamp((y - hill) / 6.0, 0.0, 1.0) * 0.25 + std::clamp((y - hill2) / 6.0, 0.0, 1.0) * 0.2;
          break;
        }
        case 2: {  // soft horizontal waves
          // Multiplying by 3 before clamping gives flat bands with soft edges: full strength where
          // the sine exceeds a third, nothing where it is negative.
          double wave = std::sin(y / 240.0 * 3.14 + 0.6 * std::sin(freq * x / width * 6.28 + phase));
          mix = 0.12 * std::clamp(wave * 3.0, 0.0, 1.0);
          break;
        }
        case 3: {  // broad diagonal bands
          double band = std::sin((x + y * 0.6) / 260.0 * 3.14 + phase);
          mix = 0.10 * std::clamp(band * 3.0, 0.0, 1.0);
          break;
        }
        default:
          break;
      }
      for (const Blob& b : blobs) {
        double d = std::hypot(x - b.x, y - b.y) / b.r;
        // Falls smoothly to zero at the rim, so no outline shows. At half the radius, 0.75 * 0.75
        // = 0.5625 of the strength remains.
        if (d < 1.0) mix += b.strength * (1.0 - d * d) * (1.0 - d * d);
      }
      // Overlapping shapes add up; the cap leaves at least 40% of the gradient visible.
      mix = std::min(mix, 0.6);
      for (int c = 0; c < 3; ++c) {
        int shift = 16 - 8 * c;
        double base = Channel(family.top, shift) * (1 - t) + Channel(family.bottom, shift) * t;
        double v = base * (1 - mix) + Channel(family.accent, shift) * mix;
        row[x * 3 + c] = static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 255.0)));
      }
    }
    // The "up" filter: a gradient row differs little from the one above.
    raw.push_back(2);
    // The difference wraps modulo 256, as PNG readers expect: 10 below 12 is stored as 254. It is
    // taken from the unfiltered row above, so prev keeps the real colours.
    for (int i = 0; i < width * 3; ++i) raw.push_back(static_cast<uint8_t>(row[i] - prev[i]));
    prev = row;
  }
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::vector<uint8_t> packed(size);
  if (compress2(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK)
    throw std::runtime_error("png: compression failed");
  // compress2 has replaced the worst-case bound in size with the real length; the unused tail must
  // not enter the IDAT chunk.
  packed.resize(size);

  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  PutU32(header, static_cast<uint32_t>(width));
  PutU32(header, static_cast<uint32_t>(height));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB, no interlace
  Chunk(png, "IHDR", header);
  Chunk(png, "IDAT", packed);
  Chunk(png, "IEND", {});
  return png;
}

}  // namespace tavlo::contentgen
