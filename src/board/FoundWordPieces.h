// The pieces that merge a found word's blocks into one shape: connectors, 2 × 2 fillers, corner pieces.
#pragma once

#include <array>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace tavlo {

class Image;
class RectTransform;
class SceneObject;

// Every size and offset below is for the 130-unit reference block; a piece scales them by
// letterSize / 130 when it is set up.

// The bridge towards a same-word neighbour on the left (type 3) or above (type 1).
class SucceedObj : public Cloneable<SucceedObj> {
 public:
  static constexpr Vector2 kHorizontalSize{32.1f, 122};
  static constexpr Vector2 kVerticalSize{122, 32.1f};
  static constexpr Vector2 kHeightLightSize{122, 122};
  static constexpr Vector2 kDownShadowSize{48.16f, 143.2f};
  static constexpr float kDefaultAnoOffset = 7;
  // How far the bridge's centre lies from the block's: half a cell.
  static constexpr float kCellHalf = 65;

  SucceedObj() = default;
  SucceedObj(const SucceedObj& other);

  Image* SucceedImage = nullptr;
  RectTransform* SucceedRect = nullptr;
  // [0] horizontal bridge, [1] vertical bridge.
  std::array<std::string, 2> SucceedImageSprite;
  // [0]..[3] the one-sided corner variants, [4] the bridge corrected from two corners.
  std::array<std::string, 5> SpecialImageSprite;
  Image* anotherSucImage = nullptr;
  RectTransform* anotherSucRect = nullptr;
  Image* DownShadowImage = nullptr;
  RectTransform* DownShadowRect = nullptr;
  std::array<std::string, 2> shadowSprite;
  Image* HeightLightImage = nullptr;
  RectTransform* HeightLightRect = nullptr;
  int ShadowType = -1;
  bool IsSpecial = false;
  int sucType = 0;
  float anoOffset = kDefaultAnoOffset;

  void Awake() override;
  void Revert();
  // type 3: neighbour to the left, type 1: neighbour above; other types hide the piece.
  void SetSucceedObjState(int type, Color colour, bool showFadeAnim);
  void SetShadowState(int type);
  // The corrections for a corner piece of the own block (type) or of a neighbour that lies at
  // `position` (1 above, 2 below, 3 left, 4 right) of the corner's block.
  void ResetShadow(int type);
  void ResetShadowByOther(int type, int position);
  void DisableHightLightByS2();
  void UpdateColor(Color colour);
  // The block's success bounce and shuffle move hand the shadow over (see TavloLetter).
  void HideShadow();
  void ShowShadow(float delay, float fadeSeconds, float patchHideAfter);

  bool PatchShown() const;
  static SceneObject* CreateTemplate(SceneObject* parent);

 private:
  void FindParts();
  // Shows the patch at (x, y), or hides it when it already sits off centre on that axis.
  void PatchAt(float x, float y);
  void UseVariant(int k);
  void Settle();
};

// The filler that closes a 2 × 2 square of one word.
class SucceedObj2 : public Cloneable<SucceedObj2> {
 public:
  static constexpr Vector2 kSize{47.1f, 47.1f};

  Image* SucceedImage = nullptr;
  RectTransform* SucceedRect = nullptr;

  void Awake() override;
  void Revert();
  // type 1..4: the square lies up-left, up-right, down-left, down-right of the block.
  void SetSucceedObjState2(int type, Color colour, bool showFadeAnim);
  void UpdateColor(Color colour);
  static SceneObject* CreateTemplate(SceneObject* parent);

 private:
  void FindParts();
};

// The piece that rounds the inner corner where a word bends around another block or an empty cell.
class Anchor : public Cloneable<Anchor> {
 public:
  static constexpr float kDefaultOffsetX = 14.13f;
  static constexpr float kDefaultOffsetY = 14.77f;

  Anchor() = default;
  Anchor(const Anchor& other);

  Image* anchorImage = nullptr;
  RectTransform* anchorRect = nullptr;
  // One image per corner type (1 upper left .. 4 lower right).
  std::array<std::string, 4> anchorImageSprite;
  Image* HeightLightImage = nullptr;
  RectTransform* HeightLightRect = nullptr;
  std::array<std::string, 2> HeightLightImageSprite;
  Image* ShadowImage = nullptr;
  std::array<std::string, 2> ShadowImageSprite;
  float defaultSize = 30.82f;
  Vector2 MydefaultSize{30.82f, 30.82f};
  Vector2 HeightLightdefaultSize{60.36f, 30.82f};
  Vector2 HeightLightdefaultSize2{50.1f, 30.82f};
  float offset_x = kDefaultOffsetX;
  float offset_y = kDefaultOffsetY;

  void Awake() override;
  void Revert();
  void SetAnchorState(int type, Color colour, float offset, bool showFadeAnim);
  void UpdateColor(Color colour);
  static SceneObject* CreateTemplate(SceneObject* parent);

 private:
  void FindParts();
};

}  // namespace tavlo
