// The daily challenge's calendar screen: its controller's fades, the month grid and its day cells, the
// play button and the star that lands on today's cell after a daily level.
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
#include "screens/FadingViewController.h"
#include "uikit/ElementRef.h"

namespace tavlo {

class CompleteStar;
class DailyReward;

// Scene singleton of the calendar screen; the calendar state machine presents the screen through it.
class CalendarViewController : public FadingViewController<CalendarViewController> {
 public:
  static inline Event<> onViewWillAppear;
  static inline Event<> onViewWillDisAppear;

  ElementRef<RectTransform> background;

  void ViewWillAppear() override;
  void ViewWillDisappear() override;
  void Awake() override { Instance = this; }
  void OnEnable() override { Instance = this; }
};

// One day of the month grid.
class CalendarItem : public Behaviour {
 public:
  // The looks of CompareNew: a past day, today, a day to come.
  enum Kind { Past = 0, Today = 1, Future = 2 };
  // setxing: the slot hidden, a slot without a star (dimmed), an earned star (white).
  enum StarState { NoSlot = -1, Empty = 0, Earned = 1 };

  ElementRef<Text> text;
  ElementRef<Image> bg;
  ElementRef<Image> xing;  // the star slot
  int day = 0;
  int starState = NoSlot;

  void setText(int num);
  void setColor(Color colour, const std::string& sprite);
  void setxing(int state);
  // The landing star's first (begin) and last moment on this cell: dimmed, then earned.
  void OnPlayStarAnim(bool begin);
  RectTransform* StarSlot() { return xing ? xing->rectTransform() : nullptr; }
  void Awake() override { ResolveAll(); }

 private:
  void ResolveAll();
};

// Draws the month Current of the calendar.
class CalendarPanel : public Behaviour {
 public:
  std::string dayItem = "UI/CalendarItem";
  ElementRef<RectTransform> Content;
  ElementRef<Text> DayText;
  ElementRef<Text> MonthText;
  ElementRef<Text> YearText;
  float space = 8;
  Vector2 cellSize{124, 130};
  // By CalendarItem::Kind: the day number's colours, and the two cell pictures (an ordinary day, today).
  std::vector<Color> textColors{Color::white(), Color::white(), Color::white()};
  std::vector<std::string> bgSprites{"", ""};
  std::vector<CalendarItem*> dayarr;
  CalendarItem* curItem = nullptr;
  int rows = 0;

  // The grid of the shown month: places, looks and stars of its days, the grid's height and scroll.
  void init();
  void Creat(int days, int firstday, Vector2 size);
  void DayState();

  void Start() override;
};

// The calendar's play button, the daily level's draw and start, and the landing star.
class CalendarViewManager : public Behaviour {
 public:
  static constexpr int kDailyFirstIndex = 100, minWordNum = 10;

  // Handed over by the level-complete screen after a daily level; the next appearance lands it.
  static inline WeakRef<CompleteStar> completeStar;

  ElementRef<Button> playBtn;
  ElementRef<Text> playText;
  ElementRef<RectTransform> tip;
  ElementRef<CalendarPanel> panel;
  ElementRef<DailyReward> reward;
  bool playBtnClick = false;

  // The landing star's timings and sizes.
  float starStartWait = 0.3f, starMoveDelay = 0.3f, starMoveDuration = 1;
  Vector2 starSlotSize{30, 28};
  float starResizeDuration = 0.3f, starBurstScale = 5, starBurstDuration = 0.5f;
  float progressFillDuration = 0.3f;
  int starSortingOrder = 11;

  // The 0-based index of today's daily level of the current language: the stored one, or a new draw
  // among the levels after the first 100 with at least minWordNum words, stored. −1 when the level
  // list holds no such level.
  static int GetDaliyLevelIndex();
  static int GetRandomLevelIndex(int& minWords);
  // The daily start shared by this screen's play button and the home screen's daily button: today's
  // daily level in the daily mode, or, when it is done, home (from here) or this screen (from home).
  static void StartDaily(bool fromHome);

  void OnPlayBtnClick();
  void StarAnim();
  void ShowPlayState();

  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void OnAppear();
  void OnDisappear();
  void FinishStar();
  Subscriptions listeners_;
  SequencePtr starSequence_;
  TweenPtr starWait_;
  bool started_ = false;
};

inline constexpr const char* kCalendarScreenLayout = "UI/Calendar";

// Fills the calendar screen object: the layout (or, without it, a bare controller and manager).
void BuildCalendarScreen(SceneObject* screen);

// The layout readers of the calendar screen's components, the chests' among them.
void RegisterCalendarScreenLayoutComponents();

}  // namespace tavlo
