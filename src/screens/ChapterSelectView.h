// The chapter screen: its controller, the list of chapter rows on the table view, each row's series
// buttons in their three states, and the pool the buttons come from.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "content/WordLevel.h"
#include "platform/core/Event.h"
#include "platform/core/Singleton.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ScrollRect.h"
#include "progress/ScreenFlags.h"
#include "screens/EntranceAnimations.h"
#include "screens/FadingViewController.h"
#include "screens/GUITableView.h"
#include "uikit/ElementRef.h"

namespace tavlo {

enum class WordSetState : int32_t { Complete = 0, Playing = 1, Lock = 2 };

// One series button of a chapter row.
class WordSetBtn : public EntranceAnimated {
 public:
  // Series taps wait while the chapter screen celebrates a finished series.
  static inline bool buttonCanResponse = true;

  std::shared_ptr<WordSeries> data;
  WordSetState state = WordSetState::Lock;
  ElementRef<Text> wordSetNameText;
  ElementRef<RectTransform> AnimateCircle;
  ElementRef<RectTransform> lockImage;
  ElementRef<RectTransform> shadow;
  ElementRef<RectTransform> circleRT;
  ElementRef<Image> circleImage;
  ElementRef<Button> btn;
  ElementRef<Image> ringImage;
  Vector2 completeCircleSize{150, 150}, playingCircleSize{170, 170}, lockedCircleSize{130, 130};
  Color fillColor = Color::white();

  void setView(std::shared_ptr<WordSeries> series, WordSetState value);
  void GoToThisSet();
  // The unlock of the next series (0.6 s) and the close of the finished one (0.6 s, then the ring goes).
  void LockedToPlaying();
  void PlayingToComplete();

  void Awake() override;
  void OnDestroy() override { listeners_.Clear(); }

 private:
  void ResolveAll();
  Subscriptions listeners_;
};

// The pool of series buttons, shared by every row: buttons are made from their template only when
// none is idle.
class WordSetObjectPool : public SingleInstance<WordSetObjectPool> {
 public:
  static constexpr const char* kButtonTemplate = "UI/WordSetBtn";
  std::vector<WeakRef<WordSetBtn>> idle;  // a stack: the back is the top
  int created = 0;
  WordSetBtn* New(RectTransform* parent);
  void Return(WordSetBtn* button);
  void Awake() override;
  void OnEnable() override { Instance = this; }
};

// One chapter row.
class ChapterSelectViewCell : public Behaviour {
 public:
  // A chapter of at most this many series sits on the narrow tray.
  static constexpr int kNarrowTraySeries = 4;
  static constexpr float kNarrowTrayScale = 0.6f;
  static inline const Vector2 kTraySize{956, 200}, kBadgeAt{-31, 66}, kNarrowBadgeAt{-190, 66};

  std::shared_ptr<WordChapter> chapter;
  int chapterIndex = -1;
  ElementRef<Image> bgImg;
  ElementRef<Image> bgImgColorMask;
  ElementRef<Text> chapterNameText;
  ElementRef<RectTransform> wordSetTrayIMGRt;
  ElementRef<RectTransform> wordsetGrid;
  ElementRef<Text> chapterProgressText;
  ElementRef<RectTransform> chapterCompletedBadge;
  ElementRef<Text> CompleteChapterText;
  ElementRef<CanvasGroup> CompletedChapterCanvasGroup;
  std::vector<WordSetBtn*> setOnTray;
  WordSetBtn* currentPlayingSetBtn = nullptr;

  // Row `index`'s picture among `pictures`: the first picture belongs to the first chapter alone,
  // the others take turns.
  static int PictureIndex(int index, int pictures);

  void SetUp(std::shared_ptr<WordChapter> value, int index, const std::vector<std::string>& pictures);
  void Reset();
  void RefreshProgressText();
  // The row's button of the series holding `level`; null when none does.
  WordSetBtn* ButtonOfLevel(int level) const;
  // The finished chapter's row turns complete; the next chapter's row comes out of the dimming.
  void CompleteChapterAnimation();
  void StartPlayingAnimation();
  // The tray's buttons come in one after another, and go from the last to the first.
  static constexpr float kButtonEntranceStep = 0.15f;
  void PlayEntrance();
  void PlayExit();

