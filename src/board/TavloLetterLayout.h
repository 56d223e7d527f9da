// The board controller: sizes the grid, lays the level's words out as blocks and keeps word → blocks.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/GradientColor.h"
#include "board/LayoutGenerator.h"
#include "board/LayoutJob.h"
#include "board/LetterVertex.h"
#include "board/OrderedMap.h"
#include "platform/core/Routine.h"
#include "platform/core/Singleton.h"

namespace tavlo {

class CanvasGroup;
class LevelWord;
class ObjectPoolSimple;
class RectTransform;
class SceneObject;
class TavloLetter;
class Text;
class WordLetter;
class WordLevel;

// The fixed first-level layout of the tutorial: per word (0, 1, 2) the (row, column) of each letter,
// and optionally the grid it fixes instead of the computed one.
struct GuideLayoutTable {
  std::vector<std::vector<std::pair<int, int>>> words;
  int rows = 0, columns = 0;  // 0: keep the computed grid
  float letterSize = 0;
};

class TavloLetterLayout : public SingleInstance<TavloLetterLayout> {
 public:
  static constexpr int MaxHeight = LetterGrid::kRows;
  static constexpr int MaxWidth = LetterGrid::kColumns;
  static constexpr float defaultLetterOffset = 4;
  static constexpr float shadowOffset = -6.6f;
  static constexpr float kReferenceLetterSize = 130;  // the block size the artwork is drawn for
  static constexpr int kLayoutCandidates = tavlo::kLayoutCandidates;

  // Relaxation times of the shape checks at level start (milliseconds since generation started).
  static constexpr double kFullRatioRelaxMs = LayoutBudget::kFullRatioRelaxMs;
  static constexpr double kOtherWordRelaxMs = LayoutBudget::kOtherWordRelaxMs;

  static inline int curHeight = 0;
  static inline int curWidth = 0;
  static inline float letterSize = 0;
  static inline bool isSceneInAnimPlay = false;

  std::vector<std::string> levelWords;
  int offset = 0;
  std::map<float, LetterMap> levelLayouts;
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
  // The word-colour counter: the gradient the selection shows; a found word takes colorIndex − 1.
  static inline int colorIndex = 0;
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

  // A new level's layout is generated on a worker thread and its blocks appear on the first frame after
  // it is done (the game turns this on). Off, the blocks are there when GameInit returns.
  static inline bool layoutOffFrame = false;
  // Runs on the layout worker before it generates (tests hold a layout back with it).
  static inline std::function<void()> beforeLayoutWork;
  // A layout is being generated off the frame (a new level's or a shuffle's): the boosters wait for it.
  bool LayoutPending() const { return layoutJob_ != nullptr; }

  TavloLetterLayout();
  ~TavloLetterLayout() override;

  virtual float PanelHeight() const { return 924; }
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  // Takes a layout finished off the frame over: its blocks, their entry and the coin letters.
  void Update() override;
  void OnDisable() override;

  virtual void GameInit();
  virtual void CalLetterSize();
  // The block size that fits curHeight × curWidth blocks into the board area.
  void FitLetterSizeToGrid();
  virtual void SetLetterPanelPos();
  void Calculation();
  // Steps 2–4 of the generation without creating blocks: GenerateBlockLayout on this board's words, grid,
  // relaxations, clock and the global random generator; fills letterMap, levelLayouts, the relaxations
  // and lastLayoutReport. The shuffle passes its own shorter relaxation times.
  void GenerateLayout(double fullRatioRelaxMs = kFullRatioRelaxMs,
                      double otherWordRelaxMs = kOtherWordRelaxMs);
  void GuideLayout();
  // The rows and columns the tutorial's first-level table fixes instead of CalLetterSize (within the
  // 13 x 12 grid); none when it keeps the computed grid.
  static std::optional<std::pair<int, int>> FixedGrid(const GuideLayoutTable& table);
  // Puts the board on the grid `table` fixes, with the table's block size when it gives one.
  void UseFixedGrid(const GuideLayoutTable& table);
  // The steps of the generation (LayoutGenerator) on this board's words, grid and relaxations.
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
  // The board entry of a new or restored layout (LetterAnim).
  virtual void StartEntryAnimation();
  bool IsEntering() const { return entryRoutine_.running(); }

