// The found word's connectors, fillers and corner pieces: set-up, corrections, colour and shadow steps.
#include "board/FoundWordPieces.h"

#include "board/BoardArt.h"
#include "board/TavloLetter.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Tween.h"
#include "platform/tween/UiShortcuts.h"
#include "platform/ui/Graphic.h"

namespace tavlo {

namespace {
// Builds, places and recolours the three kinds of piece drawn around a found word's blocks:
// bridges, fillers and corners. Each kind has a template whose child images are looked up by name,
// a Revert that returns a piece to its neutral state, and a state call that scales, places and
// paints it for a numbered direction. A bridge can afterwards be corrected by ResetShadow and
// ResetShadowByOther, which swap its sprite and show a patch beside it, until ShowShadow fades the
// shadow in and restores the plain sprite. Those corrections depend on state left by earlier
// calls, so Revert must come before a bridge is set up again.
constexpr float kFadeSeconds = 0.8f;

SceneObject* CentredPart(const char* name, SceneObject* parent, Vector2 size, const std::string& sprite) {
  SceneObject* o = SceneObject::Create(name, parent);
  RectTransform* rt = o->rectTransform();
  rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0.5f};
  rt->sizeDelta = size;
  rt->anchoredPosition = {0, 0};
  Image* image = o->AddComponent<Image>();
  // The parts are decoration, so they are kept from catching touches meant for what lies beneath.
  image->raycastTarget = false;
  image->SetSprite(sprite);
  return o;
}

// The piece object itself: a point at the block's centre that its parts are placed around.
SceneObject* PieceRoot(const char* name, SceneObject* parent) {
  SceneObject* o = SceneObject::Create(name, parent);
  RectTransform* rt = o->rectTransform();
  rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0.5f};
  rt->sizeDelta = {0, 0};
  return o;
}

// Accepts a null root and returns null for a missing child or a child without an Image, which is
// why the callers test each part before using it.
Image* ImageOf(SceneObject* root, const char* name) {
  SceneObject* o = root ? root->FindChild(name) : nullptr;
  return o ? o->GetComponent<Image>() : nullptr;
}

// Any running tween on the image is stopped first, or an old fade would go on changing the alpha
// set here. With the animation the fade ends at full opacity whatever colour.a was; without it the
// given alpha is kept.
void Paint(Image* image, Color colour, bool showFadeAnim) {
  if (!image) return;
  DOKill(image);
  if (!showFadeAnim) {
    image->color = colour;
    return;
  }
  image->color = Color(colour.r, colour.g, colour.b, 0);
  DOFade(image, 1.f, kFadeSeconds);
}

void Show(Image* image, bool shown) {
  if (image) image->gameObject->SetActive(shown);
}
}  // namespace

// ---- connector ----

SucceedObj::SucceedObj(const SucceedObj& other)
    : Cloneable(other),
      SucceedImageSprite(other.SucceedImageSprite),
      SpecialImageSprite(other.SpecialImageSprite),
      shadowSprite(other.shadowSprite) {}

// The copy constructor carries over the sprites but not the part pointers, so a clone has to find
// its own children here.
void SucceedObj::Awake() { FindParts(); }

void SucceedObj::FindParts() {
  SucceedImage = ImageOf(gameObject, "SucceedImage");
  anotherSucImage = ImageOf(gameObject, "anotherSucImage");
  DownShadowImage = ImageOf(gameObject, "DownShadowImage");
  HeightLightImage = ImageOf(gameObject, "HeightLightImage");
  SucceedRect = SucceedImage ? SucceedImage->rectTransform() : nullptr;
  anotherSucRect = anotherSucImage ? anotherSucImage->rectTransform() : nullptr;
  DownShadowRect = DownShadowImage ? DownShadowImage->rectTransform() : nullptr;
  HeightLightRect = HeightLightImage ? HeightLightImage->rectTransform() : nullptr;
}

