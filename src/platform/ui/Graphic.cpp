// Image sprite lookup and the rich-text tag parser behind Text runs.
#include "platform/ui/Graphic.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <utility>

namespace tavlo {

void Image::SetSprite(const std::string& name) {
  spriteName = name;
  sprite = name.empty() ? nullptr : Resources::LoadSprite(name);
}

std::vector<TextRun> Text::Runs() const {
  float size = static_cast<float>(fontSize);
  // Plain text yields one run even when the string is empty, whereas the parser returns no runs
  // for an empty string.
  if (!richText) return {TextRun{text, size, color, bold(), italic()}};
  return ParseRichText(text, size, color, bold(), italic());
}

namespace {

// Returns -1 for a character that is not a hex digit, which ParseColor uses to reject the whole
// value.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

struct Tag {
  enum Kind { Size, Colour, Bold, Italic } kind;
  bool closing = false;
  float size = 0;
  Color color;
  size_t length = 0;  // characters of the tag including the angle brackets
};

// Reads a tag at source[0] == '<'; false when it is not one we understand (then it is literal text).
bool ReadTag(std::string_view source, Tag& tag) {
  // The tag ends at the first closing bracket, so a value cannot contain one, even inside quotes.
  size_t close = source.find('>');
  if (close == std::string_view::npos) return false;
  std::string_view body = source.substr(1, close - 1);
  tag.length = close + 1;
  tag.closing = !body.empty() && body[0] == '/';
  if (tag.closing) body.remove_prefix(1);
  std::string_view name = body, value;
  if (size_t eq = body.find('='); eq != std::string_view::npos) {
    name = body.substr(0, eq);
    value = body.substr(eq + 1);
    // Quotes are dropped only as a matching pair; the length check keeps a lone quote character
    // from counting as both ends.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
      value = value.substr(1, value.size() - 2);
  }
  if (tag.closing && !value.empty()) return false;
  if (name == "b" && value.empty())
    tag.kind = Tag::Bold;
  else if (name == "i" && value.empty())
    tag.kind = Tag::Italic;
  else if (name == "size") {
    tag.kind = Tag::Size;
    if (tag.closing) return true;
    const char* end = value.data() + value.size();
    // The number may be followed by nothing or by "px": "24px" parses 24 and leaves "px", while
    // "24em" is refused and stays literal text.
    auto [ptr, ec] = std::from_chars(value.data(), end, tag.size);
    if (ec != std::errc() || tag.size <= 0) return false;
    std::string_view rest(ptr, static_cast<size_t>(end - ptr));
    if (!rest.empty() && rest != "px") return false;
  } else if (name == "color") {
    tag.kind = Tag::Colour;
    if (tag.closing) return true;
    if (!Text::ParseColor(value, tag.color)) return false;
  } else {
    return false;
  }
  return true;
}

// A stack entry: the style in force before a tag opened, with `kind` naming the tag that will
// restore it.
struct Style {
  Tag::Kind kind;
  float size;
  Color color;
  bool bold, italic;
};

}  // namespace

// Returns false without touching `out` when the value is not understood. Names are matched
// exactly, so "Red" is refused.
bool Text::ParseColor(std::string_view v, Color& out) {
  if (!v.empty() && v[0] == '#') {
    v.remove_prefix(1);
    // All digits are checked up front, so the conversions below never see a -1.
    for (char c : v)
      if (HexDigit(c) < 0) return false;
    auto byte = [&](size_t i) { return HexDigit(v[i]) * 16 + HexDigit(v[i + 1]); };
    if (v.size() == 3) {
      // Multiplying by 17 doubles the digit, as the short form means: 8 becomes 136, the same as
      // 88 in hex.
      out = Color::FromBytes(HexDigit(v[0]) * 17, HexDigit(v[1]) * 17, HexDigit(v[2]) * 17);
      return true;
    }
    if (v.size() == 6 || v.size() == 8) {
      out = Color::FromBytes(byte(0), byte(2), byte(4), v.size() == 8 ? byte(6) : 255);
      return true;
    }
    return false;
  }
  static const std::pair<std::string_view, Color> kNames[] = {
      {"black", Color::black()},
      {"white", Color::white()},
      {"red", {1, 0, 0}},
      {"green", Color::FromBytes(0, 128, 0)},
      {"lime", {0, 1, 0}},
      {"blue", {0, 0, 1}},
      {"yellow", {1, 1, 0}},
      {"cyan", {0, 1, 1}},
      {"magenta", {1, 0, 1}},
      {"grey", Color::FromBytes(128, 128, 128)},
      {"gray", Color::FromBytes(128, 128, 128)},
      {"orange", Color::FromBytes(255, 165, 0)},
      {"purple", Color::FromBytes(128, 0, 128)},
      {"brown", Color::FromBytes(165, 42, 42)},
  };
  for (const auto& [name, colour] : kNames)
    if (name == v) {
      out = colour;
      return true;
    }
  return false;
}

// Walks the source once, gathering characters in `pending` under the style in `current`. An
// opening tag pushes the style it replaces and a matching close pops it, so nested tags unwind in
// reverse order. A tag left open applies to the end of the text.
std::vector<TextRun> Text::ParseRichText(std::string_view source, float baseSize, Color baseColor,
                                         bool baseBold, bool baseItalic) {
  std::vector<TextRun> runs;
  std::vector<Style> stack;
  // The kind here is only a filler; kinds are read from stack entries, which set their own.
  Style current{Tag::Size, baseSize, baseColor, baseBold, baseItalic};
  std::string pending;
  // Must run before `current` changes, since it stamps the gathered text with that style. Merging
  // with the last run means "a<b></b>c" comes out as the single run "ac".
  auto flush = [&] {
    if (pending.empty()) return;
    TextRun run{std::move(pending), current.size, current.color, current.bold, current.italic};
    // A moved-from string has unspecified contents, so it is emptied explicitly before more text
    // is added.
    pending.clear();
    if (!runs.empty() && runs.back().fontSize == run.fontSize && runs.back().color == run.color &&
        runs.back().bold == run.bold && runs.back().italic == run.italic)
      runs.back().text += run.text;
    else
      runs.push_back(std::move(run));
  };
  size_t i = 0;
  while (i < source.size()) {
    Tag tag{};
    if (source[i] != '<' || !ReadTag(source.substr(i), tag)) {
      // Only the bracket itself is taken as text, so a real tag right behind it is still found:
      // "<<b>x" shows "<" and then a bold x.
      pending += source[i++];
      continue;
    }
    if (tag.closing) {
      // Only the innermost open tag of the same kind closes; anything else is shown as typed.
      if (stack.empty() || stack.back().kind != tag.kind) {
        // In "<size=20><b>x</size>" the close meets an open bold tag, so it is printed and both
        // styles stay in force.
        pending += source.substr(i, tag.length);
        i += tag.length;
        continue;
      }
      flush();
      current = stack.back();
      stack.pop_back();
    } else {
      flush();
      Style saved = current;
      saved.kind = tag.kind;
      stack.push_back(saved);
      if (tag.kind == Tag::Size) current.size = tag.size;
      if (tag.kind == Tag::Colour) current.color = tag.color;
      if (tag.kind == Tag::Bold) current.bold = true;
      if (tag.kind == Tag::Italic) current.italic = true;
    }
    i += tag.length;
  }
  flush();
  return runs;
}

std::string Text::StripRichText(std::string_view source) {
  std::string out;
  // The base size and colour do not matter, as only the text is kept; going through the parser
  // keeps unmatched tags visible here as in the drawn runs.
  for (const TextRun& run : ParseRichText(source, 1, Color::white())) out += run.text;
  return out;
}

std::string Text::FormatColor(Color c, bool withAlpha) {
  // Clamping first keeps each channel within two hex digits. A value of 0.5 gives 127.5, which
  // rounds to 128 and prints as 80.
  auto byte = [](float v) { return static_cast<int>(std::lround(Mathf::Clamp01(v) * 255.f)); };
  char buf[16];
  if (withAlpha)
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
  else
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b));
  return buf;
}

}  // namespace tavlo
