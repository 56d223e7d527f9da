// The board's art keys, with the answer-panel plates in the word colours.
#include "board/BoardArt.h"

#include "board/TavloLetterLayout.h"
#include "platform/core/Math.h"
#include "platform/ui/Graphic.h"

namespace tavlo {

std::string BoardArt::PlainFace() { return "art:block?color=#FFF8EC&shadow=0"; }
std::string BoardArt::ColouredFace() { return "art:block?color=#FFFFFF&shadow=0&gloss=0"; }
std::string BoardArt::BlockShadow() {
  return "art:dropShadow?color=#1A283A55&inset=0.046&drop=0.025&radius=0.2";
}
std::string BoardArt::Coin() { return "art:coin"; }

std::string BoardArt::SlotPlate(int colorIndex) {
  const auto& group = TavloLetterLayout::DefaultLetterColorGroup();
  if (colorIndex < 0 || colorIndex >= static_cast<int>(group.size())) colorIndex = 0;
  return "art:plate?color=" + Text::FormatColor(group[static_cast<size_t>(colorIndex)].first) + "&radius=0.3";
}

std::vector<std::string> BoardArt::SlotPlates() {
  std::vector<std::string> plates;
  for (int i = 0; i < TavloLetterLayout::kColorCount; ++i) plates.push_back(SlotPlate(i));
  return plates;
}

std::string BoardArt::SlotOrigin() { return "art:plate?color=#FFFFFF&radius=0.3"; }
std::string BoardArt::SlotLetterSquare() { return "art:block?color=#FBF7F0&radius=0.18&shadow=0"; }
// The shadow's rectangle is WordLetter::ratio times the square: the inset puts the square's face in
// its middle, and the shade stays inside the face's width so neighbours 3 apart never share a seam.
std::string BoardArt::SlotLetterShadow() {
  return "art:dropShadow?color=#1A283A47&inset=0.1&drop=0.07&radius=0.18";
}

std::string BoardArt::Bridge(int /*sucType*/) {
  // One image for both: the strip's shape follows its rectangle (tall or wide).
  return "art:wordBridge";
}
std::string BoardArt::BridgeVariant(int k) {
  static const char* const kOpen[] = {"start", "end", "start", "end", "both"};
  return std::string("art:wordBridge?open=") + kOpen[k < 0 || k > 4 ? 4 : k];
}
std::string BoardArt::BridgeShadow(int /*k*/) {
  // The block shadow's own shade (its key with '&' written as ';' inside the parameter).
  return "art:wordBridgeShadow?of=dropShadow?color=#1A283A55;inset=0.046;drop=0.025;radius=0.2";
}
std::string BoardArt::BridgeHighlight() { return "art:wordGloss"; }
std::string BoardArt::Filler() { return "art:wordFiller"; }
std::string BoardArt::Corner(int type) { return "art:wordCorner?type=" + std::to_string(type); }
std::string BoardArt::CornerHighlight(int /*type*/) { return "art:wordGloss"; }
std::string BoardArt::CornerShadow(int type) {
  return "art:wordCornerShadow?type=" + std::to_string(type) +
         "&of=dropShadow?color=#1A283A40;inset=0.1;drop=0.08;radius=0.3";
}

}  // namespace tavlo