  // ---- the level in progress in the store (BoardPersistence.cpp) ----
  // Restores the stored layout of the current level: blocks, flags, colour counter and word colours.
  // False (nothing of it left on the board) when there is none or it does not fit the level.
  virtual bool LoadLayout();
  // Writes wordLayoutDic and colorIndex as the stored layout; nothing when there are no words.
  virtual void SaveLayout();
  // Creates the block of one restored cell; numbers: found flag, hinted flag, row, column.
  TavloLetter* LoadLayoutAction(LetterVertex& cell, const std::array<int, 4>& numbers);
  // A hash of the answer words joined without separator (compared with an older build's stored one).
  int GetLevelHash() const;
  // Rebuilds wordColorDic from the stored finding order (the first index found keeps its colour).
  void LoadWordCorlor();
  // Stores revealIndex as the whole-word reveal of the level.
  void SaveRevalWord();
  bool HasStoredWholeWord() const;
  // True when a whole-word reveal is stored; the blocks then enter from below (UpOrDown false).
  bool GetIsWholeWordShowOnLoad();
  // After the play screen's title intro: brings the stored whole-word reveal back.
  virtual void LoadRevealWholeWord();
  // levelWords[revealIndex], "" when it names no word.
  std::string GetRevealWord() const;
  // The marker of every restored found word: its middle block goes onto lineRectStack.
  void CreatePoint();
  // The merged shapes of a restored board, rebuilt word by word.
  void SetLetterRect();
  // Draws the marker of a found word again after a restore (word, index); the markers plug in here.
  std::function<void(const std::string&, int)> createMarkerOnLoad;
  // Draws the marker of a word the hint completed (a swiped word's marker follows the selection's event).
  std::function<void(const std::string&)> createMarker;
  // Deletes the older keys of the level before a fresh layout and resets its found words.
  virtual void ClearSaveKey();
  // The coin letters of a reward level (RewardLetterManager).
  virtual void PlaceRewardLetters();
  // A block leaves its old place (shuffle): its merged-shape decoration goes.
  virtual void ClearAnchor(TavloLetter* block);

  // ---- the pieces of found words' merged shapes (pooled; TavloLetter attaches them) ----
  ObjectPoolSimple* SucceedObjectPool = nullptr;
  ObjectPoolSimple* SucceedObject2Pool = nullptr;
  ObjectPoolSimple* anchorObjPool = nullptr;
  // A piece taken from its pool and reset; null without a board object.
  SceneObject* GetSucceedObject();
  SceneObject* GetSucceedObject2();
  SceneObject* GetAnchor();
  void ReturnSucceedObj(SceneObject* piece);
  void ReturnSucceedObj2(SceneObject* piece);
  void ReturnAnchor(SceneObject* piece);

  // The swipe: the blocks of the current selection in the order they were added (back() is the top).
  static inline std::vector<TavloLetter*> selectedLetters;

  // A new answer word was spelled (the selection handler's first listener): colour, found blocks,
  // panel, stored state, and 0.5 s later the end of the word's animation.
  void OnNewWordMatch(const std::string& word);
  // Fills otherWordIndex with the word of every picked block that is not part of word `index`.
  bool CheckoutPickupedWord(int index);
  // Word `index` was spelled through other words' blocks: its own blocks become found, the others
  // go back to their look.
  void DoWhenWrong(int index);
  // Lays the same words out anew and moves the blocks there (the booster charges around it).
  void Shuffle();
  // The blocks onto the shuffle's new grid (letterMap), stored, and their move.
  void MoveBlocksToShuffledLayout();
  void ShuffleAnim();
  // Every newly found answer word, swiped or completed by hints: the praise counts it, screen changes
  // wait while its animation plays (wordAnimPlay), and AfterSuccedAnim ends it.
  void PlayWordAnimation();
  void StopWordAnimation();
  // `serial` is the animation's number: words found less than an animation apart overlap, and only
  // the latest one's end stops the guard and completes the level. The earlier ones' ends see a
  // complete level too, but completing it there would complete it (and move progress on) once per
  // word, and the screen change would come while the last word still plays, which refuses it.
  Routine AfterSuccedAnim(int serial);
  int wordAnimationSerial = 0;
  // The praise ribbon counts every newly found answer word, on whichever board found it; the
  // composition plugs the play screen's ribbon in here.
  static inline std::function<void()> crossWordCount;
  // Raised as a found word's animation starts and ends: the screens hold their switches meanwhile.
  static inline Event<> onWordAnimPlaying;
  static inline Event<> onWordAnimStop;
  // Seconds between a found word and the end of its animation (the trivia board waits longer).
  virtual float SuccessAnimSeconds() const { return 0.5f; }
  // The answer panel's reaction to a found word; nothing in this class.
  virtual void LevelWordMatchAction(const std::string& /*word*/, int /*colorIndex*/, bool /*isHintMatch*/) {}
  virtual void SaveWordColor(int index);
  // Letter squares of the answer panel; this board has none.
  virtual WordLetter* GetWordLetter() { return nullptr; }
  virtual void ReturnWordLetter(WordLetter* /*square*/) {}
  // The meaning of a found word (English only): the dictionary screen plugs in here.
  virtual void ShowWordExplanation(int belongIndex);
  std::function<void(const std::string&)> openSimpleDictionary;
  // The answer panel's state that the entry animation and the flying letters share.
  std::vector<LevelWord*> levelWordObjList;  // slot i is word i
  CanvasGroup* wordPanelCanvas = nullptr;
  static inline float levelWordSize = 60;
  // ---- word colours ----
  static constexpr int kColorCount = 17;
  // The 17 gradients as (begin, end), set when the board object is constructed.
  std::array<std::pair<Color, Color>, kColorCount> letterColorGroup = DefaultLetterColorGroup();
  // Built from letterColorGroup when the board is created; the getters fill it from the default
  // table when no board has been created yet.
  static inline std::vector<GradientColor> letterColorList;
  void InitLetterColor();
  static const std::array<std::pair<Color, Color>, kColorCount>& DefaultLetterColorGroup();
  // colorIndex += 1, wrapping from 16 back to 1 (gradient 16 shows on selections, never on a found word).
  static void AddColorIndex();
  // Gradient i; for i outside 0..16 a random one.
  static const GradientColor& GetGradientColorByIndex(int i);
  static Color GetLetterCorlorByIndex(int i);
  static Color GetCurrentColor();
  // The saved colour of found word w (wordColorDic); a random one when the word has none.
  Color GetWordLoadCorlor(int w) const;