// Returns the bridge to an unscaled, horizontal, uncorrected state. The tweens are stopped before
// anything is reset, so a fade or delayed hide from the previous use cannot act on the next one.
void SucceedObj::Revert() {
  if (!SucceedImage) FindParts();
  for (Image* image : {SucceedImage, anotherSucImage, DownShadowImage, HeightLightImage})
    if (image) DOKill(image);
  if (SucceedRect) {
    SucceedRect->sizeDelta = kHorizontalSize;
    SucceedRect->anchoredPosition = {0, 0};
    SucceedRect->localEulerAngles = {0, 0, 0};
  }
  if (SucceedImage) {
    SucceedImage->gameObject->SetActive(true);
    SucceedImage->SetSprite(SucceedImageSprite[0]);
  }
  // With -1 no branch of ResetShadow or ResetShadowByOther matches, so corrections do nothing
  // until SetShadowState has run.
  ShadowType = -1;
  Show(DownShadowImage, false);
  Show(HeightLightImage, false);
  if (DownShadowImage) {
    DownShadowImage->SetSprite(shadowSprite[1]);
    DownShadowImage->color = Color::white();
  }
  IsSpecial = false;
  sucType = 0;
  Show(anotherSucImage, false);
  // PatchAt reads a non-zero position as "already patched"; without this reset the first patch of
  // the next use would be hidden instead of shown.
  if (anotherSucRect) anotherSucRect->anchoredPosition = {0, 0};
  anoOffset = kDefaultAnoOffset;
}

// Type 3 lays a horizontal bridge half a cell to the left of the piece's centre, type 1 a vertical
// one half a cell above it. Any other type switches the whole object off, and Revert reactivates
// only the image, not this object.
void SucceedObj::SetSucceedObjState(int type, Color colour, bool showFadeAnim) {
  if (!SucceedImage) FindParts();
  const float s = TavloLetter::ArtScale();
  // Sizes and offset are computed from the unscaled constants each time, so repeated calls do not
  // multiply the scale.
  anoOffset = kDefaultAnoOffset * s;
  if (DownShadowRect) DownShadowRect->sizeDelta = kDownShadowSize * s;
  if (HeightLightRect) HeightLightRect->sizeDelta = kHeightLightSize * s;
  if (type == 3) {
    if (SucceedRect) {
      SucceedRect->sizeDelta = kHorizontalSize * s;
      SucceedRect->localEulerAngles = {0, 0, 0};
      SucceedRect->anchoredPosition = {-kCellHalf * s, 0};
    }
    if (SucceedImage) SucceedImage->SetSprite(SucceedImageSprite[0]);
    sucType = 0;
    if (anotherSucImage) anotherSucImage->SetSprite(SucceedImageSprite[0]);
  } else if (type == 1) {
    if (SucceedRect) {
      SucceedRect->sizeDelta = kVerticalSize * s;
      SucceedRect->anchoredPosition = {0, kCellHalf * s};
    }
    if (SucceedImage) SucceedImage->SetSprite(SucceedImageSprite[1]);
    sucType = 1;
    if (anotherSucImage) anotherSucImage->SetSprite(SucceedImageSprite[1]);
  } else {
    gameObject->SetActive(false);
    return;
  }
  // The patch is the bridge's own shape moved along its axis, so it takes the bridge's size.
  if (anotherSucRect && SucceedRect) anotherSucRect->sizeDelta = SucceedRect->sizeDelta;
  // Has to follow the placement above, because the shadow and highlight copy the bridge's
  // position.
  SetShadowState(type);
  Paint(SucceedImage, colour, showFadeAnim);
  // The patch is painted even while hidden, since PatchAt shows it without setting a colour.
  Paint(anotherSucImage, colour, showFadeAnim);
  if (showFadeAnim && DownShadowImage) {
    DOKill(DownShadowImage);
    // White with zero alpha keeps the shadow art's own tint while only its opacity rises.
    DownShadowImage->color = Color(1, 1, 1, 0);
    DOFade(DownShadowImage, 1.f, kFadeSeconds);
  }
}

void SucceedObj::SetShadowState(int type) {
  // The bridge's shadow and highlight share its place; only a horizontal bridge shows them.
  const Vector2 at = SucceedRect ? SucceedRect->anchoredPosition : Vector2{0, 0};
  if (DownShadowRect) DownShadowRect->anchoredPosition = at;
  if (HeightLightRect) HeightLightRect->anchoredPosition = at;
  ShadowType = type;
  Show(HeightLightImage, type == 3);
  Show(DownShadowImage, type == 3);
}

bool SucceedObj::PatchShown() const { return anotherSucImage && anotherSucImage->gameObject->activeSelf(); }

