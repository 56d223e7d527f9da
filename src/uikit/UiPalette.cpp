// Palette colours by name, for layout files.
#include "uikit/UiPalette.h"

#include <cctype>

#include "platform/ui/Graphic.h"

namespace tavlo::UiPalette {

namespace {

// The cast matters: std::isalnum has undefined behaviour for a negative char, which a byte of
// UTF-8 text can be.
bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

}  // namespace

bool Find(std::string_view name, Color& out) {
  for (const NamedColour& named : kNamed)
    if (named.name == name) {
      out = named.color;
      return true;
    }
  return false;
}

std::string Substitute(std::string_view text, std::string* unknown) {
  std::string result;
  for (size_t i = 0; i < text.size();) {
    if (text[i] != '@') {
      result += text[i++];
      continue;
    }
    // The name runs to the first character that is not a letter or digit, so "@ink,@row" holds two
    // names and the comma is copied as it stands.
    size_t end = i + 1;
    while (end < text.size() && IsNameChar(text[end])) ++end;
    const std::string_view name = text.substr(i + 1, end - i - 1);
    Color colour;
    if (Find(name, colour)) {
      result += Text::FormatColor(colour, /*withAlpha=*/true);
    } else {
      // Only the first unknown name is kept: once the caller's string holds something, later names
      // leave it alone.
      if (unknown && unknown->empty()) *unknown = std::string(name);
      result += text.substr(i, end - i);
    }
    i = end;
  }
  return result;
}

}  // namespace tavlo::UiPalette
