// The calendar screen: the month grid, the play button's daily start, the landing star and the readers
// of the screen's layout.
#include "screens/CalendarView.h"

#include <algorithm>

#include "content/LanguageService.h"
#include "content/LevelData.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/resources/Resources.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/tween/Shortcuts.h"
#include "platform/tween/UiShortcuts.h"
#include "platform/ui/ParticleSystem.h"
#include "progress/DailySave.h"
#include "progress/GameData.h"
#include "progress/GameInfoHolder.h"
#include "screens/ApplicationSceneManager.h"
#include "screens/CompleteGameView.h"
#include "screens/DailyReward.h"
#include "uikit/LayoutComponents.h"
#include "uikit/UiPalette.h"

namespace tavlo {

namespace {

// Runs the calendar screen from its appearance to the start of a daily level. The controller
// raises static events; the manager answers them by loading the daily save, having the panel draw
// the month, setting up the chests and landing a star if one was handed over. That order matters,
// because the star flies to the cell of today that the panel has just placed. The play button
// leads to a stored or newly drawn level, made current in GameInfoHolder before the scene changes.
// Layout readers registered at the end create the components and fill their element references,
// which are resolved later.
constexpr const char* kLog = "[CalendarViewManager] ";

// Accepts null, so callers can pass the result of an element reference without checking it first.
void SetActive(RectTransform* rt, bool on) {
  if (rt) rt->gameObject->SetActive(on);
}

// The level, its series and its chapter become the current ones.
void MakeCurrent(const std::shared_ptr<WordLevel>& level) {
  GameInfoHolder* holder = GameInfoHolder::Instance;
  if (!holder || !level) return;
  holder->SetCurrentLevel(level);
  holder->currentSeries = level->Series();
  // The chapter follows from the series just set. A level without a series clears the chapter, so
  // the previous level's chapter does not linger.
  holder->currentChapter = holder->currentSeries ? holder->currentSeries->Chapter() : nullptr;
}

// Points into LevelData's own list, not a copy, and is null while LevelData has no instance.
// Callers test both the pointer and their index.
std::vector<std::shared_ptr<WordLevel>>* Levels() {
  return LevelData::Instance ? &LevelData::Instance->allLevelsData : nullptr;
}

}  // namespace

// ---- CalendarViewController ----

void CalendarViewController::ViewWillAppear() {
  // Set before the event is raised: a manager whose Start comes later has missed the event and
  // reads this flag to catch up.
  shown = true;
  Root()->SetActive(true);
  if (RectTransform* bg = background.Resolve(*this, "CalendarViewController's \"background\""))
    SetActive(bg, true);
  // Raised once the root and background are active, so listeners draw on a visible screen, and
  // before the fade begins.
  onViewWillAppear();
  FadeIn();
}

void CalendarViewController::ViewWillDisappear() {
  shown = false;
  // Raised before the fade-out, so the manager settles the star and saves first. The background is
  // switched off in the callback handed to FadeOut, not at once.
  onViewWillDisAppear();
  FadeOut([this] { SetActive(background.get(), false); });
}

// ---- CalendarItem ----

void CalendarItem::ResolveAll() {
  // Called by Awake and again by the setters, so the panel can fill a cell whose Awake has not run
  // yet.
  text.Resolve(*this, "CalendarItem's \"text\"");
  bg.Resolve(*this, "CalendarItem's \"bg\"");
  xing.Resolve(*this, "CalendarItem's \"xing\"");
}

void CalendarItem::setText(int num) {
  ResolveAll();
  day = num;
  if (Text* label = text.get()) label->text = std::to_string(num);
}

void CalendarItem::setColor(Color colour, const std::string& sprite) {
  ResolveAll();
  if (Text* label = text.get()) label->color = colour;
  // An empty sprite name leaves the picture the cell already has.
  if (Image* picture = bg.get(); picture && !sprite.empty()) picture->SetSprite(sprite);
}

void CalendarItem::setxing(int state) {
  ResolveAll();
  // The state is recorded even when the cell has no star image. With an image, NoSlot hides it,
  // Earned paints it white, and other values show it as half-transparent black.
  starState = state;
  Image* star = xing.get();
  if (!star) return;
  star->gameObject->SetActive(state != NoSlot);
  star->color = state == Earned ? Color::white() : Color(0, 0, 0, 0.5f);
}

void CalendarItem::OnPlayStarAnim(bool begin) { setxing(begin ? Empty : Earned); }

// ---- CalendarPanel ----

void CalendarPanel::Start() {
  Content.Resolve(*this, "CalendarPanel's \"Content\"");
  DayText.Resolve(*this, "CalendarPanel's \"DayText\"");
  MonthText.Resolve(*this, "CalendarPanel's \"MonthText\"");
  YearText.Resolve(*this, "CalendarPanel's \"YearText\"");
}

void CalendarPanel::init() {
  // Resolves the references here as well, since the manager can ask for a drawing before the
  // panel's own Start has run.
  Start();
  if (Text* t = DayText.get()) t->text = std::to_string(DailySave::GetNowDay());
  // Current keeps the year in x and the month in y. DailySave must already be loaded and its
  // current month set, which OnAppear does before calling init.
  if (Text* t = MonthText.get()) t->text = std::to_string(DailySave::Current.y);
  if (Text* t = YearText.get()) t->text = std::to_string(DailySave::Current.x);
  // The weekday of the 1st serves as the number of blank cells before day 1 in the top row.
  const int firstday = DateTime(DailySave::Current.x, DailySave::Current.y, 1).DayOfWeek();
  const int days = DailySave::curMonthDays;
  Creat(days, firstday, cellSize);
  // Rounds up to whole weeks. 31 days after 5 blanks give (31 + 5 + 6) / 7 = 6 rows; 30 days after
  // 5 blanks give 41 / 7 = 5.
  rows = (days + firstday + 6) / 7;
  const float step = cellSize.y + space;
  if (RectTransform* grid = Content.get()) {
    grid->sizeDelta = {grid->sizeDelta.x, step * static_cast<float>(rows)};
    // Five rows fit: a sixth, holding today, is scrolled into sight.
    const bool present = DailySave::Current == DailySave::now;
    // The sum is today's 0-based cell, and cells from 35 on lie in the sixth row. With 6 blanks,
    // day 30 is cell 35 and scrolls the grid by one step, while day 29 is cell 34 and leaves it at
    // the top.
    const bool scroll = rows == 6 && present && firstday + DailySave::GetNowDay() - 1 >= 35;
    grid->anchoredPosition = {grid->anchoredPosition.x, scroll ? step : 0};
  }
  // Has to follow Creat, which resets the star slots that the earned stars are now painted over.
  DayState();
}

void CalendarPanel::Creat(int days, int firstday, Vector2 size) {
  // Cells are reused from month to month. If no day of this month compares as today, curItem stays
  // null and StarAnim sends its star home.
  curItem = nullptr;
  SceneObject* parent = Content ? Content->gameObject : gameObject;
  for (int i = 1; i <= days; ++i) {
    CalendarItem* item = nullptr;
    if (static_cast<size_t>(i) <= dayarr.size()) {
      // Entry i - 1 belongs to day i in every month, so a reused cell keeps its number and needs
      // no new text.
      item = dayarr[static_cast<size_t>(i - 1)];
      // The switch below sets no star state for today or coming days, so a star left from the
      // previous drawing is hidden here.
      item->setxing(CalendarItem::NoSlot);
      item->gameObject->SetActive(true);
    } else {
      // Without the template a bare object takes the cell's place. The setters skip the elements
      // it lacks, and the grid keeps one entry per day.
      SceneObject* object = Resources::HasTemplate(dayItem) ? Instantiate(dayItem, parent)
                                                            : SceneObject::Create("CalendarItem", parent);
      item = object->GetComponent<CalendarItem>();
      if (!item) item = object->AddComponent<CalendarItem>();
      item->setText(i);
      object->rectTransform()->localScale = {1, 1, 1};
      dayarr.push_back(item);
    }
    // Days run left to right and then down, hence the negative y. With 3 blanks, day 10 is cell
    // 12, column 5 of row 1; at the default 124 by 130 size and spacing of 8 that is x = 660, y =
    // -138.
    const int cell = firstday + i - 1;
    RectTransform* rt = item->rectTransform();
    rt->sizeDelta = size;
    rt->anchoredPosition = {(size.x + space) * static_cast<float>(cell % 7),
                            -(size.y + space) * static_cast<float>(cell / 7)};
    // The layout may list fewer colours or pictures than there are kinds. A missing colour becomes
    // white and a missing picture an empty name, which setColor ignores.
    const auto colour = [this](size_t k) { return k < textColors.size() ? textColors[k] : Color::white(); };
    const auto sprite = [this](size_t k) { return k < bgSprites.size() ? bgSprites[k] : std::string(); };
    switch (DailySave::CompareNew(i)) {
      case -1:
        item->setColor(colour(CalendarItem::Past), sprite(0));
        // A past day starts with a dimmed star; DayState turns it white if the save records one.
        item->setxing(CalendarItem::Empty);
        break;
      case 0:
        item->setColor(colour(CalendarItem::Today), sprite(1));
        curItem = item;
        break;
      default:
        item->setColor(colour(CalendarItem::Future), sprite(0));
        break;
    }
  }
  // Cells beyond the month's end are hidden but kept. After a 31-day month, a 28-day one hides
  // entries 28 to 30.
  for (size_t k = static_cast<size_t>(std::max(days, 0)); k < dayarr.size(); ++k)
    dayarr[k]->gameObject->SetActive(false);
}

void CalendarPanel::DayState() {
  const MonthBean* month = DailySave::CurrentMonth;
  if (!month) return;
  // Recorded days count from 1. They are checked against the month's length as well as the cell
  // list, because the list can still hold hidden cells from a longer month.
  for (const DayBean& record : month->Days)
    if (record.xing > 0 && record.Day >= 1 && static_cast<size_t>(record.Day) <= dayarr.size() &&
        record.Day <= DailySave::curMonthDays)
      dayarr[static_cast<size_t>(record.Day - 1)]->setxing(CalendarItem::Earned);
}

// ---- CalendarViewManager ----

int CalendarViewManager::GetRandomLevelIndex(int& minWords) {
  // An output only: whatever the caller passed in is overwritten by the minimum word count.
  minWords = minWordNum;
  std::vector<std::shared_ptr<WordLevel>>* levels = Levels();
  const int count = levels ? static_cast<int>(levels->size()) : 0;
  // The draw repeats until it finds a level: without any it would never end.
  bool any = false;
  // Looks for one level that meets the same test as the draw and stops at the first. Null entries
  // do not count, and the first 100 levels, indexes 0 to 99, are left out.
  for (int i = kDailyFirstIndex; i < count && !any; ++i)
    any = (*levels)[static_cast<size_t>(i)] &&
          static_cast<int>((*levels)[static_cast<size_t>(i)]->LevelWords().size()) >= minWords;
  if (!any) {
    Debug::LogWarning(std::string(kLog) + "no level after the first " + std::to_string(kDailyFirstIndex) +
                      " of " + std::to_string(count) + " has " + std::to_string(minWords) +
                      " words: there is no daily level");
    return -1;
  }
  for (;;) {
    // Unfit levels are drawn again, not replaced by a neighbour, so the fit ones keep equal
    // chances. The upper bound must be exclusive because the result indexes the list directly.
    const int index = Random::Range(kDailyFirstIndex, count);
    const std::shared_ptr<WordLevel>& level = (*levels)[static_cast<size_t>(index)];
    if (level && static_cast<int>(level->LevelWords().size()) >= minWords) return index;
  }
}

int CalendarViewManager::GetDaliyLevelIndex() {
  std::vector<std::shared_ptr<WordLevel>>* levels = Levels();
  const int count = levels ? static_cast<int>(levels->size()) : 0;
  const std::string key = GameData::DailyLevelIndexKey();
  if (PlayerPrefs::HasKey(key)) {
    // The index is stored plus one: level index 137 is saved as 138. A stored 0 therefore becomes
    // -1, which fails the range check and leads to a new draw, as does an index past the end of a
    // shorter list.
    const int stored = PlayerPrefs::GetInt(key, 0) - 1;
    if (stored >= 0 && stored < count) return stored;
    Debug::LogWarning(std::string(kLog) + "\"" + key + "\" holds " + std::to_string(stored + 1) +
                      ", not a level of " + std::to_string(count) + ": a new daily level is drawn");
  }
  int minWords = minWordNum;
  const int index = GetRandomLevelIndex(minWords);
  // A failed draw is not stored, so the next call tries again.
  if (index >= 0) PlayerPrefs::SetInt(key, index + 1);
  return index;
}

void CalendarViewManager::StartDaily(bool fromHome) {
  ApplicationSceneManager* scenes = ApplicationSceneManager::Instance;
  std::vector<std::shared_ptr<WordLevel>>* levels = Levels();
  const int unlock = GameData::UnlockLevel();
  // The unlocked level counts from 1, so level 1 is index 0. It is made current first, so it is in
  // place if the daily is already done; otherwise the daily level replaces it below. A number past
  // the list's end changes nothing.
  if (levels && unlock >= 1 && static_cast<size_t>(unlock) <= levels->size())
    MakeCurrent((*levels)[static_cast<size_t>(unlock - 1)]);
  if (GameData::IsNewDailyCompelte()) {
    GameData::curGameMode = GameMode::Normal;
    if (!scenes) return;
    if (fromHome)
      scenes->SwitchToCalendarScene();
    else
      scenes->SwitchToHomeScene();
    return;
  }
  if (levels && !levels->empty()) {
    const int index = GetDaliyLevelIndex();
    if (index < 0) return;  // logged; the player stays where they are, in the normal mode
    GameData::curGameMode = GameMode::Daily;
    MakeCurrent((*levels)[static_cast<size_t>(index)]);
  } else {
    // With no levels loaded there is nothing to draw; the play scene still opens in daily mode,
    // with the current level unchanged.
    GameData::curGameMode = GameMode::Daily;
  }
  // Starting from the calendar, the background is hidden at once and does not wait for the
  // fade-out callback.
  if (!fromHome)
    if (CalendarViewController* controller = CalendarViewController::Instance)
      SetActive(controller->background.get(), false);
  if (scenes) scenes->SwitchToPlayGameScene();
}

void CalendarViewManager::Start() {
  playBtn.Resolve(*this, "CalendarViewManager's \"playBtn\"");
  playText.Resolve(*this, "CalendarViewManager's \"playText\"");
  tip.Resolve(*this, "CalendarViewManager's \"tip\"");
  panel.Resolve(*this, "CalendarViewManager's \"panel\"");
  reward.Resolve(*this, "CalendarViewManager's \"reward\"");
  // Set after the references are resolved. Until then OnEnable leaves the button text and tip
  // alone.
  started_ = true;
  if (Button* button = playBtn.get()) listeners_ += button->onClick.Subscribe([this] { OnPlayBtnClick(); });
  // The events are static and can outlive this object. The subscriptions are collected in
  // listeners_ so that OnDestroy can end them together.
  listeners_ += CalendarViewController::onViewWillAppear.Subscribe([this] { OnAppear(); });
  listeners_ += CalendarViewController::onViewWillDisAppear.Subscribe([this] { OnDisappear(); });
  listeners_ += LanguageService::ChangeLanguageEvent.Subscribe([this] { ShowPlayState(); });
  ShowPlayState();
  // Catches up when the controller announced the screen before this manager had subscribed.
  if (CalendarViewController::Instance && CalendarViewController::Instance->shown) OnAppear();
}

void CalendarViewManager::OnEnable() {
  // Arms the play button again each time the manager is enabled, after OnPlayBtnClick locked it.
  playBtnClick = false;
  if (started_) ShowPlayState();
}

void CalendarViewManager::OnDestroy() {
  listeners_.Clear();
  // The sequence's completion callback holds this object, so the sequence must not outlast it.
  if (starSequence_) starSequence_->Kill();
  DailySave::Save();
}

void CalendarViewManager::ShowPlayState() {
  const bool done = GameData::IsNewDailyCompelte();
  if (Text* label = playText.get()) {
    const char* key = done ? "BACK" : "PLAY";
    // The key doubles as the fallback text. The label is set again on a language change as well as
    // on appearing and enabling.
    label->text = LanguageService::Instance().GetStringByKey(key, key);
  }
  SetActive(tip.get(), done);
}

void CalendarViewManager::OnAppear() {
  // The save comes first because the panel and chests draw from it. StarAnim comes last: it needs
  // the panel's cell of today and overrides the progress that the chests have just shown.
  DailySave::init();
  DailySave::resetCurrent();
  if (CalendarPanel* p = panel.get()) p->init();
  if (DailyReward* r = reward.get()) r->Init();
  ShowPlayState();
  StarAnim();
}

void CalendarViewManager::OnDisappear() {
  // Leaving early jumps the animation to its end. The FinishStar call below then does nothing if
  // the completion callback has already run it, and otherwise settles a star that is still
  // waiting.
  if (starSequence_) starSequence_->Complete();
  FinishStar();
  DailySave::Save();
}

void CalendarViewManager::OnPlayBtnClick() {
  // A second tap must not start the daily again while the scene is changing.
  if (playBtnClick) return;
  playBtnClick = true;
  StartDaily(false);
}

void CalendarViewManager::StarAnim() {
  CompleteStar* star = completeStar.get();
  if (!star) return;
  RectTransform* rect = star->Rect();
  CalendarItem* today = panel ? panel->curItem : nullptr;
  RectTransform* slot = today ? today->StarSlot() : nullptr;
  if (!rect || !slot) {
    Debug::LogWarning(std::string(kLog) + "no star or no cell of today: the star goes home");
    completeStar = nullptr;
    star->Reset();
    return;
  }
  const int stars = DailySave::GetStarNum();
  DailyReward* chests = reward.get();
  // The bar first shows the month without today's star.
  if (chests) chests->ShowProgress(std::max(0, stars - 1));
  today->OnPlayStarAnim(true);
  if (Canvas* c = star->canvas.Resolve(*star, "CompleteStar's \"canvas\""))
    c->sortingOrder = starSortingOrder;
  Image* picture = star->image.Resolve(*star, "CompleteStar's \"image\"");
  ParticleSystem* particle = star->particle.Resolve(*star, "CompleteStar's \"particle\"");
  // Held weakly, since the cell may be gone by the time the callback runs.
  WeakRef<CalendarItem> cell = today;
  if (starSequence_) starSequence_->Kill();
  starSequence_ = DOTween::Sequence();
  // With the default timings the star waits 0.6 s, flies for 1 s and shrinks for 0.3 s, so the
  // cell lights up at 1.9 s. The burst ends at 2.4 s.
  starSequence_->AppendInterval(starStartWait + starMoveDelay);
  // The slot's position is read now, not on arrival, so the grid must already be laid out and
  // scrolled.
  starSequence_->Append(DOMove(rect, slot->position(), starMoveDuration));
  starSequence_->Append(DOSizeDelta(rect, starSlotSize, starResizeDuration));
  starSequence_->AppendCallback([cell, particle] {
    if (CalendarItem* c = cell.get()) c->OnPlayStarAnim(false);
    if (particle) particle->Play();
  });
  starSequence_->Append(DOScale(rect, rect->localScale * starBurstScale, starBurstDuration));
  // Joined, not appended, so the star fades while it grows.
  if (picture) starSequence_->Join(DOFade(picture, 0, starBurstDuration));
  starSequence_->OnComplete([this] { FinishStar(); });
}

void CalendarViewManager::FinishStar() {
  CompleteStar* star = completeStar.get();
  if (!star) return;
  // Cleared first, so a second call returns early and the next appearance does not land the same
  // star again.
  completeStar = nullptr;
  starSequence_ = nullptr;
  // Repeats the sequence's own callback for the case where the animation was cut short before the
  // cell lit up.
  if (panel && panel->curItem) panel->curItem->OnPlayStarAnim(false);
  if (DailyReward* chests = reward.get()) chests->FillProgress(DailySave::GetStarNum(), progressFillDuration);
  star->Reset();
}

// ---- the screen's builder ----

void BuildCalendarScreen(SceneObject* screen) {
  SceneObject* layout = Resources::HasTemplate(kCalendarScreenLayout)
                            ? Instantiate(std::string(kCalendarScreenLayout), screen)
                            : nullptr;
  // The flag includes inactive children, so a layout saved with hidden parts does not get a second
  // controller. The manager is looked up the same way below.
  CalendarViewController* controller =
      layout ? layout->GetComponentInChildren<CalendarViewController>(true) : nullptr;
  if (!layout) Debug::LogWarning(std::string("[CalendarView] no layout \"") + kCalendarScreenLayout + "\"");
  if (!controller) controller = screen->AddComponent<CalendarViewController>();
  if (!(layout && layout->GetComponentInChildren<CalendarViewManager>(true)))
    screen->AddComponent<CalendarViewManager>();
  // The whole screen object is the canvas, even when the controller sits deeper inside the layout.
  controller->CanvasObject = screen;
  // The level-complete screen of a daily level hands its star over before this screen is shown.
  CompleteGameView::handStarToCalendar = [](CompleteStar& star) {
    // The reference is static and weak, so the star can be handed over before a manager exists,
    // and one destroyed meanwhile reads as null.
    CalendarViewManager::completeStar = &star;
  };
}

void RegisterCalendarScreenLayoutComponents() {
  using Fields = nlohmann::ordered_json;
  LayoutComponents::Register(
      "CalendarViewController", [](SceneObject* element, const Fields& fields, LayoutContext& c) {
        auto* controller = element->AddComponent<CalendarViewController>();
        CalendarViewController::ReadFadeFields(*controller, fields, c);
        controller->background = ElementRef<RectTransform>::Read(fields, "background", c);
      });
  LayoutComponents::Register(
      "CalendarViewManager", [](SceneObject* element, const Fields& fields, LayoutContext& c) {
        auto* m = element->AddComponent<CalendarViewManager>();
        m->playBtn = ElementRef<Button>::Read(fields, "playBtn", c);
        m->playText = ElementRef<Text>::Read(fields, "playText", c);
        m->tip = ElementRef<RectTransform>::Read(fields, "tip", c);
        m->panel = ElementRef<CalendarPanel>::Read(fields, "panel", c);
        m->reward = ElementRef<DailyReward>::Read(fields, "reward", c);
        m->starStartWait = c.Float(fields, "starStartWait", m->starStartWait);
        m->starMoveDelay = c.Float(fields, "starMoveDelay", m->starMoveDelay);
        m->starMoveDuration = c.Float(fields, "starMoveDuration", m->starMoveDuration);
        m->starSlotSize = c.Vec2(fields, "starSlotSize", m->starSlotSize);
        m->starResizeDuration = c.Float(fields, "starResizeDuration", m->starResizeDuration);
        m->starBurstScale = c.Float(fields, "starBurstScale", m->starBurstScale);
        m->starBurstDuration = c.Float(fields, "starBurstDuration", m->starBurstDuration);
        m->progressFillDuration = c.Float(fields, "progressFillDuration", m->progressFillDuration);
        m->starSortingOrder = c.Int(fields, "starSortingOrder", m->starSortingOrder);
      });
  LayoutComponents::Register(
      "CalendarPanel", [](SceneObject* element, const Fields& fields, LayoutContext& c) {
        auto* p = element->AddComponent<CalendarPanel>();
        p->dayItem = c.String(fields, "dayItem", p->dayItem);
        p->Content = ElementRef<RectTransform>::Read(fields, "Content", c);
        p->DayText = ElementRef<Text>::Read(fields, "DayText", c);
        p->MonthText = ElementRef<Text>::Read(fields, "MonthText", c);
        p->YearText = ElementRef<Text>::Read(fields, "YearText", c);
        p->space = c.Float(fields, "space", p->space);
        p->cellSize = c.Vec2(fields, "cellSize", p->cellSize);
        // The layout's list replaces the defaults and is not added to them. If it yields no
        // entries, Creat falls back to white for every kind.
        p->textColors.clear();
        for (const auto& item : c.Array(fields, "textColors")) {
          // The colour reader takes a named field, so each array entry is wrapped in an object
          // with that one field.
          Fields one = {{"colour", item}};
          p->textColors.push_back(c.Colour(one, "colour", Color::white()));
        }
        p->bgSprites.clear();
        // An entry that is not a string keeps its place as an empty name. Skipping it would move
        // today's picture from index 1 to index 0.
        for (const auto& item : c.Array(fields, "bgSprites"))
          p->bgSprites.push_back(item.is_string() ? UiPalette::Substitute(item.get<std::string>())
                                                  : std::string());
      });
  LayoutComponents::Register("CalendarItem",
                             [](SceneObject* element, const Fields& fields, LayoutContext& c) {
                               auto* item = element->AddComponent<CalendarItem>();
                               item->text = ElementRef<Text>::Read(fields, "text", c);
                               item->bg = ElementRef<Image>::Read(fields, "bg", c);
                               item->xing = ElementRef<Image>::Read(fields, "xing", c);
                             });
  LayoutComponents::Register("DailyReward", [](SceneObject* element, const Fields& fields, LayoutContext& c) {
    auto* r = element->AddComponent<DailyReward>();
    r->items = ElementRef<RewardItem>::ReadList(fields, "items", c);
    r->progressBar = ElementRef<Image>::Read(fields, "progressBar", c);
    r->progressText = ElementRef<Text>::Read(fields, "progressText", c);
    r->coinPrefab = c.String(fields, "coinPrefab", r->coinPrefab);
    r->coinScale = c.Float(fields, "coinScale", r->coinScale);
    r->coinFlightSeconds = c.Float(fields, "coinFlightSeconds", r->coinFlightSeconds);
    r->coinFadeInSeconds = c.Float(fields, "coinFadeInSeconds", r->coinFadeInSeconds);
  });
  LayoutComponents::Register("RewardItem", [](SceneObject* element, const Fields& fields, LayoutContext& c) {
    auto* item = element->AddComponent<RewardItem>();
    item->receivedMark = ElementRef<RectTransform>::Read(fields, "receivedMark", c);
    item->readyMark = ElementRef<RectTransform>::Read(fields, "readyMark", c);
    item->button = ElementRef<Button>::Read(fields, "button", c);
    item->chest = ElementRef<Image>::Read(fields, "chest", c);
    item->closedSprite = UiPalette::Substitute(c.String(fields, "closedSprite", ""));
    item->openSprite = UiPalette::Substitute(c.String(fields, "openSprite", ""));
  });
}

}  // namespace tavlo