// Shows the patch beside the bridge, or hides it when one was already placed along that axis. With
// a horizontal bridge at x = -100 and an offset of 20, the first call with -20 puts the patch at
// -120; a second call with 20 finds x non-zero and hides it. The position is left as it is, so
// further calls on that axis keep it hidden.
void SucceedObj::PatchAt(float x, float y) {
  if (!anotherSucRect) return;
  const Vector2 now = anotherSucRect->anchoredPosition;
  if ((x != 0 && now.x != 0) || (y != 0 && now.y != 0)) {
    Show(anotherSucImage, false);
    return;
  }
  Show(anotherSucImage, true);
  anotherSucRect->anchoredPosition =
      SucceedRect ? SucceedRect->anchoredPosition + Vector2{x, y} : Vector2{x, y};
}

// The first correction picks the variant for its case; any later one picks variant 4, whichever
// case it is. For example, variant 2 followed by a call for 3 shows 4. The flag must therefore be
// set after the sprite is chosen.
void SucceedObj::UseVariant(int k) {
  if (SucceedImage) SucceedImage->SetSprite(SpecialImageSprite[static_cast<size_t>(IsSpecial ? 4 : k)]);
  IsSpecial = true;
}

// ShadowType tells which way the bridge lies: 1 vertical, 3 horizontal. A vertical bridge is
// patched upwards and a horizontal one to the left. On a horizontal bridge, variant 2 goes with
// hiding the highlight and variant 3 with hiding the shadow. Other combinations change nothing.
void SucceedObj::ResetShadow(int type) {
  const float o = anoOffset;
  if (type == 1 && ShadowType == 1) {
    PatchAt(0, o);
    UseVariant(0);
  } else if (type == 1 && ShadowType == 3) {
    PatchAt(-o, 0);
    Show(HeightLightImage, false);
    UseVariant(2);
  } else if (type == 2 && ShadowType == 1) {
    PatchAt(0, o);
    UseVariant(1);
  } else if (type == 3 && ShadowType == 3) {
    PatchAt(-o, 0);
    Show(DownShadowImage, false);
    UseVariant(3);
  }
}

// The mirror of ResetShadow for the bridge's other end: the patch goes right or down instead of
// left or up, with the same four variants. Position 4 is acted on only for a horizontal bridge and
// position 2 only for a vertical one.
void SucceedObj::ResetShadowByOther(int type, int position) {
  const float o = anoOffset;
  if (type == 2 && position == 4 && ShadowType == 3) {
    PatchAt(o, 0);
    Show(HeightLightImage, false);
    UseVariant(2);
  } else if (type == 3 && position == 2 && ShadowType == 1) {
    PatchAt(0, -o);
    UseVariant(0);
  } else if (type == 4 && position == 4 && ShadowType == 3) {
    PatchAt(o, 0);
    Show(DownShadowImage, false);
    UseVariant(3);
  } else if (type == 4 && position == 2 && ShadowType == 1) {
    PatchAt(0, -o);
    UseVariant(1);
  }
}

void SucceedObj::DisableHightLightByS2() {
  if (ShadowType == 3) Show(HeightLightImage, false);
}

// Sets the colour at once without stopping a running fade. A hidden patch keeps the colour it was
// last painted with.
void SucceedObj::UpdateColor(Color colour) {
  if (SucceedImage) SucceedImage->color = colour;
  if (anotherSucImage && PatchShown()) anotherSucImage->color = colour;
}

// Makes the shadow transparent but leaves its object active, so ShowShadow can bring it back by
// fading alpha alone.
void SucceedObj::HideShadow() {
  if (!DownShadowImage) return;
  DOKill(DownShadowImage);
  DownShadowImage->color = Color(1, 1, 1, 0);
}

// Undoes UseVariant's sprite; sucType is 0 for horizontal and 1 for vertical, matching the order
// of the two plain sprites.
void SucceedObj::Settle() {
  if (SucceedImage) SucceedImage->SetSprite(SucceedImageSprite[static_cast<size_t>(sucType)]);
}

void SucceedObj::ShowShadow(float delay, float fadeSeconds, float patchHideAfter) {
  if (!DownShadowImage) return;
  DOKill(DownShadowImage);
  // A negative patchHideAfter hides the patch when the fade completes. Otherwise it is hidden on
  // its own timer, counted from the end of the delay: a delay of 0.5 and a value of 1 hide it
  // after 1.5 seconds.
  const bool patchWithFade = patchHideAfter < 0;
  DOFade(DownShadowImage, 1.f, fadeSeconds)->SetDelay(delay)->OnComplete([this, patchWithFade] {
    Settle();
    if (patchWithFade) Show(anotherSucImage, false);
  });
  // The delayed call is tied to the patch image so that the DOKill on that image in Revert also
  // cancels the pending hide.
  if (!patchWithFade && anotherSucImage)
    // The patch stays a little longer than the fade: the bridge's own shape has taken over by then.
    DOVirtual::DelayedCall(delay + patchHideAfter, [this] {
      Show(anotherSucImage, false);
    })->SetTarget(anotherSucImage);
}

