// The board's word colours: the 17 gradients and the counter that gives each found word its colour.
#include <cstdint>

#include "board/TavloLetterLayout.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace tavlo {

namespace {
// Turns a word's colour index into a begin and end colour, and advances the counter from which
// newly found words take their index. Lookups go through GradientAt, which fills the shared static
// list from the default table when needed and handles indexes outside it. InitLetterColor rebuilds
// that same list from the board's own colour group, so the references handed out must not be kept
// across it.
constexpr Color Rgb(uint32_t rgb) {
  return Color::FromBytes(static_cast<int>((rgb >> 16) & 0xff), static_cast<int>((rgb >> 8) & 0xff),
                          static_cast<int>(rgb & 0xff));
}

const GradientColor& RandomGradient() {
  return TavloLetterLayout::letterColorList[static_cast<size_t>(
      Random::Range(0, TavloLetterLayout::kColorCount))];
}

// The getters work before any board exists (tests, the panel's plates): the list comes from the table.
void EnsureList() {
  // A list of any length other than kColorCount is replaced by the default table, so the indexing
  // that follows stays within bounds.
  if (static_cast<int>(TavloLetterLayout::letterColorList.size()) == TavloLetterLayout::kColorCount) return;
  TavloLetterLayout::letterColorList.clear();
  for (const auto& [begin, end] : TavloLetterLayout::DefaultLetterColorGroup())
    TavloLetterLayout::letterColorList.emplace_back(begin, end);
}

const GradientColor& GradientAt(int i) {
  EnsureList();
  if (i < 0) {
    Debug::LogWarning("[TavloLetterLayout] word colour index " + std::to_string(i) +
                      " is negative; colour 0 is used");
    return TavloLetterLayout::letterColorList[0];
  }
  // An index past the table gets a random gradient, so two calls with the same large index can
  // differ.
  if (i >= TavloLetterLayout::kColorCount) return RandomGradient();
  return TavloLetterLayout::letterColorList[static_cast<size_t>(i)];
}
}  // namespace

const std::array<std::pair<Color, Color>, TavloLetterLayout::kColorCount>&
TavloLetterLayout::DefaultLetterColorGroup() {
  static const std::array<std::pair<Color, Color>, kColorCount> kGroup = {{
      {Rgb(0x0096ff), Rgb(0x0039a4)},
      {Rgb(0x894fe2), Rgb(0x3515b2)},
      {Rgb(0xf6137d), Rgb(0x8d0015)},
      {Rgb(0x55d000), Rgb(0x3f8300)},
      {Rgb(0xfb4301), Rgb(0x944700)},
      {Rgb(0x00b9ac), Rgb(0x005c46)},
      {Rgb(0xc646d8), Rgb(0x6d11ae)},
      {Rgb(0x2c6fff), Rgb(0x091cc6)},
      {Rgb(0xd70000), Rgb(0x7e0000)},
      {Rgb(0x00a2ea), Rgb(0x00736e)},
      {Rgb(0x1e9f1a), Rgb(0x196100)},
      {Rgb(0x6544ff), Rgb(0x481db9)},
      {Rgb(0xe35200), Rgb(0x850d00)},
      {Rgb(0x009f54), Rgb(0x025206)},
      {Rgb(0xd05700), Rgb(0x832d00)},
      {Rgb(0x4390ad), Rgb(0x151f48)},
      {Rgb(0x008b4b), Rgb(0x003a20)},
  }};
  return kGroup;
}

void TavloLetterLayout::InitLetterColor() {
  letterColorList.clear();
  for (const auto& [begin, end] : letterColorGroup) letterColorList.emplace_back(begin, end);
}

void TavloLetterLayout::AddColorIndex() {
  colorIndex += 1;
  // After 16 the counter goes back to 1, not 0: 15 gives 16, and 16 gives 17, which becomes 1.
  if (colorIndex > 16) colorIndex = 1;
}

const GradientColor& TavloLetterLayout::GetGradientColorByIndex(int i) { return GradientAt(i); }

Color TavloLetterLayout::GetLetterCorlorByIndex(int i) { return GradientAt(i).BeginColor; }

Color TavloLetterLayout::GetCurrentColor() { return GradientAt(colorIndex).BeginColor; }

Color TavloLetterLayout::GetWordLoadCorlor(int w) const {
  auto it = wordColorDic.find(w);
  if (it == wordColorDic.end()) {
    // RandomGradient indexes the list without filling it, so the list has to exist first.
    EnsureList();
    return RandomGradient().BeginColor;
  }
  int index = it->second;
  // A stored index above 16 becomes colour 0 here, because GradientAt would pick a random colour
  // for it and the word could change colour between calls.
  if (index > 16) index = 0;
  return GradientAt(index).BeginColor;
}

}  // namespace tavlo
