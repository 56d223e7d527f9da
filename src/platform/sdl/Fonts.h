// The fonts of every language: Noto faces found through fontconfig, and a line split into runs by face.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

struct _TTF_Font;

namespace tavlo {

// Faces in fallback order. Latin covers Latin and Cyrillic (every European language of the game).
enum class FontFace : int { Latin = 0, Thai = 1, Japanese = 2 };
inline constexpr int kFontFaceCount = 3;

// A stretch of a UTF-8 string drawn with one face: bytes [begin, end).
struct FaceRun {
  FontFace face;
  size_t begin;
  size_t end;
  bool operator==(const FaceRun&) const = default;
};

// Where a face was found. `found` is false when fontconfig had nothing under the family name (the
// face is then left out of the fallback chain, and its glyphs show as missing).
struct FaceFile {
  std::string family;  // what we asked for
  std::string path;
  int index = 0;  // face index inside a collection (.ttc)
  bool found = false;
};

// Opens SDL_ttf on first use and keeps it open for the process. Main thread only.
class FontLibrary {
 public:
  static FontLibrary& Get();

  // False (logged once) when the Latin face is missing: text is then not drawn at all.
  bool usable();
  const FaceFile& file(FontFace face, bool bold);

  // The face at `pixelSize` (clamped to 1..512), opened once and kept; null when the face is missing.
  _TTF_Font* Font(FontFace face, bool bold, bool italic, int pixelSize);
  bool HasGlyph(FontFace face, char32_t cp);

  // Splits a line by which face has each glyph. Letters take the first face that has them;
  // spaces, digits, punctuation and combining marks stay in the current run when its face has them,
  // so "ดี!" and "印象的!" are one run each and a Thai vowel sign never leaves its consonant.
  std::vector<FaceRun> SplitRuns(std::string_view utf8);
  // Code points of `utf8` that would draw as the missing-glyph box: for each run, every code point
  // its face does not provide (control characters aside).
  std::vector<char32_t> MissingGlyphs(std::string_view utf8);

  // Closes every opened size (the faces' files stay known). For tests and shutdown.
  void CloseFonts();

 private:
  FontLibrary() = default;
  // The library lives until exit; opened sizes are closed then so nothing is left behind.
  ~FontLibrary() { CloseFonts(); }
  void Load();
  _TTF_Font* Probe(FontFace face);

  bool loaded_ = false;
  bool warnedUnusable_ = false;
  FaceFile files_[kFontFaceCount][2];
  std::map<std::tuple<int, bool, bool, int>, _TTF_Font*> fonts_;
  std::vector<std::tuple<int, bool, bool, int>> openOrder_;
};

}  // namespace tavlo