  // ---- entry and exit ----
  // The timed entry of every block from off-screen, row by row; the panel fades in at the end.
  Routine LetterAnim(bool isload, bool isEnter);
  // The delay between rows and between columns of the entry.
  static float EntryRowDelay(int rows);
  static float EntryColumnDelay(int columns);
  // The entry delay of the block in (row, column).
  static float EntryDelay(int row, int column, bool upOrDown);
  // How far above (or below) its place a block starts its entry.
  static float EntryDistance();
  void EnterAnim();
  void ExitAnim();
  // After the entry; the trivia board uses it.
  virtual void AnimStop() {}
  // The play screen's appear and disappear effects (may be absent).
  SceneObject* appear = nullptr;
  SceneObject* disappear = nullptr;
  // The trivia board answers true; blocks then follow its cards instead of the word colour.
  virtual bool IsTriviaBoard() const { return false; }
  virtual int CurrentCardIndex() const { return 0; }

  // ---- boosters (Boosters.cpp): hint, whole word, shuffle ----
  // Flight start points: the booster buttons and the word tray (absent: the board's own centre).
  RectTransform* hintRect = nullptr;
  RectTransform* wholeWordRect = nullptr;
  RectTransform* pickUpBGRect = nullptr;
  // Set while a hint-completed word waits for its 0.8 s; the hint ignores taps meanwhile.
  bool hintButtonLocked = false;
  // The hint: reveals the next letter of the word already being hinted, or of the first missing word.
  virtual void RandomRevealOneLetter();
  virtual void RevealOneLetterAction(int wordIndex, int letterIndex, TavloLetter* block, bool wordComplete);
  Routine HintSucceed(int wordIndex);
  // A restored word whose every letter is hinted but which is not found yet (the game ended in the
  // 0.8 s before the hint completed it) is completed as the hint would have, once the board has entered.
  Routine FinishHintedWords();
  // The smallest word index that has a hinted block, or -1.
  int HasAnyHintLetter() const;
  // The whole-word booster (the plain board shows the word in the tray).
  virtual void RandomRevealOneWord();
  std::vector<TavloLetter*> GetTavloLetters(int index) const;
  void OnShuffleBtnClick();
  void UpdateShufflePlayFlag() { isShuffleAnimPlaying = false; }
  void PlayAfterAnimWithDelay() {
    Invoke("AfterAnim", 0.5f, [this] { AfterAnim(); });
  }
  // The next word after revealIndex (wrapping to 0 after the last) whose second block is not found; -1.
  int NextMissingWordIndex() const;

  // Relaxation times of the shuffle's generation (milliseconds).
  static constexpr double kShuffleFullRatioRelaxMs = 100;
  static constexpr double kShuffleOtherWordRelaxMs = 200;

 private:
  void PrepareWords();
  // What GenerateBlockLayout and the single steps are given: this board's words, grid and relaxations.
  LayoutRequest Request() const;
  // The budget of a generation that starts now, on this board's clock.
  LayoutBudget Budget(double fullRatioRelaxMs, double otherWordRelaxMs) const;
  // Makes a generation's result the board's grid, relaxations and report, logging what went wrong.
  void TakeLayoutResult(const LayoutResult& result);
  // What a layout made off the frame is for: a new level's blocks, or the shuffle's new places.
  enum class OffFrameLayout { NewLevel, Shuffle };
  // Starts a generation on a worker; false when it is to run in this frame.
  bool StartLayoutOffFrame(OffFrameLayout use, double fullRatioRelaxMs, double otherWordRelaxMs);
  void FinishLayoutOffFrame();
  OffFrameLayout offFrameUse_ = OffFrameLayout::NewLevel;
  void EnsureParts();
  void PlaceBlock(TavloLetter* block, LetterVertex& cell);

  // OnNewWordMatch listens to the selection handler from the board's creation (or first frame).
  void SubscribeWordMatch();
  bool wordMatchSubscribed_ = false;
  RoutineHandle entryRoutine_;
  RoutineHandle finishHintedRoutine_;

  std::vector<std::vector<std::string>> wordLetters_;
  std::unique_ptr<LayoutJob> layoutJob_;
};

}  // namespace tavlo
