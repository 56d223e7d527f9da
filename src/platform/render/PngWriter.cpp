// A tiny PNG writer for tools and tests that run without SDL: stored (uncompressed) deflate blocks.
#include <algorithm>
#include <array>
#include <cstdio>

#include "platform/core/Log.h"
#include "platform/render/ArtKit.h"

namespace tavlo {
namespace {

// Table-driven CRC-32: each table entry holds the effect of eight shift steps on one byte value,
// so the loop does one lookup per byte. The value is inverted on entry and on exit, so passing an
// earlier result as `crc` continues that checksum over more data.
uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0) {
  static const auto table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  crc = ~crc;
  for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

// Most significant byte first, the order PNG wants: 258 becomes 0, 0, 1, 2.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
}

void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& body) {
  Put32(out, static_cast<uint32_t>(body.size()));
  // Marks the type's position: the checksum covers type and body but not the length, and the
  // length counts the body alone.
  size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), body.begin(), body.end());
  Put32(out, Crc32(out.data() + start, out.size() - start));
}

}  // namespace

std::vector<uint8_t> EncodePng(const Pixmap& pm) {
  if (pm.width <= 0 || pm.height <= 0 ||
      pm.rgba.size() != static_cast<size_t>(pm.width) * static_cast<size_t>(pm.height) * 4) {
    Debug::LogError("[EncodePng] pixel buffer does not match its size");
    return {};
  }
  std::vector<uint8_t> raw;
  size_t row = static_cast<size_t>(pm.width) * 4;
  raw.reserve((row + 1) * pm.height);
  for (int y = 0; y < pm.height; ++y) {
    raw.push_back(0);  // filter: none
    raw.insert(raw.end(), pm.rgba.begin() + y * row, pm.rgba.begin() + (y + 1) * row);
  }
  std::vector<uint8_t> z{0x78, 0x01};
  // Adler-32 over the rows with their filter bytes. The modulo at each step keeps both sums below
  // 65521, so they fit the two 16-bit halves. One opaque red pixel gives the bytes 0, 255, 0, 0,
  // 255 and ends at a = 511, b = 1280.
  uint32_t a = 1, b = 0;
  for (uint8_t v : raw) {
    a = (a + v) % 65521;
    b = (b + a) % 65521;
  }
  for (size_t pos = 0; pos < raw.size() || pos == 0;) {
    // A stored block has a 16-bit length, so 65535 bytes is its limit. An image of 100 by 200 has
    // 401 * 200 = 80200 raw bytes and takes two blocks, 65535 and 14665.
    size_t n = std::min<size_t>(65535, raw.size() - pos);
    bool last = pos + n == raw.size();
    z.push_back(last ? 1 : 0);
    // Length, then its complement, low byte first, unlike the checksum after the blocks.
    z.push_back(static_cast<uint8_t>(n));
    z.push_back(static_cast<uint8_t>(n >> 8));
    z.push_back(static_cast<uint8_t>(~n));
    z.push_back(static_cast<uint8_t>(~n >> 8));
    z.insert(z.end(), raw.begin() + pos, raw.begin() + pos + n);
    pos += n;
    if (last) break;
  }
  Put32(z, (b << 16) | a);

  std::vector<uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> ihdr;
  Put32(ihdr, static_cast<uint32_t>(pm.width));
  Put32(ihdr, static_cast<uint32_t>(pm.height));
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, no interlace
  Chunk(out, "IHDR", ihdr);
  Chunk(out, "IDAT", z);
  Chunk(out, "IEND", {});
  return out;
}

bool WritePng(const std::string& path, const Pixmap& pm) {
  std::vector<uint8_t> bytes = EncodePng(pm);
  if (bytes.empty()) return false;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    Debug::LogError("[WritePng] cannot write " + path);
    return false;
  }
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // Closing flushes buffered bytes and can fail too. fclose stands first so that a short write
  // doesn't skip it.
  ok = std::fclose(f) == 0 && ok;
  if (!ok) Debug::LogError("[WritePng] failed writing " + path);
  return ok;
}

}  // namespace tavlo
