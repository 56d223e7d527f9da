// The fonts of every language: Noto faces found through fontconfig, and a line split into runs by face.
#include "platform/sdl/Fonts.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstring>

#include "platform/core/Log.h"
#include "platform/core/Utf8.h"

namespace tavlo {
namespace {

constexpr const char* kFamilies[kFontFaceCount] = {"Noto Sans", "Noto Sans Thai", "Noto Sans CJK JP"};
// Script tags make HarfBuzz pick the right shaping rules; Thai needs its own for marks and vowels.
constexpr const char* kScripts[kFontFaceCount] = {nullptr, "Thai", nullptr};
constexpr size_t kMaxOpenFonts = 64;

std::string ToLower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Asks fontconfig for `family`; only an exact family match counts, since fontconfig otherwise
// returns its best substitute (often a face without the script we need).
FaceFile FindFace(const char* family, bool bold) {
  FaceFile f;
  f.family = family;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  if (match) {
    FcChar8* file = nullptr;
    FcChar8* matchedFamily = nullptr;
    int index = 0;
    bool sameFamily = false;
    for (int n = 0; FcPatternGetString(match, FC_FAMILY, n, &matchedFamily) == FcResultMatch; ++n)
      if (ToLower(reinterpret_cast<const char*>(matchedFamily)) == ToLower(family)) sameFamily = true;
    if (sameFamily && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
      FcPatternGetInteger(match, FC_INDEX, 0, &index);
      f.path = reinterpret_cast<const char*>(file);
      f.index = index;
      f.found = true;
    }
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return f;
}

bool IsLetter(char32_t cp) {
  if (cp < 0x80) return (cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z');
  if (cp >= 0xA0 && cp <= 0xBF) return false;      // Latin-1 punctuation and signs
  if (cp == 0xD7 || cp == 0xF7) return false;      // × ÷
  if (cp >= 0x300 && cp <= 0x36F) return false;    // combining diacritics
  if (cp >= 0x2000 && cp <= 0x206F) return false;  // general punctuation
  if (cp == 0x0E31 || (cp >= 0x0E34 && cp <= 0x0E3A) || (cp >= 0x0E47 && cp <= 0x0E4E))
    return false;  // Thai marks
  return true;
}

bool IsControl(char32_t cp) { return cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0); }

}  // namespace

FontLibrary& FontLibrary::Get() {
  static FontLibrary library;
  return library;
}

void FontLibrary::Load() {
  if (loaded_) return;
  loaded_ = true;
  if (!TTF_WasInit() && TTF_Init() != 0) {
    Debug::LogError(std::string("[Fonts] SDL_ttf could not start: ") + TTF_GetError());
    return;
  }
  if (!FcInit()) Debug::LogError("[Fonts] fontconfig could not start");
  for (int face = 0; face < kFontFaceCount; ++face) {
    for (int bold = 0; bold < 2; ++bold) {
      files_[face][bold] = FindFace(kFamilies[face], bold == 1);
      // A missing bold weight falls back to the regular one drawn with SDL_ttf's synthetic bold.
      if (bold && !files_[face][1].found && files_[face][0].found) files_[face][1] = files_[face][0];
    }
    if (!files_[face][0].found)
      Debug::LogWarning(std::string("[Fonts] no font '") + kFamilies[face] +
                        "' found through fontconfig; its text shows as boxes (install the Noto fonts)");
  }
}

bool FontLibrary::usable() {
  Load();
  bool ok = files_[0][0].found && TTF_WasInit();
  if (!ok && !warnedUnusable_) {
    warnedUnusable_ = true;
    Debug::LogError("[Fonts] no Latin font: texts are not drawn");
  }
  return ok;
}

const FaceFile& FontLibrary::file(FontFace face, bool bold) {
  Load();
  return files_[static_cast<int>(face)][bold ? 1 : 0];
}

_TTF_Font* FontLibrary::Font(FontFace face, bool bold, bool italic, int pixelSize) {
  Load();
  pixelSize = std::clamp(pixelSize, 1, 512);
  int f = static_cast<int>(face);
  auto key = std::make_tuple(f, bold, italic, pixelSize);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  const FaceFile& file = files_[f][bold ? 1 : 0];
  if (!file.found || !TTF_WasInit()) return nullptr;
  TTF_Font* font = TTF_OpenFontIndex(file.path.c_str(), pixelSize, file.index);
  if (!font) {
    Debug::LogError("[Fonts] cannot open " + file.path + ": " + TTF_GetError());
    return nullptr;
  }
  if (kScripts[f]) TTF_SetFontScriptName(font, kScripts[f]);
  TTF_SetFontDirection(font, TTF_DIRECTION_LTR);
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  // Same file for both weights means there is no real bold face; italics are always slanted by SDL_ttf.
  int style = italic ? TTF_STYLE_ITALIC : TTF_STYLE_NORMAL;
  if (bold && files_[f][1].path == files_[f][0].path && files_[f][1].index == files_[f][0].index)
    style |= TTF_STYLE_BOLD;
  TTF_SetFontStyle(font, style);
  // Sizes come and go with best-fit text and scale tweens; keep the set bounded, oldest out first.
  if (openOrder_.size() >= kMaxOpenFonts) {
    auto oldest = openOrder_.front();
    openOrder_.erase(openOrder_.begin());
    TTF_CloseFont(fonts_[oldest]);
    fonts_.erase(oldest);
  }
  fonts_[key] = font;
  openOrder_.push_back(key);
  return font;
}

_TTF_Font* FontLibrary::Probe(FontFace face) { return Font(face, false, false, 16); }

bool FontLibrary::HasGlyph(FontFace face, char32_t cp) {
  TTF_Font* font = Probe(face);
  return font && TTF_GlyphIsProvided32(font, static_cast<Uint32>(cp)) != 0;
}

std::vector<FaceRun> FontLibrary::SplitRuns(std::string_view utf8) {
  struct Cp {
    char32_t cp;
    size_t begin;
    int face;  // -1: not decided yet
  };
  std::vector<Cp> cps;
  for (size_t pos = 0; pos < utf8.size();) {
    size_t begin = pos;
    char32_t cp = utf8::Next(utf8, pos);
    cps.push_back({cp, begin, -1});
  }
  auto firstWith = [&](char32_t cp) {
    for (int f = 0; f < kFontFaceCount; ++f)
      if (HasGlyph(static_cast<FontFace>(f), cp)) return f;
    return -1;
  };
  for (Cp& c : cps)
    if (IsLetter(c.cp) && !IsControl(c.cp)) c.face = firstWith(c.cp);
  // Neutral characters join the run before them, or else the letter after them, when that face has
  // them; only then the first face that has them at all.
  for (size_t i = 0; i < cps.size(); ++i) {
    Cp& c = cps[i];
    if (c.face >= 0 || IsLetter(c.cp)) continue;
    if (i > 0 && cps[i - 1].face >= 0 &&
        (IsControl(c.cp) || HasGlyph(static_cast<FontFace>(cps[i - 1].face), c.cp))) {
      c.face = cps[i - 1].face;
      continue;
    }
    for (size_t j = i + 1; j < cps.size(); ++j) {
      if (!IsLetter(cps[j].cp)) continue;
      if (cps[j].face >= 0 && (IsControl(c.cp) || HasGlyph(static_cast<FontFace>(cps[j].face), c.cp)))
        c.face = cps[j].face;
      break;
    }
    if (c.face < 0) c.face = IsControl(c.cp) ? 0 : firstWith(c.cp);
  }
  std::vector<FaceRun> runs;
  for (const Cp& c : cps) {
    // Nothing has the glyph: it stays with its neighbours (and shows as a box there).
    int face = c.face >= 0 ? c.face : (runs.empty() ? 0 : static_cast<int>(runs.back().face));
    if (!runs.empty() && static_cast<int>(runs.back().face) == face) {
      runs.back().end = c.begin + 1;
    } else {
      runs.push_back({static_cast<FontFace>(face), c.begin, c.begin + 1});
    }
  }
  // Ends above point one byte into the last code point; extend each run up to the next one's start.
  for (size_t i = 0; i < runs.size(); ++i)
    runs[i].end = i + 1 < runs.size() ? runs[i + 1].begin : utf8.size();
  return runs;
}

std::vector<char32_t> FontLibrary::MissingGlyphs(std::string_view utf8) {
  std::vector<char32_t> missing;
  for (const FaceRun& run : SplitRuns(utf8)) {
    std::string_view part = utf8.substr(run.begin, run.end - run.begin);
    for (size_t pos = 0; pos < part.size();) {
      char32_t cp = utf8::Next(part, pos);
      if (IsControl(cp)) continue;
      if (!HasGlyph(run.face, cp)) missing.push_back(cp);
    }
  }
  return missing;
}

void FontLibrary::CloseFonts() {
  if (TTF_WasInit())
    for (auto& [key, font] : fonts_) TTF_CloseFont(font);
  fonts_.clear();
  openOrder_.clear();
}

}  // namespace tavlo
