// The screen ratios and the fitting components: what each does at its first frame and again after the
// window changed size.
#include "uikit/ScreenFitting.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/RectTransform.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/Graphic.h"
#include "uikit/SystemInfoAccess.h"

namespace tavlo {

namespace {

// The height is a parameter so that currentADRatio can pass a reduced one. A 1080 × 2400 window
// gives 0.5625 / 0.45 = 1.25, a 1536 × 2048 one 0.5625 / 0.75 = 0.75.
float RatioToScreen(float screenHeight) {
  return kReferenceAspect / (static_cast<float>(Screen::width) / screenHeight);
}

// Works for both fill views, which share the member name. The fitter is kept in the view, so
// fitting again after a resize reuses it instead of adding a second one.
template <class T>
AspectRatioFitter* OwnFitter(T& view) {
  if (!view.aspectRatioFitter) {
    AspectRatioFitter* fitter = view.gameObject->template GetComponent<AspectRatioFitter>();
    view.aspectRatioFitter = fitter ? fitter : view.gameObject->template AddComponent<AspectRatioFitter>();
  }
  return view.aspectRatioFitter.get();
}

}  // namespace

float ScreenAspect() { return static_cast<float>(Screen::width) / static_cast<float>(Screen::height); }

// ScaleControl ---------------------------------------------------------------------------------------

void ScaleControl::WatchScreen() {
  // Called first by the three getters, so no cache is filled before Reset listens for size
  // changes. The active() test keeps it to one subscription.
  if (!screenWatch_.active()) screenWatch_ = Screen::onSizeChanged.Subscribe(Reset);
}

float ScaleControl::currentRatio() {
  WatchScreen();
  // A ratio is above 0, so a negative value can mark an empty cache. Going through
  // currentRatioReal fills rcr as well.
  if (cr < 0) cr = std::min(1.f, currentRatioReal());
  return cr;
}

float ScaleControl::currentADRatio() {
  WatchScreen();
  // On the reference screen the free height is 1920 * 182 / 192 = 1820, so the ratio is 1820 /
  // 1920, about 0.948: already below 1 where currentRatio is exactly 1.
  if (adcr < 0) adcr = std::min(1.f, RatioToScreen(static_cast<float>(Screen::height) * kBannerFreeShare));
  return adcr;
}

float ScaleControl::currentRatioReal() {
  WatchScreen();
  if (rcr < 0) rcr = RatioToScreen(static_cast<float>(Screen::height));
  return rcr;
}

// The three depend on the same window size, so they are dropped together; the next getter call
// computes its own again.
void ScaleControl::Reset() { cr = adcr = rcr = -1; }

// ScaleController, GUIViewScaler -----------------------------------------------------------------------

void ScaleController::Start() { transform()->localScale = Scale; }

void GUIViewScaler::Start() {
  // Written as a negated comparison so that NaN is refused too. Returning before the subscription
  // means Fit never divides by such a width.
  if (!(designedWidth > 0)) {
    Debug::LogWarning("[GUIViewScaler] " + gameObject->path() + ": designedWidth " +
                      std::to_string(designedWidth) + " is not above 0; the element keeps its scale");
    return;
  }
  // Must be read before the first Fit overwrites it. Later fits multiply this stored scale, so
  // resizing repeatedly does not compound the factor.
  designedScale_ = transform()->localScale;
  Fit();
  Listen(Screen::onSizeChanged.Subscribe([this] { Fit(); }));
}

void GUIViewScaler::Fit() {
  // A width of 1296 on a designedWidth of 1080 gives 1.2, which turns a designed scale of 0.5 into
  // 0.6.
  scaleFactor = transform()->rect().width / designedWidth;
  transform()->localScale = {designedScale_.x * scaleFactor, designedScale_.y * scaleFactor, 1};
}

// CanvasMatch -------------------------------------------------------------------------------------------

void CanvasMatch::Awake() {
  Apply();
  Listen(Screen::onSizeChanged.Subscribe(Apply));
}

void CanvasMatch::Apply() { Screen::matchWidthOrHeight = MatchFor(ScreenAspect()); }

// The fill views ---------------------------------------------------------------------------------------

// Fitting "the width to the parent" is WidthControlsHeight: the anchors span the parent's width and the
// fitter sets the height from it. Fitting "the height to the parent" is HeightControlsWidth. Either way
// the other side comes out at least as long as the parent's, so the content covers it.
void CoverParent(RectTransform& rect, AspectRatioFitter& fitter, Vector2 content) {
  // Both sides of `content` must be above 0; the two fill views check that before they call.
  const float contentAspect = content.x / content.y;
  rect.pivot = {0.5f, 0.5f};
  // The choice goes by the window's aspect, so the parent is taken to have the screen's shape.
  // Content of 1080 × 1920 on a 1536 × 2048 parent gets the width 1536 and so a height of about
  // 2731, which covers 2048.
  if (ScreenAspect() >= contentAspect) {
    // Relatively wider than the content: the parent's width sets the size, the height overhangs.
    rect.anchorMin = {0, 0.5f};
    rect.anchorMax = {1, 0.5f};
    fitter.aspectMode = AspectRatioFitter::AspectMode::WidthControlsHeight;
  } else {
    // The parent's height sets the size and the width overhangs: square content on a 1080 × 1920
    // parent becomes 1920 wide.
    rect.anchorMin = {0.5f, 0};
    rect.anchorMax = {0.5f, 1};
    fitter.aspectMode = AspectRatioFitter::AspectMode::HeightControlsWidth;
  }
  // Offsets count from the anchors, so this follows the anchor choice. Negative values push the
  // edges outwards.
  ExpandView::SetRect(rect, -2, -2, -2, -2);
  fitter.aspectRatio = contentAspect;
  // Comes last, once the anchors, offsets, mode and ratio it works from are in place.
  fitter.SetLayout();
}

void AspectRatioFillView::Start() {
  if (!image) image = GetComponent<Image>();
  // Does nothing while the image has no sprite. The subscription below is made regardless, so a
  // sprite set later is fitted at the next resize or by a direct call of Fit.
  Fit();
  Listen(Screen::onSizeChanged.Subscribe([this] { Fit(); }));
}

void AspectRatioFillView::Fit() {
  if (!image || !image->sprite) return;
  const Sprite& sprite = *image->sprite;
  if (sprite.width <= 0 || sprite.height <= 0) return;  // a placeholder: no shape to keep
  CoverParent(*transform(), *OwnFitter(*this),
              {static_cast<float>(sprite.width), static_cast<float>(sprite.height)});
}

void AspectScaleRect::Start() {
  // Taken before the first fit changes the rect; later fits keep using this original shape.
  content_ = transform()->rect().size();
  if (content_.x <= 0 || content_.y <= 0) {
    Debug::LogWarning("[AspectScaleRect] " + gameObject->path() + " has no size to keep the shape of");
    return;
  }
  Fit();
  Listen(Screen::onSizeChanged.Subscribe([this] { Fit(); }));
}

void AspectScaleRect::Fit() { CoverParent(*transform(), *OwnFitter(*this), content_); }

// ExpandView, GUIAutoLayout ----------------------------------------------------------------------------

void ExpandView::SetRect(RectTransform& rect, float left, float top, float right, float bottom) {
  // The minimum corner is left and bottom, the maximum right and top. Inwards is negative at the
  // maximum corner, hence the two signs: a `right` of 10 becomes an x offset of −10.
  rect.SetOffsetMin({left, bottom});
  rect.SetOffsetMax({-right, -top});
}

void ExpandView::Start() {
  RectTransform& rect = *transform();
  // Anchors in opposite corners make the element follow its parent's size, so no listener for size
  // changes is needed.
  rect.anchorMin = {0, 0};
  rect.anchorMax = {1, 1};
  SetRect(rect, -1, -1, -1, -1);
}

void GUIAutoLayout::Start() {
  if (ReferenceObject.unset())
    Debug::LogWarning("[GUIAutoLayout] " + gameObject->path() + ": ReferenceObject is not set");
  // Update reads the result every frame through get(); while that is null the element keeps its
  // size.
  ReferenceObject.Resolve(*this, "GUIAutoLayout.ReferenceObject");
}

void GUIAutoLayout::Update() {
  RectTransform* reference = ReferenceObject.get();
  if (!reference) return;
  const Rect r = reference->rect();
  // The constraint picks the axis, 0 for width and 1 for height. A reference 300 wide with
  // aspectRatio 0.5 and constant 20 gives 300 * 0.5 + 20 = 170.
  if (constraint == Constraint::EqualWidth)
    transform()->SetSizeWithCurrentAnchors(0, r.width * aspectRatio + constant);
  else
    transform()->SetSizeWithCurrentAnchors(1, r.height * aspectRatio + constant);
}

// MaskScale ----------------------------------------------------------------------------------------------

float MaskScale::MaskFactor() {
  // A window 1536 × 2048 gives 1080 / 1536, about 0.70; one of 1080 × 2400 takes the line below
  // and gives 2400 / 1920 = 1.25.
  if (ScreenAspect() > kReferenceAspect) return Screen::referenceWidth / static_cast<float>(Screen::width);
  return static_cast<float>(Screen::height) / Screen::referenceHeight;
}

void MaskScale::Start() {
  RectTransform* first = mask1.Resolve(*this, "MaskScale.mask1");
  RectTransform* second = mask2.Resolve(*this, "MaskScale.mask2");
  if (!first || !second) {
    if (mask1.unset() || mask2.unset())
      Debug::LogWarning("[MaskScale] " + gameObject->path() + ": mask1 and mask2 must both be set");
    return;
  }
  // The base for every later fit, so it has to be read before Fit resizes mask1.
  designedHeight_ = first->rect().height;
  Fit();
  Listen(Screen::onSizeChanged.Subscribe([this] { Fit(); }));
}

void MaskScale::Fit() {
  // Either mask may have been destroyed since Start.
  if (!mask1 || !mask2) return;
  const float height = designedHeight_ * MaskFactor();
  mask1->SetSizeWithCurrentAnchors(1, height);
  // mask2 sits at mask1's new height: a designed 200 at a factor of 1.25 puts it at 250.
  mask2->anchoredPosition.y = height;
}

// WaterFallAdjust ----------------------------------------------------------------------------------------

void WaterFallAdjust::Start() {
  bool found = sprayTrans.Resolve(*this, "WaterFallAdjust.sprayTrans") != nullptr;
  // Resolve stands before `&& found`, so the remaining references are still resolved after one has
  // failed.
  for (auto& waterfall : waterfallTrans)
    found = waterfall.Resolve(*this, "WaterFallAdjust.waterfallTrans") && found;
  // An unset canvas is allowed and does not count as missing; Fit then takes the screen's canvas.
  if (!waterfallCanvas.unset())
    found = waterfallCanvas.Resolve(*this, "WaterFallAdjust.waterfallCanvas") && found;
  if (!found) {
    if (sprayTrans.unset())
      Debug::LogWarning("[WaterFallAdjust] " + gameObject->path() + ": sprayTrans is not set");
    return;
  }
  sprayHeight_ = sprayTrans->rect().height;
  for (auto& waterfall : waterfallTrans) {
    waterfallHeights_.push_back(waterfall->rect().height);
    const auto* particles = waterfall->gameObject->GetComponent<ParticleSystem>();
    // A waterfall without particles still gets an entry, because Fit reads these lists by the
    // index of waterfallTrans.
    waterfallLifetimes_.push_back(particles ? particles->startLifetime : MinMax{});
  }
  ready_ = true;
  Fit();
  Listen(Screen::onSizeChanged.Subscribe([this] { Fit(); }));
}

void WaterFallAdjust::Fit() {
  if (!ready_ || !sprayTrans) return;
  const bool wide = ScreenAspect() >= kReferenceAspect;
  const float heightScale = wide ? Screen::referenceWidth / static_cast<float>(Screen::width) : 1.f;
  const float canvasHeight = waterfallCanvas ? waterfallCanvas->rect().height : Screen::canvasSize().y;
  // Adds 0.1 for every 100 units the canvas is shorter than the reference: a height of 1440 gives
  // 480 * 0.1 / 100 = 0.48.
  const float longer = wide ? (Screen::referenceHeight - canvasHeight) * 0.1f / 100.f : 0.f;
  sprayTrans->SetSizeWithCurrentAnchors(1, sprayHeight_ * heightScale);
  for (size_t i = 0; i < waterfallTrans.size(); ++i) {
    RectTransform* waterfall = waterfallTrans[i].get();
    if (!waterfall) continue;
    // Height and lifetime start from the recorded values, not the current ones, so repeated fits
    // do not add up.
    waterfall->SetSizeWithCurrentAnchors(1, waterfallHeights_[i] * heightScale);
    if (auto* particles = waterfall->gameObject->GetComponent<ParticleSystem>())
      particles->startLifetime = {waterfallLifetimes_[i].min + longer, waterfallLifetimes_[i].max + longer};
  }
}

// Loading ------------------------------------------------------------------------------------------------

void Loading::Start() {
  // Fit indexes elements 0 and 1, so it may run only when there are exactly two and both resolved.
  bool found = waterFall.size() == 2;
  for (auto& element : waterFall) found = element.Resolve(*this, "Loading.waterFall") && found;
  // A failure here leaves `found` alone, since StoreScreenSize can fall back to the screen's
  // canvas.
  if (!canvasRect.unset()) canvasRect.Resolve(*this, "Loading.canvasRect");
  if (waterFall.size() != 2)
    Debug::LogWarning("[Loading] " + gameObject->path() + ": waterFall needs two elements, has " +
                      std::to_string(waterFall.size()));
  if (found) Fit();
  Invoke("StoreScreenSize", kScreenSizeDelay, [this] { StoreScreenSize(); });
  Listen(Screen::onSizeChanged.Subscribe([this, found] {
    if (found) Fit();
    // Dropping the pending call restarts the delay, so a run of size changes ends in one store
    // after the last of them.
    CancelInvoke("StoreScreenSize");
    Invoke("StoreScreenSize", kScreenSizeDelay, [this] { StoreScreenSize(); });
  }));
}

void Loading::Fit() {
  // Exactly 9:16 counts as narrow, as in CanvasMatch::MatchFor. On a decorated device one
  // waterfall shows; otherwise both are switched off.
  const bool narrow = ScreenAspect() <= kReferenceAspect;
  const bool decorated = SystemInfoAccess::isDeviceHighPerformance;
  if (RectTransform* first = waterFall[0].get()) first->gameObject->SetActive(decorated && narrow);
  if (RectTransform* second = waterFall[1].get()) second->gameObject->SetActive(decorated && !narrow);
}

void Loading::StoreScreenSize() {
  // The value is static, so it stays readable after the loading page is gone.
  screenSize = canvasRect ? canvasRect->rect().size() : Screen::canvasSize();
}

void ResetScreenFitting() {
  // The caches are emptied but the subscription to size changes stays.
  ScaleControl::Reset();
  Loading::screenSize = {0, 0};
}

}  // namespace tavlo
