// The chapter screen: the rows of the chapter list, their series buttons, the controller's fades and
// the list's opening on the chapter being played.
#include "screens/ChapterSelectView.h"

#include <algorithm>

#include "board/ColorConfig.h"
#include "content/ChapterData.h"
#include "content/LanguageService.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/resources/Resources.h"
#include "platform/tween/Shortcuts.h"
#include "platform/tween/UiShortcuts.h"
#include "progress/GameData.h"
#include "progress/GameInfoHolder.h"
#include "screens/ApplicationSceneManager.h"
#include "screens/ChapterGrid.h"
#include "screens/TutorialRaise.h"
#include "screens/UIViewController.h"
#include "uikit/LayoutComponents.h"

namespace tavlo {

namespace {

// Accepts null, so a layout may leave out an optional part and callers can pass `ref.get()`
// straight in without testing it first.
void SetActive(RectTransform* rt, bool on) {
  if (rt) rt->gameObject->SetActive(on);
}

// Replaces the first "{0}" and leaves later ones alone. "{0} COMPLETE!" with "Ocean" gives "Ocean
// COMPLETE!", and a translation without the slot comes back unchanged.
std::string Fill(std::string format, const std::string& value) {
  const size_t slot = format.find("{0}");
  if (slot != std::string::npos) format.replace(slot, 3, value);
  return format;
}

// The appended "ff" is the alpha, so the colour is opaque. This relies on `fill_color` holding the
// colour digits without an alpha of their own.
Color SeriesFill(const WordSeries& series) { return ColorUtils::ParseHtml(series.fill_color + "ff"); }

// Falls back to the series' own fill while no ColorConfig exists, so a button can be coloured
// without the config.
Color ThemeColour(const WordSeries& series) {
  return ColorConfig::Instance ? ColorConfig::Instance->SeriesColor(series) : SeriesFill(series);
}

}  // namespace

// ---- WordSetBtn ----

void WordSetBtn::ResolveAll() {
  // Runs from both Awake and setView, so the references are resolved whichever comes first. It has
  // to stay harmless when repeated, because a pooled button goes through setView once per binding.
  wordSetNameText.Resolve(*this, "WordSetBtn's \"wordSetNameText\"");
  AnimateCircle.Resolve(*this, "WordSetBtn's \"AnimateCircle\"");
  lockImage.Resolve(*this, "WordSetBtn's \"lockImage\"");
  shadow.Resolve(*this, "WordSetBtn's \"shadow\"");
  circleRT.Resolve(*this, "WordSetBtn's \"circleRT\"");
  circleImage.Resolve(*this, "WordSetBtn's \"circleImage\"");
  // The button is the element's own unless the layout names another.
  if (btn.unset()) btn = gameObject->GetComponent<Button>();
  // Resolved after the fallback above, which has to see whether the layout left the reference
  // unset.
  btn.Resolve(*this, "WordSetBtn's \"btn\"");
  ringImage.Resolve(*this, "WordSetBtn's \"ringImage\"");
  ResolveAnimations("WordSetBtn");
}

void WordSetBtn::Awake() {
  ResolveAll();
  AimAnimations();
  // Subscribed here and not in setView: a pooled button is set up many times, and a subscription
  // per binding would make one tap run the handler several times.
  if (Button* button = btn.get()) listeners_ += button->onClick.Subscribe([this] { GoToThisSet(); });
}

// Puts the button straight into the look of a state, without animation. The button may come from
// the pool with another series' look, so each case sets the shadow, name, ring, lock and circle
// anew; a new state must do the same. With a null series the data and state are stored but the
// look stays as it was.
void WordSetBtn::setView(std::shared_ptr<WordSeries> series, WordSetState value) {
  ResolveAll();
  data = std::move(series);
  state = value;
  if (!data) return;
  fillColor = SeriesFill(*data);
  const Color theme = ThemeColour(*data);
  Text* name = wordSetNameText.get();
  if (name) name->text = data->name;
  RectTransform* circle = circleRT.get();
  Button* button = btn.get();
  switch (value) {
    case WordSetState::Lock:
      SetActive(shadow.get(), true);
      if (button) button->interactable = false;
      if (name) name->gameObject->SetActive(false);
      SetActive(AnimateCircle.get(), false);
      SetActive(lockImage.get(), true);
      if (circleImage) circleImage->color = theme;
      if (circle) circle->sizeDelta = lockedCircleSize;
      break;
    case WordSetState::Playing:
      // PlayingToComplete slides the ring sideways and leaves it there, so its resting place has
      // to be restored before it is shown again.
      if (RectTransform* ring = AnimateCircle.get()) ring->anchoredPosition = {0, 4};
      SetActive(shadow.get(), false);
      // The ring and the name take the series' own fill, while the circle is white in this state.
      // The theme colour is used for the circle in the other two states.
      if (ringImage) ringImage->color = fillColor;
      if (button) button->interactable = true;
      if (name) {
        name->gameObject->SetActive(true);
        name->color = fillColor;
      }
      SetActive(AnimateCircle.get(), true);
      SetActive(lockImage.get(), false);
      if (circle) circle->sizeDelta = playingCircleSize;
      if (circleImage) circleImage->color = Color::white();
      break;
    case WordSetState::Complete:
      SetActive(shadow.get(), true);
      if (button) button->interactable = true;
      if (name) {
        name->gameObject->SetActive(true);
        // The config is tested first, so the yellow font colour below is read only when a config
        // exists; without one the name is white.
        const bool deepBlue =
            ColorConfig::Instance && ColorConfig::Instance->textColorShouldBeDeepBlueForSeries(data.get());
        name->color = deepBlue ? ColorConfig::Instance->specialYellowFontColor : Color::white();
      }
      SetActive(AnimateCircle.get(), false);
      SetActive(lockImage.get(), false);
      if (circle) circle->sizeDelta = completeCircleSize;
      if (circleImage) circleImage->color = theme;
      break;
  }
}

// Does nothing while taps are held back or before a series is set. The series is stored in
// GameInfoHolder before the scene switch is asked for, so it is already in place when the switch
// begins.
void WordSetBtn::GoToThisSet() {
  if (!buttonCanResponse || !data) return;
  if (GameInfoHolder* holder = GameInfoHolder::Instance) holder->currentSeries = data;
  if (ApplicationSceneManager::Instance) ApplicationSceneManager::Instance->SwitchToSelectLevelScene();
}

// Animates a locked button open. Circle colour and size run from 0 to 0.6 s, the name appears at
// 0.5 s and finishes colouring at 0.8 s, and at 0.6 s the ring replaces the lock. Colours come
// from `fillColor`, which setView must have filled in beforehand.
void WordSetBtn::LockedToPlaying() {
  if (!data) return;
  if (ringImage) ringImage->color = fillColor;
  SetActive(shadow.get(), false);
  if (circleImage) DOColor(circleImage.get(), Color::white(), 0.6f);
  if (RectTransform* circle = circleRT.get()) DOSizeDelta(circle, playingCircleSize, 0.6f);
  Invoke("ShowName", 0.5f, [this] {
    if (Text* name = wordSetNameText.get()) {
      name->gameObject->SetActive(true);
      DOColor(name, fillColor, 0.3f);
    }
  });
  // Timed to the end of the 0.6 s circle tweens. The end values are set outright, so the button
  // matches the playing look of setView, and it accepts taps only from this moment.
  Invoke("FinishUnlock", 0.6f, [this] {
    if (Text* name = wordSetNameText.get()) name->gameObject->SetActive(true);
    if (RectTransform* ring = AnimateCircle.get()) {
      ring->anchoredPosition = {0, 4};
      ring->gameObject->SetActive(true);
    }
    SetActive(lockImage.get(), false);
    if (RectTransform* circle = circleRT.get()) circle->sizeDelta = playingCircleSize;
    if (Button* button = btn.get()) button->interactable = true;
  });
  // The state changes at once, not when the animation ends, so code that looks at `state`
  // meanwhile, such as CompleteChapterAnimation, already finds the button playing.
  state = WordSetState::Playing;
}

// Animates a playing button into the complete look: name and circle change colour, the circle
// takes its complete size and the ring slides away, all over 0.6 s. The button stays tappable
// because its `interactable` is not touched.
void WordSetBtn::PlayingToComplete() {
  if (!data) return;
  if (ringImage) ringImage->color = fillColor;
  if (Text* name = wordSetNameText.get()) DOColor(name, Color::white(), 0.6f);
  if (circleImage) DOColor(circleImage.get(), ThemeColour(*data), 0.6f);
  if (RectTransform* circle = circleRT.get()) DOSizeDelta(circle, completeCircleSize, 0.6f);
  if (RectTransform* ring = AnimateCircle.get()) {
    // The slide is relative to where the ring stands: from x = 0 it ends at 190. The shadow and
    // the hiding of the ring wait for its end, so the ring is seen leaving. setView or Reset later
    // brings it back to x = 0.
    TweenPtr slide = DOAnchorPosX(ring, ring->anchoredPosition.x + 190, 0.6f);
    slide->OnComplete([this] {
      SetActive(shadow.get(), true);
      SetActive(AnimateCircle.get(), false);
    });
  }
  state = WordSetState::Complete;
}

// ---- WordSetObjectPool ----

void WordSetObjectPool::Awake() { Instance = this; }

// Hands out the most recently returned button, or makes a new one from the template when none is
// left. The result is active and parented but still shows its old series, so the caller must run
// setView. Returns null when the template is missing, which callers have to check.
WordSetBtn* WordSetObjectPool::New(RectTransform* parent) {
  SceneObject* element = nullptr;
  // An idle entry may yield null; such entries are dropped and the search goes on until a live
  // button is found or the list is empty.
  while (!element && !idle.empty()) {
    WordSetBtn* button = idle.back().get();
    idle.pop_back();
    if (button) element = button->gameObject;
  }
  if (!element) {
    if (!Resources::HasTemplate(kButtonTemplate)) {
      Debug::LogWarning(std::string("[WordSetObjectPool] no template \"") + kButtonTemplate + "\"");
      return nullptr;
    }
    element = Instantiate(std::string(kButtonTemplate), gameObject);
    ++created;
  }
  // Without a parent the button stays under the pool's own object.
  element->SetParent(parent ? parent->gameObject : gameObject, false);
  element->SetActive(true);
  WordSetBtn* button = element->GetComponent<WordSetBtn>();
  // A template without the component still works: it is added here, though its references then
  // come from no layout.
  if (!button) button = element->AddComponent<WordSetBtn>();
  return button;
}

// Switches the button off and moves it under the pool, so it no longer hangs on the row. Return a
// button once per New and drop the pointer afterwards: a second entry in `idle` would let two rows
// receive the same object.
void WordSetObjectPool::Return(WordSetBtn* button) {
  if (!button) return;
  button->gameObject->SetActive(false);
  button->gameObject->SetParent(gameObject, false);
  idle.push_back(button);
}

// ---- ChapterSelectViewCell ----

void ChapterSelectViewCell::ResolveAll() {
  bgImg.Resolve(*this, "ChapterSelectViewCell's \"bgImg\"");
  bgImgColorMask.Resolve(*this, "ChapterSelectViewCell's \"bgImgColorMask\"");
  chapterNameText.Resolve(*this, "ChapterSelectViewCell's \"chapterNameText\"");
  wordSetTrayIMGRt.Resolve(*this, "ChapterSelectViewCell's \"wordSetTrayIMGRt\"");
  wordsetGrid.Resolve(*this, "ChapterSelectViewCell's \"wordsetGrid\"");
  chapterProgressText.Resolve(*this, "ChapterSelectViewCell's \"chapterProgressText\"");
  chapterCompletedBadge.Resolve(*this, "ChapterSelectViewCell's \"chapterCompletedBadge\"");
  CompleteChapterText.Resolve(*this, "ChapterSelectViewCell's \"CompleteChapterText\"");
  CompletedChapterCanvasGroup.Resolve(*this, "ChapterSelectViewCell's \"CompletedChapterCanvasGroup\"");
}

// Chooses a background for a chapter when there may be fewer pictures than chapters. The first
// pass uses them in order; after that picture 0 is left out and the rest repeat. With 5 pictures,
// chapters 0 to 4 take 0 to 4, then 5 takes 1, 6 takes 2, 7 takes 3, 8 takes 4 and 9 takes 1
// again. No pictures gives -1.
int ChapterSelectViewCell::PictureIndex(int index, int pictures) {
  if (pictures <= 0) return -1;
  if (index < pictures) return index;
  const int last = pictures - 1;
  // With a single picture `last` is 0, and the modulo below would divide by zero.
  if (last == 0) return 0;
  const int k = index % last;
  return k == 0 ? last : k;
}

// Binds the row to a chapter. The row must be fresh or have gone through Reset, because buttons
// are appended to `setOnTray` and the tray keeps whatever size it had. A null chapter stores the
// index and leaves the look alone.
void ChapterSelectViewCell::SetUp(std::shared_ptr<WordChapter> value, int index,
                                  const std::vector<std::string>& pictures) {
  ResolveAll();
  chapter = std::move(value);
  chapterIndex = index;
  if (!chapter) return;
  LanguageService& texts = LanguageService::Instance();
  if (chapterNameText) chapterNameText->text = chapter->package_name;
  if (CompleteChapterText)
    CompleteChapterText->text =
        Fill(texts.GetStringByKey("chapter_COMPLETE!", "{0} COMPLETE!"), chapter->package_name);
  const int picture = PictureIndex(index, static_cast<int>(pictures.size()));
  if (Image* bg = bgImg.get()) bg->SetSprite(picture >= 0 ? pictures[static_cast<size_t>(picture)] : "");
  // Chapters with few series get a narrower tray, and the badge moves to suit it. The wide case
  // sets nothing here, since Reset has already put back the full tray size and badge place.
  if (static_cast<int>(chapter->wordSeriesInChapter.size()) <= kNarrowTraySeries) {
    if (RectTransform* tray = wordSetTrayIMGRt.get())
      tray->sizeDelta = {kTraySize.x * kNarrowTrayScale, kTraySize.y};
    if (RectTransform* badge = chapterCompletedBadge.get()) badge->anchoredPosition = kNarrowBadgeAt;
  }
  LayoutSeriesButtons();
  if (GameData::AllLevelsComplete()) SetActive(chapterCompletedBadge.get(), true);
}

// Works out from the level reached whether the chapter is complete, locked or in progress, then
// takes one pool button per series and gives it the matching state. It reads `chapter` without a
// test, so SetUp calls it only after its own null check.
void ChapterSelectViewCell::LayoutSeriesButtons() {
  const bool finishing = ChapterSelectFlags::FinishSeries || ChapterSelectFlags::FinishChapter;
  // While a finish is celebrated the row first shows how it stood before the unlock.
  const int U = GameData::UnlockLevel() - (finishing ? 1 : 0);
  // Take a chapter of levels 11 to 30. At U = 31 it is complete (30 < 31), at U = 10 it is locked
  // (10 < 11), and from 11 to 30 it is in progress and shows "11-30".
  const int f = chapter->firstLevelAtChapter, l = chapter->lastLevelAtChapter;
  const bool completed = GameData::AllLevelsComplete() || l < U;
  const bool locked = !completed && U < f;
  Text* progress = chapterProgressText.get();
  if (completed) {
    if (progress) {
      progress->gameObject->SetActive(true);
      progress->text = LanguageService::Instance().GetStringByKey("COMPLETE", "COMPLETE");
    }
    SetActive(chapterCompletedBadge.get(), true);
  } else if (locked) {
    if (progress) progress->gameObject->SetActive(false);
  } else if (progress) {
    progress->gameObject->SetActive(true);
    progress->text = std::to_string(f) + "-" + std::to_string(l);
  }
  if (Image* dim = bgImgColorMask.get()) dim->gameObject->SetActive(locked);
  WordSetObjectPool* pool = WordSetObjectPool::Instance;
  // `b` is the last level before the series being looked at. With f = 11, series of 8 and 12
  // levels and U = 15, the first covers 11 to 18 and is playing, and the second starts at 19 and
  // is locked. At U = 19 the first is complete (18 < 19) and the second is playing.
  int b = f - 1;
  for (const auto& series : chapter->wordSeriesInChapter) {
    if (!series) continue;
    WordSetState state = WordSetState::Lock;
    if (completed)
      state = WordSetState::Complete;
    else if (!locked)
      state = b + series->levels < U ? WordSetState::Complete
                                     : (U < b + 1 ? WordSetState::Lock : WordSetState::Playing);
    // Moved on before a button is asked for, so a series that gets no button still counts and the
    // later ones keep their right levels.
    b += series->levels;
    WordSetBtn* button = pool ? pool->New(wordsetGrid.get()) : nullptr;
    if (!button) continue;
    button->rectTransform()->localScale = {1, 1, 1};
    button->setView(series, state);
    if (state == WordSetState::Playing) currentPlayingSetBtn = button;
    setOnTray.push_back(button);
  }
}

// Both ends of a series' range count. Null means that the level lies in no series shown on this
// row, as when it belongs to the next chapter.
WordSetBtn* ChapterSelectViewCell::ButtonOfLevel(int level) const {
  for (WordSetBtn* button : setOnTray)
    if (button->data && button->data->firstLevelAtSet <= level && level <= button->data->lastLevelAtSet)
      return button;
  return nullptr;
}

// Celebrates a finished chapter on its own row: the banner, progress text and badge animate
// together, and the button still playing is closed. The next chapter's row is opened separately by
// UnlockStep after a delay.
void ChapterSelectViewCell::CompleteChapterAnimation() {
  if (!chapter) return;
  if (CanvasGroup* group = CompletedChapterCanvasGroup.get()) {
    group->alpha = 1;
    if (Text* text = CompleteChapterText.get()) {
      // The banner grows from nothing for 0.5 s and then fades for 0.5 s, so it is gone after
      // about one second.
      text->rectTransform()->localScale = {0, 0, 1};
      TweenPtr grow = DOScale(text->rectTransform(), 1, 0.5f);
      grow->OnComplete([group] { DOFade(group, 0, 0.5f); });
    }
  }
  if (Text* progress = chapterProgressText.get()) {
    progress->gameObject->SetActive(true);
    progress->text = LanguageService::Instance().GetStringByKey("COMPLETE", "COMPLETE");
    progress->rectTransform()->localScale = {0, 0, 1};
    DOScale(progress->rectTransform(), 1, 0.5f);
  }
  if (RectTransform* badge = chapterCompletedBadge.get()) {
    badge->gameObject->SetActive(true);
    // The badge starts at one and a half times its size and half transparent, then settles to
    // normal over the same 0.5 s, like a stamp coming down.
    badge->localScale = {1.5f, 1.5f, 1};
    if (Image* image = badge->gameObject->GetComponent<Image>()) {
      image->color = Color{1, 1, 1, 0.5f};
      DOFade(image, 1, 0.5f);
    }
    DOScale(badge, 1, 0.5f);
  }
  for (WordSetBtn* button : setOnTray)
    if (button->state == WordSetState::Playing) button->PlayingToComplete();
}

// Opens a row that was laid out as locked. The dimming clears while the tray swells to 1.17; at
// the peak the first series unlocks and the tray shrinks back.
void ChapterSelectViewCell::StartPlayingAnimation() {
  if (!chapter) return;
  if (Image* dim = bgImgColorMask.get()) {
    TweenPtr clear = DOFade(dim, 0, 0.3f);
    SceneObject* dimObject = dim->gameObject;
    // Switched off once it is transparent. Its alpha stays at 0 after the fade, which is why Reset
    // sets it back to 0.5 for the next locked chapter.
    clear->OnComplete([dimObject] { dimObject->SetActive(false); });
  }
  RectTransform* tray = wordSetTrayIMGRt.get();
  // Looks the button up by the real level reached, because the row was laid out for the level
  // before it. LayoutSeriesButtons hid the progress text of the locked row, so it is shown again
  // here.
  auto open = [this] {
    currentPlayingSetBtn = ButtonOfLevel(GameData::UnlockLevel());
    if (currentPlayingSetBtn) currentPlayingSetBtn->LockedToPlaying();
    if (Text* progress = chapterProgressText.get()) progress->gameObject->SetActive(true);
    RefreshProgressText();
  };
  // Without a tray there is no swell to wait for, so the series opens at once.
  if (!tray) {
    open();
    return;
  }
  TweenPtr up = DOScale(tray, 1.17f, 0.3f);
  up->OnComplete([tray, open] {
    DOScale(tray, 1, 0.3f);
    open();
  });
}

// Staggers the buttons from first to last: button 0 starts at once and button 3 waits three steps.
void ChapterSelectViewCell::PlayEntrance() {
  for (size_t i = 0; i < setOnTray.size(); ++i)
    setOnTray[i]->Appear(kButtonEntranceStep * static_cast<float>(i));
}

// Mirrors the entrance, last button first: with four buttons, button 3 leaves at once and button 0
// after three steps.
void ChapterSelectViewCell::PlayExit() {
  const size_t n = setOnTray.size();
  for (size_t i = 0; i < n; ++i) setOnTray[n - 1 - i]->Disappear(kButtonEntranceStep * static_cast<float>(i));
}

// Meant for the chapter in progress. It does not check whether this one chapter is finished, so on
// an earlier, completed row it would replace COMPLETE with the level range.
void ChapterSelectViewCell::RefreshProgressText() {
  Text* progress = chapterProgressText.get();
  if (!progress || !chapter) return;
  progress->text =
      GameData::AllLevelsComplete()
          ? LanguageService::Instance().GetStringByKey("COMPLETE", "COMPLETE")
          : std::to_string(chapter->firstLevelAtChapter) + "-" + std::to_string(chapter->lastLevelAtChapter);
}

// Undoes what SetUp and the animations changed, so the row object can serve another chapter.
// Whatever a new animation or layout case alters on the row must be put back here too, or it shows
// up on the next chapter bound to it.
void ChapterSelectViewCell::Reset() {
  ResolveAll();
  for (WordSetBtn* button : setOnTray) {
    // Stopped before the scale, ring and lock are put back, so that a running animation does not
    // overwrite the restored values, and before the button returns to the pool.
    button->StopAnimations();
    button->rectTransform()->localScale = {1, 1, 1};
    if (RectTransform* ring = button->AnimateCircle.get()) ring->anchoredPosition = {0, 4};
    if (RectTransform* lock = button->lockImage.get()) lock->localEulerAngles = {0, 0, 0};
    if (WordSetObjectPool::Instance) WordSetObjectPool::Instance->Return(button);
  }
  // The buttons now belong to the pool and may soon sit on another row, so the row must keep no
  // pointer to them.
  setOnTray.clear();
  currentPlayingSetBtn = nullptr;
  chapter = nullptr;
  chapterIndex = -1;
  if (Image* bg = bgImg.get()) bg->SetSprite("");
  if (Image* dim = bgImgColorMask.get()) {
    Color c = dim->color;
    c.a = 0.5f;
    dim->color = c;
  }
  if (RectTransform* tray = wordSetTrayIMGRt.get()) tray->sizeDelta = kTraySize;
  if (Text* progress = chapterProgressText.get()) progress->gameObject->SetActive(true);
  if (RectTransform* badge = chapterCompletedBadge.get()) {
    badge->gameObject->SetActive(false);
    badge->anchoredPosition = kBadgeAt;
    badge->localScale = {1, 1, 1};
  }
  if (CanvasGroup* group = CompletedChapterCanvasGroup.get()) group->alpha = 0;
}

// ---- SelectChapterViewController ----

void SelectChapterViewController::ViewWillAppear() {
  shown = true;
  Root()->SetActive(true);
  if (ApplicationSceneManager::Instance) ApplicationSceneManager::Instance->HideBackgroundCanvas();
  CancelInvoke("FadeIn");
  Invoke("FadeIn", 0.1f, [this] { FadeIn(); });
  onViewWillAppear();
}

void SelectChapterViewController::ViewWillDisappear() {
  shown = false;
  // Leaving within the 0.1 s delay would otherwise let the pending fade-in run after the fade-out.
  CancelInvoke("FadeIn");
  FadeOut();
  onViewWillDisAppear();
}

// ---- ChapterSelectView ----

void ChapterSelectView::Awake() {
  Instance = this;
  loopScrollRect.Resolve(*this, "ChapterSelectView's \"loopScrollRect\"");
  scrollRect_loop.Resolve(*this, "ChapterSelectView's \"scrollRect_loop\"");
  blockLayer.Resolve(*this, "ChapterSelectView's \"blockLayer\"");
  itemRect.Resolve(*this, "ChapterSelectView's \"itemRect\"");
}

int ChapterSelectView::numbersOfTotalRowCount() {
  return ChapterData::Instance ? static_cast<int>(ChapterData::Instance->allChapters.size()) : 0;
}

// Finds the chapter row behind a cell handle and remembers it in `cell->cell`, so later calls skip
// the component search. The result is null when the object carries no such component.
ChapterSelectViewCell* ChapterSelectView::RowOf(GUITableViewCell* cell) {
  if (!cell) return nullptr;
  if (auto* row = dynamic_cast<ChapterSelectViewCell*>(cell->cell.get())) return row;
  ChapterSelectViewCell* row = cell->gameObject->GetComponent<ChapterSelectViewCell>();
  cell->cell = row;
  return row;
}

// Takes the row out of the bound rows before it is reset, so the searches over `itemCell` no
// longer reach it. It must run before the row is set up again: otherwise the row would be listed
// twice and keep its old buttons.
void ChapterSelectView::onReuseCell(GUITableViewCell* cell, int) {
  ChapterSelectViewCell* row = RowOf(cell);
  if (!row) return;
  itemCell.erase(std::remove(itemCell.begin(), itemCell.end(), row), itemCell.end());
  if (currentPlayingCell == row) currentPlayingCell = nullptr;
  row->Reset();
}

void ChapterSelectView::onSetupCell(GUITableViewCell* cell, int index) {
  ChapterSelectViewCell* row = RowOf(cell);
  ChapterData* data = ChapterData::Instance;
  // An index outside the catalogue is ignored, and the row is then not added to `itemCell`.
  if (!row || !data || index < 0 || index >= static_cast<int>(data->allChapters.size())) return;
  // A lasting empty list, so that both branches of the choice below refer to an existing vector
  // and no pictures are copied per row.
  static const std::vector<std::string> none;
  const SelectChapterViewController* controller = SelectChapterViewController::Instance;
  row->SetUp(data->allChapters[static_cast<size_t>(index)], index,
             controller ? controller->chapterbgSprites : none);
  itemCell.push_back(row);
}

// Turns a row index into the scroll view's position, with the row at the top where the range
// allows. Were rows 300 high, 10 rows in a view of 1000 leave a range of 2000: row 3 gives 1 - 900
// / 2000 = 0.55, and row 8 is clamped to 2000 and gives 0.
float ChapterSelectView::ScrollPosition(int index, int count, float viewHeight) {
  const float range = static_cast<float>(count) * kRowHeight - viewHeight;
  // A list that fits in the view cannot scroll. Returning here also avoids dividing by zero and
  // clamping to a negative upper bound.
  if (range <= 0) return 1;
  const float offset = std::clamp(static_cast<float>(index) * kRowHeight, 0.f, range);
  // Position 1 shows the top of the list.
  return 1 - offset / range;
}

void ChapterSelectView::ScrollToCurrentChapter() {
  ScrollRect* scroll = scrollRect_loop.get();
  ChapterData* data = ChapterData::Instance;
  if (!scroll || !data) return;
  const int unlock = GameData::UnlockLevel();
  // Stays at the first chapter when no chapter holds the level reached.
  int index = 0;
  for (const auto& chapter : data->allChapters)
    if (chapter && chapter->firstLevelAtChapter <= unlock && unlock <= chapter->lastLevelAtChapter) {
      index = chapter->indexOfAllChapter;
      break;
    }
  // After a finished chapter the level reached already lies in the next one. Stepping back one row
  // puts the finished chapter in view for its celebration: if chapter 4 has just opened, the list
  // goes to 3.
  if (ChapterSelectFlags::FinishChapter) index = std::max(0, index - 1);
  RectTransform* view = scroll->viewport ? scroll->viewport.get() : scroll->rectTransform();
  // Left-over movement from a drag would otherwise carry the list away from the position set next.
  scroll->StopMovement();
  scroll->SetVerticalNormalizedPosition(
      ScrollPosition(index, static_cast<int>(data->allChapters.size()), view->rect().height));
  // The rows follow at once: the scroll view does not report the first position it settles on.
  if (GUITableView* t = table.get()) t->onValueChanged(scroll->normalizedPosition());
  if (ChapterGrid* g = grid.get()) g->Scroll(scroll->verticalNormalizedPosition());
}

// Looks among the bound rows only, so the result is null while the current chapter is scrolled out
// of reach. It has to be run again after the list has moved.
void ChapterSelectView::FindCurrentRow() {
  const int unlock = GameData::UnlockLevel();
  currentPlayingCell = nullptr;
  for (ChapterSelectViewCell* row : itemCell)
    if (row->chapter && row->chapter->firstLevelAtChapter <= unlock &&
        unlock <= row->chapter->lastLevelAtChapter) {
      currentPlayingCell = row;
      break;
    }
}

void ChapterSelectView::Start() {
  RectTransform* list = loopScrollRect.get();
  ScrollRect* scroll = scrollRect_loop.get();
  if (!list || !scroll) {
    Debug::LogWarning("[ChapterSelectView] no list or scroll view: the chapter screen stays empty");
    return;
  }
  if (ChapterGrid* g = list->gameObject->GetComponentInChildren<ChapterGrid>(true)) {
    // The delegate and scroll view are set before Attatch, which takes the row height from the one
    // and follows the other; Setup comes last.
    g->tableViewDelegate = this;
    if (g->scrollRect.unset()) g->scrollRect = scroll;
    g->Attatch();
    g->Setup();
    grid = g;
  } else {
    BuildTable();
  }
  // The catalogue is rebuilt for the new language before this hears of it: the rows are made anew.
  listeners_ += LanguageService::ChangeLanguageEvent.Subscribe([this] { RebuildList(); });
  if (SelectChapterViewController* controller = SelectChapterViewController::Instance) {
    listeners_ += controller->onViewWillAppear.Subscribe([this] { OnAppear(); });
    listeners_ += controller->onViewWillDisAppear.Subscribe([this] { OnDisappear(); });
    // If the screen appeared before this subscription, the event has already passed, so the
    // appearance is caught up on here.
    if (controller->shown) OnAppear();
  }
}

// Used by Start and again by RebuildList, so the table must get its full set of fields here. It
// relies on the list and scroll view that Start has checked: a table exists only after that check.
void ChapterSelectView::BuildTable() {
  RectTransform* list = loopScrollRect.get();
  ScrollRect* scroll = scrollRect_loop.get();
  GUITableView* t = list->gameObject->AddComponent<GUITableView>();
  t->dataSource = this;
  t->tableViewDelegate = this;
  t->cellPrefab = cellPrefab;
  t->scrollingRect = scroll;
  t->contentRect = scroll->content.get();
  t->itemRect = itemRect.get();
  table = t;
}

void ChapterSelectView::RebuildList() {
  // The grid keeps its row objects and binds them again, so a notice and a new position are
  // enough.
  if (ChapterGrid* g = grid.get()) {
    g->NortifyDataSetChange();
    PositionList();
    return;
  }
  GUITableView* old = table.get();
  if (!old) return;
  // Resetting sends the series buttons back to the pool before the cells are destroyed; left on
  // the rows, they would be destroyed along with them.
  for (ChapterSelectViewCell* row : itemCell) row->Reset();
  itemCell.clear();
  currentPlayingCell = nullptr;
  for (const auto& cell : old->cells)
    if (cell) Destroy(cell->gameObject);
  Destroy(old);
  BuildTable();
  // The new rows are positioned once they exist, as on an appearance.
  if (GUITableView* t = table.get()) listeners_ += t->afterCellLayout.Subscribe([this] { PositionList(); });
}

// Places the list and plays the rows' entrance. When a series or chapter has just been finished,
// taps are also held back for two seconds while the unlock plays.
void ChapterSelectView::OnAppear() {
  SetActive(blockLayer.get(), false);
  const bool finishing = FinishSeries || FinishChapter;
  if (finishing) {
    if (UIViewController::Instance) UIViewController::Instance->DisableButtonFor(2);
    WordSetBtn::buttonCanResponse = false;
    // A second appearance within the two seconds restarts the wait, so the earlier timer does not
    // let taps through too soon.
    CancelInvoke("EnableSeriesTaps");
    Invoke("EnableSeriesTaps", 2, [] { WordSetBtn::buttonCanResponse = true; });
  }
  // The rows exist from the list's first frame on: the list is positioned once they do.
  GUITableView* t = table.get();
  // A new table has no cells yet, so positioning and entrance wait for its first layout. With the
  // grid `t` is null and the code goes straight on.
  if (t && t->cells.empty()) {
    listeners_ += t->afterCellLayout.Subscribe([this] {
      PositionList();
      for (ChapterSelectViewCell* row : itemCell) row->PlayEntrance();
    });
    return;
  }
  PositionList();
  for (ChapterSelectViewCell* row : itemCell) row->PlayEntrance();
}

// The pending timer is cancelled here, so the flag has to be set back by hand. It is shared by all
// series buttons, which would otherwise stay deaf to taps.
void ChapterSelectView::OnDisable() {
  CancelInvoke("EnableSeriesTaps");
  WordSetBtn::buttonCanResponse = true;
}

void ChapterSelectView::OnGuideViewPresent(const std::string& type) {
  if (type != kTutorialType) return;
  WordSetBtn* button = currentPlayingCell ? currentPlayingCell->currentPlayingSetBtn : nullptr;
  if (!button) return;
  RaiseAboveTutorial(button->gameObject, kTutorialSortingOrder);
  // Remembered so that the dismissal lowers this very button, even if the current row has changed
  // by then.
  raised_ = button;
}

void ChapterSelectView::OnGuideViewDismiss(const std::string& type) {
  if (type != kTutorialType) return;
  if (WordSetBtn* button = raised_.get()) LowerUnderTutorial(button->gameObject);
  raised_.reset();
}

void ChapterSelectView::OnDisappear() {
  for (ChapterSelectViewCell* row : itemCell) row->PlayExit();
}

// Asks for the list to be placed, replacing a request still waiting. After a finish it moves at
// 0.2 s and the unlock starts another 0.2 s later; otherwise it is queued with no delay and the
// current row is looked up right after the move.
void ChapterSelectView::PositionList() {
  const bool finishing = FinishSeries || FinishChapter;
  CancelInvoke("Position");
  Invoke("Position", finishing ? 0.2f : 0.f, [this, finishing] {
    ScrollToCurrentChapter();
    if (!finishing) {
      FindCurrentRow();
      if (currentPlayingCell) currentPlayingCell->RefreshProgressText();
      return;
    }
    Invoke("Unlock", 0.2f, [this] { UnlockStep(); });
  });
}

ChapterSelectViewCell* ChapterSelectView::RowOfChapter(int index) const {
  for (ChapterSelectViewCell* row : itemCell)
    if (row->chapterIndex == index) return row;
  return nullptr;
}

// Plays the unlock after a finish. A finished series closes its button and opens the next on the
// same row; a finished chapter celebrates on its row and then opens the following one.
void ChapterSelectView::UnlockStep() {
  // Read before both flags are cleared. Clearing comes ahead of the animations, so the flags do
  // not trigger the same celebration on a later appearance.
  const bool chapterDone = FinishChapter;
  FinishSeries = FinishChapter = false;
  const int unlock = GameData::UnlockLevel();
  // The level just finished is the one before the level reached; after the very last level the
  // level reached stays on it.
  const int finished = GameData::AllLevelsComplete() ? unlock : unlock - 1;
  ChapterSelectViewCell* done = nullptr;
  for (ChapterSelectViewCell* row : itemCell)
    if (row->chapter && row->chapter->firstLevelAtChapter <= finished &&
        finished <= row->chapter->lastLevelAtChapter)
      done = row;
  // The finished chapter's row may not be bound, and then there is nothing to animate.
  if (!done) {
    FindCurrentRow();
    return;
  }
  if (chapterDone) {
    done->CompleteChapterAnimation();
    // The index is kept rather than a row pointer: rows can be bound to other chapters during the
    // delay, so the row is looked up when the time comes.
    const int next = done->chapterIndex + 1;
    Invoke("NextChapter", kNextChapterDelay, [this, next] {
      if (GameData::AllLevelsComplete()) return;
      if (ChapterSelectViewCell* row = RowOfChapter(next)) row->StartPlayingAnimation();
      FindCurrentRow();
    });
    return;
  }
  // With series covering 11 to 18 and 19 to 30 and level 19 reached, the button holding 18 closes
  // and the one holding 19 opens.
  if (WordSetBtn* closed = done->ButtonOfLevel(finished)) closed->PlayingToComplete();
  if (WordSetBtn* opened = done->ButtonOfLevel(unlock)) {
    opened->LockedToPlaying();
    done->currentPlayingSetBtn = opened;
  }
  FindCurrentRow();
}

// ---- the screen's builder ----

void BuildChapterScreen(SceneObject* screen) {
  SceneObject* layout = Resources::HasTemplate(kChapterScreenLayout)
                            ? Instantiate(std::string(kChapterScreenLayout), screen)
                            : nullptr;
  SelectChapterViewController* controller =
      layout ? layout->GetComponentInChildren<SelectChapterViewController>(true) : nullptr;
  if (!layout)
    Debug::LogWarning(std::string("[ChapterSelectView] no layout \"") + kChapterScreenLayout + "\"");
  if (!controller) controller = screen->AddComponent<SelectChapterViewController>();
  controller->CanvasObject = screen;
}

// Ties the type names used in layouts to the components they create. The names and field keys must
// match the layouts, so renaming one here means changing the layouts too.
void RegisterChapterScreenLayoutComponents() {
  RegisterChapterGridLayoutComponents();
  LayoutComponents::Register(
      "SelectChapterViewController",
      [](SceneObject* element, const nlohmann::ordered_json& fields, LayoutContext& c) {
        auto* controller = element->AddComponent<SelectChapterViewController>();
        SelectChapterViewController::ReadFadeFields(*controller, fields, c);
        // Entries that are not strings are skipped, which moves later pictures up: PictureIndex
        // counts the kept ones, not the places in the layout.
        for (const auto& item : c.Array(fields, "chapterbgSprites"))
          if (item.is_string()) controller->chapterbgSprites.push_back(item.get<std::string>());
      });
  LayoutComponents::Register(
      "ChapterSelectView", [](SceneObject* element, const nlohmann::ordered_json& fields, LayoutContext& c) {
        auto* view = element->AddComponent<ChapterSelectView>();
        view->loopScrollRect = ElementRef<RectTransform>::Read(fields, "loopScrollRect", c);
        view->scrollRect_loop = ElementRef<ScrollRect>::Read(fields, "scrollRect_loop", c);
        view->blockLayer = ElementRef<RectTransform>::Read(fields, "blockLayer", c);
        view->itemRect = ElementRef<RectTransform>::Read(fields, "itemRect", c);
        // The member's own default is passed as the fallback, so a layout names a row template
        // only to replace it.
        view->cellPrefab = c.String(fields, "cellPrefab", view->cellPrefab);
      });
  LayoutComponents::Register(
      "ChapterSelectViewCell",
      [](SceneObject* element, const nlohmann::ordered_json& fields, LayoutContext& c) {
        auto* row = element->AddComponent<ChapterSelectViewCell>();
        row->bgImg = ElementRef<Image>::Read(fields, "bgImg", c);
        row->bgImgColorMask = ElementRef<Image>::Read(fields, "bgImgColorMask", c);
        row->chapterNameText = ElementRef<Text>::Read(fields, "chapterNameText", c);
        row->wordSetTrayIMGRt = ElementRef<RectTransform>::Read(fields, "wordSetTrayIMGRt", c);
        row->wordsetGrid = ElementRef<RectTransform>::Read(fields, "wordsetGrid", c);
        row->chapterProgressText = ElementRef<Text>::Read(fields, "chapterProgressText", c);
        row->chapterCompletedBadge = ElementRef<RectTransform>::Read(fields, "chapterCompletedBadge", c);
        row->CompleteChapterText = ElementRef<Text>::Read(fields, "CompleteChapterText", c);
        row->CompletedChapterCanvasGroup =
            ElementRef<CanvasGroup>::Read(fields, "CompletedChapterCanvasGroup", c);
      });
  LayoutComponents::Register(
      "WordSetBtn", [](SceneObject* element, const nlohmann::ordered_json& fields, LayoutContext& c) {
        auto* button = element->AddComponent<WordSetBtn>();
        button->wordSetNameText = ElementRef<Text>::Read(fields, "wordSetNameText", c);
        button->AnimateCircle = ElementRef<RectTransform>::Read(fields, "AnimateCircle", c);
        button->lockImage = ElementRef<RectTransform>::Read(fields, "lockImage", c);
        button->shadow = ElementRef<RectTransform>::Read(fields, "shadow", c);
        button->circleRT = ElementRef<RectTransform>::Read(fields, "circleRT", c);
        button->circleImage = ElementRef<Image>::Read(fields, "circleImage", c);
        // May be left out of the layout: ResolveAll then takes the Button on the same element.
        button->btn = ElementRef<Button>::Read(fields, "btn", c);
        button->ringImage = ElementRef<Image>::Read(fields, "ringImage", c);
        // The three circle sizes keep the defaults of the class when the layout does not give
        // them. setView and the two state animations use the same values, so an animated button
        // ends at the size a fresh one gets.
        button->completeCircleSize = c.Vec2(fields, "completeCircleSize", button->completeCircleSize);
        button->playingCircleSize = c.Vec2(fields, "playingCircleSize", button->playingCircleSize);
        button->lockedCircleSize = c.Vec2(fields, "lockedCircleSize", button->lockedCircleSize);
        EntranceAnimated::ReadAnimationFields(*button, fields, c);
      });
  LayoutComponents::Register("WordSetObjectPool",
                             [](SceneObject* element, const nlohmann::ordered_json&, LayoutContext&) {
                               element->AddComponent<WordSetObjectPool>();
                             });
}

}  // namespace tavlo