  void Awake() override { ResolveAll(); }

 private:
  void ResolveAll();
  void LayoutSeriesButtons();
};

// Scene singleton of the chapter screen; the chapter state machine presents it through it.
class SelectChapterViewController : public FadingViewController<SelectChapterViewController> {
 public:
  Event<> onViewWillAppear;
  Event<> onViewWillDisAppear;
  // The row pictures, resource paths.
  std::vector<std::string> chapterbgSprites;

  void ViewWillAppear() override;
  void ViewWillDisappear() override;
  void Awake() override { Instance = this; }
  void OnEnable() override { Instance = this; }
};

// The list of chapters: the table view's data source and delegate (or the chapter grid's delegate).
class ChapterGrid;

class ChapterSelectView : public SingleInstance<ChapterSelectView>,
                          public UITableViewDataSource,
                          public UITableViewDelegate {
 public:
  static constexpr int kRowObjects = 8, kOverBoundRows = 2;
  static constexpr float kRowHeight = 452, kRowWidth = 1080;
  // The next chapter's row starts playing this long after the finished one turned complete.
  static constexpr float kNextChapterDelay = 0.6f;
  static inline bool& FinishSeries = ChapterSelectFlags::FinishSeries;
  static inline bool& FinishChapter = ChapterSelectFlags::FinishChapter;

  ElementRef<RectTransform> loopScrollRect;
  ElementRef<ScrollRect> scrollRect_loop;
  ElementRef<RectTransform> blockLayer;
  // The table view's pieces, built in the list when it starts.
  ElementRef<RectTransform> itemRect;
  std::string cellPrefab = "UI/ChapterRow";
  std::vector<ChapterSelectViewCell*> itemCell;
  ChapterSelectViewCell* currentPlayingCell = nullptr;
  WeakRef<GUITableView> table;
  // A layout may put a ChapterGrid on the list instead: the rows are then bound through it.
  WeakRef<ChapterGrid> grid;

  int numbersOfRowCount() override { return kRowObjects; }
  int numbersOfOverBoundRowCount() override { return kOverBoundRows; }
  int numbersOfTotalRowCount() override;
  float rowHeight() override { return kRowHeight; }
  float rowWidth() { return kRowWidth; }
  void onReuseCell(GUITableViewCell* cell, int index) override;
  void onSetupCell(GUITableViewCell* cell, int index) override;

  // The list's vertical position that brings chapter `index` of `count` to the top, for a viewport
  // `viewHeight` units high.
  static float ScrollPosition(int index, int count, float viewHeight);
  void FindCurrentRow();
  void ScrollToCurrentChapter();

  // While the tutorial of the first finished series is shown, the button of the series being played
  // draws and takes taps above its overlay. The tutorial controller calls these with its type.
  static constexpr const char* kTutorialType = "FirstCompleteOneScript";
  static constexpr int kTutorialSortingOrder = 12;
  void OnGuideViewPresent(const std::string& type);
  void OnGuideViewDismiss(const std::string& type);

  void Awake() override;
  void Start() override;
  void OnEnable() override { Instance = this; }
  // Series taps held after a finish are allowed at once: nothing is left to re-enable them later.
  void OnDisable() override;
  void OnDestroy() override { listeners_.Clear(); }

 private:
  void OnAppear();
  void OnDisappear();
  void PositionList();
  void BuildTable();
  // After a finished series or chapter: the rows move from how they stood to how they stand now.
  void UnlockStep();
  ChapterSelectViewCell* RowOfChapter(int index) const;
  // A language change: the rows of the new catalogue, on a table made anew.
  void RebuildList();
  static ChapterSelectViewCell* RowOf(GUITableViewCell* cell);
  Subscriptions listeners_;
  // The button raised above the tutorial's overlay, until the tutorial goes.
  WeakRef<WordSetBtn> raised_;
};

inline constexpr const char* kChapterScreenLayout = "UI/SelectChapter";

// Fills the chapter screen object: the layout (or, without it, a bare controller).
void BuildChapterScreen(SceneObject* screen);

void RegisterChapterScreenLayoutComponents();

}  // namespace tavlo
