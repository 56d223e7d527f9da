// Fitting the layouts drawn for the 1080 × 1920 reference canvas to the real screen: the ratios screens
// lay themselves out by, and the components that stretch, scale and choose decorations by the screen's
// shape. Everything fitted to the shape is fitted again when the window changes size.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Screen.h"
#include "platform/ui/ParticleSystem.h"
#include "uikit/ElementRef.h"

namespace tavlo {

class AspectRatioFitter;
class Image;

// Width over height of the reference canvas (0.5625) and of the window.
inline constexpr float kReferenceAspect = Screen::referenceWidth / Screen::referenceHeight;
float ScreenAspect();

// The reference aspect over the screen's, for screens that lay themselves out in code. Each is
// computed on first use and kept until the window changes size.
class ScaleControl {
 public:
  static constexpr Vector2 defaultRatiio{Screen::referenceWidth, Screen::referenceHeight};
  // Share of the screen height left above the banner strip.
  static constexpr float kBannerFreeShare = 182.f / 192.f;
  // The caches; −1 until computed.
  static inline float cr = -1;
  static inline float adcr = -1;
  static inline float rcr = -1;

  // At most 1: below 1 on a screen wider than 9:16.
  static float currentRatio();
  // As currentRatio, against the height left above the banner strip.
  static float currentADRatio();
  // currentRatio without the cap: above 1 on a screen taller than 9:16.
  static float currentRatioReal();
  static void Reset();

 private:
  static void WatchScreen();
  static inline Subscription screenWatch_;
};

// Sets its element's scale at the first frame.
class ScaleController : public Cloneable<ScaleController> {
 public:
  Vector3 Scale{1, 1, 1};
  void Start() override;
};

// Scales an element drawn for `designedWidth` by how wide it really is (x and y; z stays 1).
class GUIViewScaler : public Cloneable<GUIViewScaler> {
 public:
  float designedWidth = Screen::referenceWidth;
  float scaleFactor = 1;
  void Start() override;

 private:
  void Fit();
  Vector3 designedScale_{1, 1, 1};  // the element's scale before the first fit
};

// Chooses how the canvas scales: it matches the width on a screen as narrow as 9:16 or narrower, else
// the height. Acts when created, before the components that read the canvas size.
class CanvasMatch : public Cloneable<CanvasMatch> {
 public:
  CanvasMatch() { executionOrder = -1000; }
  void Awake() override;
  // The canvas scaler's match for a screen of this width over height.
  static float MatchFor(float aspect) { return aspect <= kReferenceAspect ? 0.f : 1.f; }

 private:
  static void Apply();
};

// Shared by the two fill views: centres `rect` and lets `fitter` size it so that content of `content`'s
// shape covers the parent, overhanging it by 2 units on every side.
void CoverParent(RectTransform& rect, AspectRatioFitter& fitter, Vector2 content);

// Stretches its element to cover the screen at the shape of its image's sprite. Acts only when the
// image has a sprite of a known size.
class AspectRatioFillView : public Cloneable<AspectRatioFillView> {
 public:
  WeakRef<AspectRatioFitter> aspectRatioFitter;  // its own; added when missing
  WeakRef<Image> image;                          // its own
  void Start() override;
  // Fits the element to its image's picture; the series background calls it when a picture it
  // decoded off the frame arrives after the start.
  void Fit();
};

// As AspectRatioFillView, at the shape its element has when it starts.
class AspectScaleRect : public Cloneable<AspectScaleRect> {
 public:
  WeakRef<AspectRatioFitter> aspectRatioFitter;  // its own; added when missing
  void Start() override;

 private:
  void Fit();
  Vector2 content_;
};

// Stretches its element over the whole parent, 1 unit beyond each edge.
class ExpandView : public Cloneable<ExpandView> {
 public:
  // Edge offsets from the anchors: positive values move that edge inwards.
  static void SetRect(RectTransform& rect, float left, float top, float right, float bottom);
  void Start() override;
};

// Every frame: one side of the element follows the same side of `ReferenceObject`.
class GUIAutoLayout : public Cloneable<GUIAutoLayout> {
 public:
  enum class Constraint { EqualWidth = 0, EqualHeight = 1 };
  Constraint constraint = Constraint::EqualWidth;
  ElementRef<> ReferenceObject;
  float aspectRatio = 1;
  float constant = 0;
  void Start() override;
  void Update() override;
};

// Grows `mask1` by the screen's scale and moves `mask2` up to its new height.
class MaskScale : public Cloneable<MaskScale> {
 public:
  ElementRef<> mask1;
  ElementRef<> mask2;
  void Start() override;
  // The factor for the current screen.
  static float MaskFactor();

 private:
  void Fit();
  float designedHeight_ = 0;  // mask1's height before the first fit
};

// On a screen as wide as 9:16 or wider: scales the heights of the spray and the waterfalls by the
// reference width over the screen's, and lets the waterfalls' particles live longer by how much
// shorter than the reference the canvas is.
class WaterFallAdjust : public Cloneable<WaterFallAdjust> {
 public:
  ElementRef<> sprayTrans;
  std::vector<ElementRef<>> waterfallTrans;
  ElementRef<> waterfallCanvas;  // the canvas whose height counts; the screen's canvas when unset
  void Start() override;

 private:
  void Fit();
  bool ready_ = false;
  // What the elements were before the first fit, so a later fit starts from it.
  float sprayHeight_ = 0;
  std::vector<float> waterfallHeights_;
  std::vector<MinMax> waterfallLifetimes_;
};

// The loading page's decoration: the waterfall for narrow screens or the one for wide screens, on a
// high-performance device only. It also records the canvas size the banner layout is computed from.
class Loading : public Cloneable<Loading> {
 public:
  static constexpr float kScreenSizeDelay = 0.3f;
  // The loading canvas's size in canvas units, kept for the advertising policy's banner layout; zero
  // until the loading page stored it.
  static inline Vector2 screenSize{0, 0};

  std::vector<ElementRef<>> waterFall;  // narrow, wide
  ElementRef<> canvasRect;              // the screen's canvas when unset
  void Start() override;

 private:
  void Fit();
  void StoreScreenSize();
};

// Adds the readers of the components above (and of the engine's aspect-ratio fitter) to the layout
// files' registry, each under its class name.
void RegisterScreenFittingLayoutComponents();

// Forgets the cached ratios and the stored screen size (tests).
void ResetScreenFitting();

}  // namespace tavlo
