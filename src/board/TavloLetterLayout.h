// The board controller: sizes the grid, lays the level's words out as blocks and keeps word → blocks.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/LetterVertex.h"
#include "board/OrderedMap.h"
#include "platform/core/Singleton.h"

namespace tavlo {

class ObjectPoolSimple;
class SceneObject;
class TavloLetter;
class Text;
class WordLevel;

// How the last generation went, for the level checker, the benchmark and the log.
struct LayoutReport {
  int candidates = 0;           // accepted grids (five unless the attempt budget ran out)
  int attempts = 0;             // grids built and checked
  bool relaxedFullRatio = false;
  bool relaxedOtherWord = false;
  bool usedFallback = false;    // no grid passed the checks; the fallback layout was used
  bool grewGrid = false;        // the fallback needed a larger used area than the letter count gives
  int droppedWords = 0;         // words with no blocks (empty, or beyond the 13 × 12 grid)
  double elapsedMs = 0;
};

// The fixed first-level layout of the tutorial: per word (0, 1, 2) the (row, column) of each letter,
// and optionally the grid it fixes instead of the computed one.
struct GuideLayoutTable {
  std::vector<std::vector<std::pair<int, int>>> words;
  int rows = 0, columns = 0;  // 0: keep the computed grid
  float letterSize = 0;
};

class TavloLetterLayout : public SingleInstance<TavloLetterLayout> {
 public:
  static constexpr int MaxHeight = 13;
  static constexpr int MaxWidth = 12;
  static constexpr float defaultLetterOffset = 4;
  static constexpr float shadowOffset = -6.6f;
  static constexpr float kReferenceLetterSize = 130;  // the block size the artwork is drawn for

  // Relaxation times of the shape checks (milliseconds since generation started).
  static constexpr double kFullRatioRelaxMs = 150;
  static constexpr double kOtherWordRelaxMs = 500;
  // Levels up to this number may drop the corner, isolation and ambiguity rules.
  static constexpr int kFullRatioRelaxMaxLevel = 9;
  // Budgets that keep a level which can never be laid out from stalling the game.
  static constexpr int kMaxRestartsPerGrid = 40;   // whole-grid restarts inside one CalLevelLayout2
  static constexpr int kMaxLayoutAttempts = 200000;  // grids over all five candidates (a clock that stands still)
  static constexpr double kGiveUpMs = 1500;          // well after both relaxations: generation stops
  static constexpr long kMaxPathSteps = 200000;    // path steps inside one CalLevelLayout2

  static inline int curHeight = 0;
  static inline int curWidth = 0;
  static inline float letterSize = 0;
  static inline bool isSceneInAnimPlay = false;

  std::vector<std::string> levelWords;
  int offset = 0;
  std::map<float, LetterMap> levelLayouts;
  std::vector<LetterVertex*> vertexPath;  // a stack: back() is the top
  std::map<int, std::vector<LetterVertex*>> wordVertextDic;
  bool SkipFullRatioCheckout = false;
  bool SkipCheckoutOtherWord = false;
  OrderedMap<int, std::vector<TavloLetter*>> wordLayoutDic;
  ObjectPoolSimple* objectPool = nullptr;
  SceneObject* letterParent = nullptr;
  SceneObject* lineParent = nullptr;
  Text* levelTitle = nullptr;
  int GuideIndex = 0;

  // Board state that a new level resets (the selection, boosters, colours and markers use it).
  bool isShuffleAnimPlaying = false;
  bool wordAnimPlay = false;
  int colorIndex = 0;
  std::vector<TavloLetter*> lineRectStack;
  int revealIndex = -1;
  bool isWholeWordShow = false;
  std::vector<int> otherWordIndex;
  std::map<int, int> wordColorDic;
  bool UpOrDown = true;

  // The level the board shows; the progress store's current level when it is wired in.
  std::shared_ptr<WordLevel> currentLevel;
  // Milliseconds from an arbitrary start; tests replace it to reach a relaxation without waiting.
  std::function<double()> millisecondClock;
  // The tutorial's fixed first-level layout for the current language; none: generate as usual.
  std::function<std::optional<GuideLayoutTable>()> guideLayoutSource;

  LayoutReport lastLayoutReport;

  TavloLetterLayout();

  virtual float PanelHeight() const { return 924; }
  void Awake() override;
  void OnEnable() override;
  void Start() override;

  virtual void GameInit();
  virtual void CalLetterSize();
  virtual void SetLetterPanelPos();
  void Calculation();
  // Steps 2–4 of the generation without creating blocks: fills letterMap and lastLayoutReport. The
  // shuffle passes its own shorter relaxation times.
  void GenerateLayout(double fullRatioRelaxMs = kFullRatioRelaxMs, double otherWordRelaxMs = kOtherWordRelaxMs);
  void GuideLayout();
  // Lays every word into the cleared `map`; false when the restart budget ran out.
  bool CalLevelLayout2(const LetterMap& map);
  int GetNextVertex2(LetterVertex* cell, int direction);
  bool CheckoutLayout(const LetterMap& map);
  bool CheckoutSingle(const LetterMap& map);
  float CalWeight2(const LetterMap& map);
  LetterMap GetProperlyLayout();
  void LayoutAction();
  void SortWordLayoutDic();
  void CalculateLayoutPos(const LetterMap& map);
  void AfterAnim();
  void EnableGuideWord();
  TavloLetter* GetCellObject();
  // Returns every block under letterParent to the pool.
  void ReturnAllCell();

  // The letters of word `w` as blocks show them (one per character).
  const std::vector<std::string>& WordLetters(int w) const;
  const std::vector<std::vector<std::string>>& AllWordLetters() const { return wordLetters_; }
  int LevelOrder() const;
  // The centre of cell (row, column) on the board, from letterParent's lower-left corner.
  static Vector2 CellCentre(int row, int column);

  // Steps of a new level that the answer panel, persistence, colours, boosters and entry animation
  // provide; in this class they do nothing.
  virtual void ClearLevelWordObj() {}
  virtual void WordPanelLayout() {}
  virtual void LoadLevelWordState() {}
  // Without saved layouts nothing is restored; the old blocks still go back to the pool.
  virtual bool LoadLayout() {
    ReturnAllCell();
    return false;
  }
  virtual void SaveLayout() {}
  virtual bool HasStoredWholeWord() const { return false; }
  virtual bool IsDailyMode() const { return false; }
  virtual void ClearSaveKey() {}
  virtual void StartEntryAnimation() {}
  virtual void RestoreFoundWordDecoration() {}
  virtual void PlaceRewardLetters() {}
  // A block leaves its old place (shuffle): its merged-shape decoration goes.
  virtual void ClearAnchor(TavloLetter*) {}

 private:
  void PrepareWords();
  LetterMap FallbackLayout(LetterMap bestRejected);
  int FailedRule(const LetterMap& map);
  void EnsureParts();
  void PlaceBlock(TavloLetter* block, LetterVertex& cell);
  double NowMs() const;

  std::vector<std::vector<std::string>> wordLetters_;
  int placeableWords_ = 0;  // non-empty words
};

}  // namespace tavlo