SceneObject* SucceedObj::CreateTemplate(SceneObject* parent) {
  SceneObject* root = PieceRoot("SucceedObj", parent);
  // Drawn in this order: shadow under the bridge, the patch, the bridge, its highlight on top.
  CentredPart("DownShadowImage", root, kDownShadowSize, BoardArt::BridgeShadow(1));
  CentredPart("anotherSucImage", root, kHorizontalSize, BoardArt::Bridge(0))->SetActive(false);
  CentredPart("SucceedImage", root, kHorizontalSize, BoardArt::Bridge(0));
  CentredPart("HeightLightImage", root, kHeightLightSize, BoardArt::BridgeHighlight())->SetActive(false);
  // Added once the children exist, so that the lookup by name can find them.
  SucceedObj* piece = root->AddComponent<SucceedObj>();
  piece->SucceedImageSprite = {BoardArt::Bridge(0), BoardArt::Bridge(1)};
  for (int k = 0; k < 5; ++k) piece->SpecialImageSprite[static_cast<size_t>(k)] = BoardArt::BridgeVariant(k);
  piece->shadowSprite = {BoardArt::BridgeShadow(0), BoardArt::BridgeShadow(1)};
  return root;
}

// ---- filler ----

void SucceedObj2::Awake() { FindParts(); }

void SucceedObj2::FindParts() {
  SucceedImage = ImageOf(gameObject, "SucceedImage");
  SucceedRect = SucceedImage ? SucceedImage->rectTransform() : nullptr;
}

void SucceedObj2::Revert() {
  // Covers a call that arrives before Awake has looked up the parts.
  if (!SucceedImage) FindParts();
  if (SucceedImage) {
    DOKill(SucceedImage);
    SucceedImage->gameObject->SetActive(true);
  }
  if (SucceedRect) {
    SucceedRect->sizeDelta = kSize;
    SucceedRect->localEulerAngles = {0, 0, 0};
    SucceedRect->anchoredPosition = {0, 0};
  }
}

void SucceedObj2::SetSucceedObjState2(int type, Color colour, bool showFadeAnim) {
  if (!SucceedImage) FindParts();
  // Centres by type, before scaling: 1 upper left, 2 upper right, 3 lower left, 4 lower right.
  // Type 2 at a scale of 0.5 lands at (32.5, 32.5).
  static constexpr std::array<Vector2, 4> kCentres{{{-65, 65}, {65, 65}, {-65, -65}, {65, -65}}};
  // Checked before the table is indexed with type - 1; an unknown type switches the piece off
  // instead.
  if (type < 1 || type > 4) {
    gameObject->SetActive(false);
    return;
  }
  const float s = TavloLetter::ArtScale();
  if (SucceedRect) {
    SucceedRect->sizeDelta = kSize * s;
    SucceedRect->anchoredPosition = kCentres[static_cast<size_t>(type - 1)] * s;
  }
  Paint(SucceedImage, colour, showFadeAnim);
}

void SucceedObj2::UpdateColor(Color colour) {
  if (SucceedImage) SucceedImage->color = colour;
}

SceneObject* SucceedObj2::CreateTemplate(SceneObject* parent) {
  SceneObject* root = PieceRoot("SucceedObj2", parent);
  CentredPart("SucceedImage", root, kSize, BoardArt::Filler());
  root->AddComponent<SucceedObj2>();
  return root;
}

// ---- corner piece ----

Anchor::Anchor(const Anchor& other)
    : Cloneable(other),
      anchorImageSprite(other.anchorImageSprite),
      HeightLightImageSprite(other.HeightLightImageSprite),
      ShadowImageSprite(other.ShadowImageSprite) {}

void Anchor::Awake() { FindParts(); }

void Anchor::FindParts() {
  anchorImage = ImageOf(gameObject, "anchorImage");
  anchorRect = anchorImage ? anchorImage->rectTransform() : nullptr;
  // The highlight and shadow are children of the corner image, not of the root, so they move with
  // it and must be looked up beneath it.
  HeightLightImage = ImageOf(anchorImage ? anchorImage->gameObject : nullptr, "HeightLightImage");
  HeightLightRect = HeightLightImage ? HeightLightImage->rectTransform() : nullptr;
  ShadowImage = ImageOf(anchorImage ? anchorImage->gameObject : nullptr, "ShadowImage");
}

