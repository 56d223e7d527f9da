// The found-word markers: one small coloured square per answer word found, invisible on its word while the
// level is played, flown in a curve to the level-complete screen's sun (or shrunk on a replay) at its end.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/RectTransform.h"
#include "platform/ui/Graphic.h"
#include "uikit/ElementRef.h"

namespace tavlo {

class LinesController;
class MatchedWordHandler;
class PickupedLetterHandler;
class TavloLetterLayout;

// One marker. Its transform `Rt` carries the size and the flight; `image` (an element inside it) shrinks
// as it lands; `Border` flashes once when the marker is made; `Trailing` shows during the curve.
class GameLine : public Cloneable<GameLine> {
 public:
  static constexpr float kSizeOfLetter = 0.5f;
  static constexpr float kBorderSeconds = 0.7f;
  static constexpr Vector3 BorderScale{1.08f, 1.5f, 1};
  // The flight: size and colour change, the drop, the curve and the landing.
  static constexpr float kFlightSeconds = 0.7f;
  static constexpr float kMaxFlightSide = 115, kFlightSideSpread = 30;
  static constexpr float kColourDelayMin = 0.3f, kColourDelayMax = 0.6f;
  static constexpr float kDrop = 500;
  static constexpr int kDropSpreadMin = -100, kDropSpreadEnd = 200;  // b is drawn from [-100, 200)
  static constexpr int kCurveSegments = 6;
  static constexpr float kCurveSecondsMin = 0.5f, kCurveSecondsMax = 0.8f;
  static constexpr float kLandedImageScale = 0.23f;
  static constexpr float kTrailHideDelay = 0.5f, kVanishSeconds = 0.25f;
  static constexpr float kShrinkSeconds = 0.5f;

  ElementRef<Image> image;
  ElementRef<Image> Border;
  ElementRef<RectTransform> Rt;  // unset: the marker's own element
  ElementRef<RectTransform> Trailing;
  std::vector<std::string> LineSprite;
  std::vector<std::string> BorderSprite;
  // The colour it was given by Init.
  Color color;

  GameLine() = default;
  GameLine(const GameLine& other)
      : Cloneable(other),
        image(other.image),
        Border(other.Border),
        Rt(other.Rt),
        Trailing(other.Trailing),
        LineSprite(other.LineSprite),
        BorderSprite(other.BorderSprite) {}

  // Coloured for found word `index` (the stored colour when restored, else the colour just given to the
  // word), sized after the blocks and put on the block the board pushed last onto its lineRectStack.
  void Init(TavloLetterLayout& board, const std::string& word, bool isLoaded, int index);
  // The flight to `owner`'s Sun, the curve starting `delay` seconds after the drop. The sun is looked up
  // when the drop ends: the level-complete screen hands it over only as it shows.
  void CompleteAnimNewTheme(LinesController& owner, float delay, bool isLast);
  // A replay: the marker shrinks away.
  void Shrink();
  // Stops whatever the marker is doing (it goes back to the pool).
  void Stop();

  RectTransform* Transform();
  Image* Face();
  void Resolve();

 private:
  void BezierSpricalNewTheme(WeakRef<LinesController> owner, float delay, bool isLast);
  void SetTrailShown(bool shown);
};

// Scene singleton (static `instance`). Follows the board of the play screen that is shown: a marker for
// every new answer word, the markers of a restored level, and at the play screen's going the flight of
// the completed level's markers to `Sun`.
class LinesController : public Behaviour {
 public:
  static inline LinesController* instance = nullptr;
  static constexpr float kFlightStagger = 0.05f;

  // Markers of this level's found words, in finding order, and the idle ones.
  std::vector<WeakRef<GameLine>> LineList;
  std::vector<WeakRef<GameLine>> GLinePoor;
  ElementRef<RectTransform> LinesRoot;  // unset: the element itself
  ElementRef<RectTransform> CompleteLineRoot;
  // The flight's target: the level-complete screen hands its sun over when it shows.
  WeakRef<RectTransform> Sun;
  // The marker template (a resource path).
  std::string GLine = "UI/GameLine";
  // Where the curve's middle point may lie in height (world units; the canvas is 1920 high).
  float curveMiddleMinY = 1440, curveMiddleMaxY = 1536;

  // A marker reached the sun; isLast for the last marker of the level.
  Event<bool> OnLineMoveOver;

  // The board the play screen shows now: its new answer words get markers, its restore recreates them.
  void Follow(TavloLetterLayout* board, PickupedLetterHandler* picked, MatchedWordHandler* matched);

  void Creat(const std::string& word);
  void CreatOnLoad(const std::string& word, int index);
  // The play screen appears: the markers of a level not completed go back to the pool.
  void LoseLine();
  // The play screen starts to go: a completed level's markers fly to the sun, or shrink on a replay.
  void Complete();

  void Awake() override;
  void OnDestroy() override;

 private:
  GameLine* GetLine();
  void Create(const std::string& word, bool isLoaded, int index);
  RectTransform* Root();
  WeakRef<TavloLetterLayout> board_;
  WeakRef<MatchedWordHandler> matched_;
  Subscriptions boardEvents_;
};

// The layout readers of LinesController ("LinesRoot", "CompleteLineRoot": element paths from the layout's
// root; "GLine": the marker template; "curveMiddleMinY", "curveMiddleMaxY") and GameLine ("image",
// "Border", "Rt", "Trailing": element paths; "LineSprite", "BorderSprite": lists of sprite names).
void RegisterLinesLayoutComponents();

}  // namespace tavlo
