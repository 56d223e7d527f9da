// Sprite names of the board's artwork: block faces, block shadow, coin badge and answer-panel slots.
#pragma once

#include <string>
#include <vector>

namespace tavlo {

// The art is drawn in code by the art kit at whatever size an element has, so every name here is a
// look, not a size: the 130-unit reference block and its insets and shadow pad (4 and 6.6 units,
// scaled by letterSize / 130) come from the block's own layout.
struct BoardArt {
  // The plain block: a warm white tile.
  static std::string PlainFace();
  // The tile that takes a state colour: pure white, so the image colour tints it exactly.
  static std::string ColouredFace();
  // The soft shade under a block; its image colour is white (transparent white while a found word
  // bounces), the darkness is in the art. The shadow's rectangle reaches 6.6 units past the block on
  // each side, but the shade stays inside the block's own cell, so blocks side by side share no seam.
  static std::string BlockShadow();
  static std::string Coin();
  // Answer-panel slot plate of a found word, by word colour index (the begin colour of that gradient);
  // an index outside the palette gets the first colour.
  static std::string SlotPlate(int colorIndex);
  // All 17 plates, as the slot's list of found sprites.
  static std::vector<std::string> SlotPlates();
  // The plate of a slot whose word is not found (hidden in the default look; kept for completeness).
  static std::string SlotOrigin();
  // One empty letter square of a slot (a raised tile without its own shadow), and its shadow: a soft
  // shade under the square's lower edge, drawn by the shape "dropShadow" of uikit/GameArt.
  static std::string SlotLetterSquare();
  static std::string SlotLetterShadow();

  // The found word's merged shape (the pieces' images are tinted with the word colour like the face).
  // Bridge(0) the strip between left and right neighbours, Bridge(1) between upper and lower ones.
  static std::string Bridge(int sucType);
  // The bridge corrected at one corner: 0 and 1 a vertical bridge open on the left or right end, 2 and 3
  // a horizontal one open at the top or bottom, 4 open at both ends (corrected twice).
  static std::string BridgeVariant(int k);
  // [0] and [1]: the shade a horizontal bridge casts into the gap below it.
  static std::string BridgeShadow(int k);
  static std::string BridgeHighlight();
  static std::string Filler();
  // Corner type 1 upper left .. 4 lower right; the highlight of the upper and the shadow of the lower.
  static std::string Corner(int type);
  static std::string CornerHighlight(int type);
  static std::string CornerShadow(int type);
};

}  // namespace tavlo