void Anchor::Revert() {
  if (!anchorImage) FindParts();
  offset_x = kDefaultOffsetX;
  offset_y = kDefaultOffsetY;
  if (anchorImage) {
    DOKill(anchorImage);
    anchorImage->gameObject->SetActive(true);
  }
  if (ShadowImage) {
    DOKill(ShadowImage);
    // Restores full opacity and the art's own tint; SetAnchorState chooses the shadow's sprite and
    // visibility but not its colour.
    ShadowImage->color = Color::white();
  }
  if (anchorRect) {
    anchorRect->sizeDelta = MydefaultSize;
    anchorRect->localEulerAngles = {0, 0, 0};
    anchorRect->anchoredPosition = {0, 0};
  }
}

// Types run 1 upper left, 2 upper right, 3 lower left, 4 lower right. The offset must come in
// already multiplied by the art scale, while the other sizes are scaled here.
void Anchor::SetAnchorState(int type, Color colour, float offset, bool showFadeAnim) {
  if (!anchorImage) FindParts();
  if (type < 1 || type > 4 || !anchorRect) {
    gameObject->SetActive(false);
    return;
  }
  const float a = TavloLetter::ArtScale();
  offset_x = kDefaultOffsetX * a;
  offset_y = kDefaultOffsetY * a;
  const float size = defaultSize * a;
  anchorRect->sizeDelta = MydefaultSize * a;
  // The piece sits in the notch just outside the block's face corner (the face is inset by the
  // block's letter offset), so its inner corner meets the two bridges' ends.
  const float reach = SucceedObj::kCellHalf * a - offset + size / 2;  // the offset is scaled already
  const bool left = type == 1 || type == 3, up = type == 1 || type == 2;
  anchorRect->anchoredPosition = {left ? -reach : reach, up ? reach : -reach};
  const size_t i = static_cast<size_t>(type - 1);
  anchorImage->SetSprite(anchorImageSprite[i]);
  if (HeightLightImage) {
    // Only the upper corners show a highlight and only the lower ones a shadow. The sprite is
    // assigned either way, which has no visible effect on a hidden part.
    HeightLightImage->gameObject->SetActive(up);
    HeightLightImage->SetSprite(HeightLightImageSprite[type == 1 ? 0 : 1]);
    if (HeightLightRect)
      HeightLightRect->sizeDelta = (type == 1 ? HeightLightdefaultSize : HeightLightdefaultSize2) * a;
  }
  if (ShadowImage) {
    ShadowImage->gameObject->SetActive(!up);
    ShadowImage->SetSprite(ShadowImageSprite[type == 3 ? 0 : 1]);
  }
  Paint(anchorImage, colour, showFadeAnim);
}

// Recolours the corner alone; its highlight and shadow are left as they are.
void Anchor::UpdateColor(Color colour) {
  if (anchorImage) anchorImage->color = colour;
}

SceneObject* Anchor::CreateTemplate(SceneObject* parent) {
  SceneObject* root = PieceRoot("Anchor", parent);
  SceneObject* piece = CentredPart("anchorImage", root, {30.82f, 30.82f}, BoardArt::Corner(1));
  // The highlight and shadow follow the piece and keep their own colour (white: the art's own tint).
  CentredPart("ShadowImage", piece, {30.82f, 30.82f}, BoardArt::CornerShadow(3))->SetActive(false);
  CentredPart("HeightLightImage", piece, {60.36f, 30.82f}, BoardArt::CornerHighlight(1))->SetActive(false);
  Anchor* anchor = root->AddComponent<Anchor>();
  // The art is numbered from 1 and the array from 0, so type 3 is stored at index 2, where
  // SetAnchorState reads it.
  for (int t = 1; t <= 4; ++t) anchor->anchorImageSprite[static_cast<size_t>(t - 1)] = BoardArt::Corner(t);
  anchor->HeightLightImageSprite = {BoardArt::CornerHighlight(1), BoardArt::CornerHighlight(2)};
  anchor->ShadowImageSprite = {BoardArt::CornerShadow(3), BoardArt::CornerShadow(4)};
  return anchor->gameObject;
}

}  // namespace tavlo
