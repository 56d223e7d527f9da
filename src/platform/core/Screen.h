// The window's size and the reference canvas it is scaled from.
#pragma once

#include <cmath>

#include "platform/core/Event.h"
#include "platform/core/Math.h"

namespace tavlo {

struct Screen {
  static constexpr float referenceWidth = 1080;
  static constexpr float referenceHeight = 1920;
  // Until a front end says otherwise the window is the reference canvas, one pixel per unit.
  static constexpr int kDefaultWidth = static_cast<int>(referenceWidth);
  static constexpr int kDefaultHeight = static_cast<int>(referenceHeight);
  static constexpr float kDefaultDpi = 160;
  static inline int width = kDefaultWidth;    // pixels
  static inline int height = kDefaultHeight;  // pixels
  static inline float dpi = kDefaultDpi;
  // 0 matches the width, 1 the height, between blends them (logarithmically, as canvas scalers do).
  static inline float matchWidthOrHeight = 0;
  // Raised after the window took a new size (SetSize), so whatever is fitted to the screen's shape can
  // be fitted again: a desktop window is resized at any time.
  static inline Event<> onSizeChanged;

  // The window's new size in pixels (at least 1 × 1). Raises onSizeChanged when the size differs.
  static void SetSize(int pixelWidth, int pixelHeight) {
    pixelWidth = pixelWidth > 1 ? pixelWidth : 1;
    pixelHeight = pixelHeight > 1 ? pixelHeight : 1;
    if (pixelWidth == width && pixelHeight == height) return;
    width = pixelWidth;
    height = pixelHeight;
    if (onSizeChanged.HasListeners()) onSizeChanged();
  }

  // Pixels per canvas unit.
  static float scaleFactor() {
    float w = width > 0 ? static_cast<float>(width) : referenceWidth;
    float h = height > 0 ? static_cast<float>(height) : referenceHeight;
    float logW = std::log2(w / referenceWidth);
    float logH = std::log2(h / referenceHeight);
    return std::exp2(logW + (logH - logW) * matchWidthOrHeight);
  }
  // The canvas in reference units: 1080 wide on a 9:16 window, taller on a narrower one.
  static Vector2 canvasSize() {
    float s = scaleFactor();
    return {static_cast<float>(width) / s, static_cast<float>(height) / s};
  }
  // Pixel (origin top-left, y down) to canvas point (origin bottom-left, y up).
  static Vector2 PixelToCanvas(Vector2 pixel) {
    float s = scaleFactor();
    return {pixel.x / s, (static_cast<float>(height) - pixel.y) / s};
  }
  static Vector2 CanvasToPixel(Vector2 canvas) {
    float s = scaleFactor();
    return {canvas.x * s, static_cast<float>(height) - canvas.y * s};
  }
  // Back to the reference window; listeners hear of it like any other change of size.
  static void Reset() {
    dpi = kDefaultDpi;
    matchWidthOrHeight = 0;
    SetSize(kDefaultWidth, kDefaultHeight);
  }
};

}  // namespace tavlo
