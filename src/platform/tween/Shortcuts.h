// Tween shortcuts on RectTransform: moves, scale, size, rotation, shake, punch and paths.
#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/core/RectTransform.h"
#include "platform/tween/Tween.h"

namespace tavlo {

// Every shortcut targets the RectTransform it was given, so the tween dies with it and
// DOKill(rectTransform) finds it. A null RectTransform logs an error and returns a dead tween.

enum class RotateMode {
  Fast,           // the shortest way round (at most 180 degrees)
  FastBeyond360,  // the full difference, so 720 turns twice
  WorldAxisAdd,   // the value is added to the angle the element has when the tween starts
  LocalAxisAdd,   // the same: a UI element turns about z only, where world and local axes agree
};

enum class PathType { Linear, CatmullRom };

TweenPtr DOAnchorPos(RectTransform* target, Vector2 endValue, float duration);
TweenPtr DOAnchorPosX(RectTransform* target, float endValue, float duration);
TweenPtr DOAnchorPosY(RectTransform* target, float endValue, float duration);
// World position (the pivot, in canvas units).
TweenPtr DOMove(RectTransform* target, Vector3 endValue, float duration);
TweenPtr DOMoveX(RectTransform* target, float endValue, float duration);
TweenPtr DOMoveY(RectTransform* target, float endValue, float duration);
// Position in the parent's space.
TweenPtr DOLocalMove(RectTransform* target, Vector3 endValue, float duration);
TweenPtr DOLocalMoveX(RectTransform* target, float endValue, float duration);
TweenPtr DOLocalMoveY(RectTransform* target, float endValue, float duration);
TweenPtr DOScale(RectTransform* target, float endValue, float duration);
TweenPtr DOScale(RectTransform* target, Vector3 endValue, float duration);
TweenPtr DOScaleX(RectTransform* target, float endValue, float duration);
TweenPtr DOScaleY(RectTransform* target, float endValue, float duration);
TweenPtr DOSizeDelta(RectTransform* target, Vector2 endValue, float duration);
// Only z turns a UI element; x and y of `endValue` are ignored. DORotate sets the world angle.
TweenPtr DORotate(RectTransform* target, Vector3 endValue, float duration,
                  RotateMode mode = RotateMode::Fast);
TweenPtr DOLocalRotate(RectTransform* target, Vector3 endValue, float duration,
                       RotateMode mode = RotateMode::Fast);

// Shakes the anchored position around where it was when the shake started (randomness in degrees,
// 0..180, is how far each swing may turn from the opposite of the last; fadeOut shrinks the swings to
// zero). Draws from the global Random when it starts and ends exactly where it started. Linear ease.
TweenPtr DOShakePosition(RectTransform* target, float duration, float strength = 1.f, int vibrato = 10,
                         float randomness = 90.f, bool fadeOut = true);
TweenPtr DOShakePosition(RectTransform* target, float duration, Vector3 strength, int vibrato = 10,
                         float randomness = 90.f, bool fadeOut = true);
TweenPtr DOShakeAnchorPos(RectTransform* target, float duration, float strength = 1.f, int vibrato = 10,
                          float randomness = 90.f, bool fadeOut = true);
// Swings `punch` away from the current value and back, `vibrato` times a second, each swing back
// `elasticity` (0..1) as far as the one before, ending at the value it started from. Linear ease.
TweenPtr DOPunchScale(RectTransform* target, Vector3 punch, float duration, int vibrato = 10,
                      float elasticity = 1.f);
TweenPtr DOPunchPosition(RectTransform* target, Vector3 punch, float duration, int vibrato = 10,
                         float elasticity = 1.f);
TweenPtr DOPunchRotation(RectTransform* target, Vector3 punch, float duration, int vibrato = 10,
                         float elasticity = 1.f);

// Moves through `waypoints` (world space for DOPath, parent space for DOLocalPath), starting from the
// position the target has when the tween starts. Time is shared out by length: on a Linear path the
// speed is constant; on a CatmullRom path each segment takes time in proportion to the straight
// distance between its two waypoints (the speed along a curved segment varies).
TweenPtr DOPath(RectTransform* target, std::vector<Vector3> waypoints, float duration,
                PathType pathType = PathType::Linear);
TweenPtr DOLocalPath(RectTransform* target, std::vector<Vector3> waypoints, float duration,
                     PathType pathType = PathType::Linear);

}  // namespace tavlo
