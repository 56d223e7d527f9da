// The language picker's selection, its entrance and exit, and a code-built picker for the screens.
#include "screens/LanguageDilogController.h"

#include <array>
#include <string>

#include "audio/AFXButton.h"
#include "content/LanguageText.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/tween/Tween.h"
#include "platform/tween/UiShortcuts.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/ScrollRect.h"
#include "screens/ApplicationController.h"
#include "screens/CloseOnClickOutside.h"
#include "uikit/UiPalette.h"

namespace tavlo {

namespace {

// Each language under its own name, so a player can find theirs whatever language is showing.
constexpr std::array<const char*, LanguageService::kLanguageCount> kOwnNames = {
    "English", "Deutsch", "Français", "Español", "Italiano", "Nederlands", "Dansk",   "Português", "Polski",
    "Svenska", "Čeština", "Magyar",   "日本語",  "Suomi",    "Norsk",      "Русский", "ไทย"};

// Guards the casts from LanguageType to an array index. With 17 languages the values 0 to 16 pass,
// while -1 and 17 fail.
bool InTable(LanguageType type) {
  const auto i = static_cast<int>(type);
  return i >= 0 && i < LanguageService::kLanguageCount;
}

// Deactivating first makes the animation object start over when it is activated again.
void Restart(SceneObject* on, SceneObject* off) {
  // The opposite animation goes off first, so the entrance and exit objects are not left active
  // together. Either pointer may be null and is then skipped.
  if (off) off->SetActive(false);
  if (on) {
    on->SetActive(false);
    on->SetActive(true);
  }
}

// Both anchors sit on one point, so sizeDelta is the object's real size and the position is an
// offset from that point. The title, with anchor {0.5, 1} and position {0, -80}, hangs 80 below
// the middle of the panel's top edge.
RectTransform* Place(SceneObject* object, Vector2 anchor, Vector2 size, Vector2 position = {}) {
  RectTransform* rt = object->rectTransform();
  rt->anchorMin = rt->anchorMax = anchor;
  rt->sizeDelta = size;
  rt->anchoredPosition = position;
  return rt;
}

Text* Label(SceneObject* parent, const std::string& name, const std::string& text, int size) {
  SceneObject* object = SceneObject::Create(name, parent);
  object->rectTransform()->Stretch();
  Text* label = object->AddComponent<Text>();
  label->text = text;
  label->fontSize = size;
  label->alignment = TextAnchor::MiddleCenter;
  // The text covers the whole parent, so it must let taps through to the button it labels.
  label->raycastTarget = false;
  return label;
}

}  // namespace

void LanguageDilogController::Awake() {
  Instance = this;
  // Read once, when the object wakes. Later showings start from the selection as it was left:
  // CloseView has handed it to the service, and CancelView has set it back to the service's
  // language.
  languageType = LanguageService::CurrentLanguage();
}

void LanguageDilogController::OnEnable() {
  Instance = this;
  // Activating the root is what starts the entrance, so whoever shows the picker only has to
  // activate it.
  ViewWillAppear();
}

void LanguageDilogController::ViewWillAppear() {
  if (CanvasGroup* group = viewCanvas.get()) {
    DOKill(group);  // an exit still fading must not hide the view again
    group->alpha = 1;
  }
  didCloseSetting = true;
  SceneObject* appear = appearAnimationObject.get();
  if (Image* shadow = BackgroundShadow.get()) {
    // Stops an exit fade still running on the shadow. Its completion would deactivate the picker
    // that is being shown again.
    DOKill(shadow);
    // The completion runs 0.3 seconds later, when the picker or its animation object may be gone,
    // so it holds weak references only.
    WeakRef<LanguageDilogController> self(this);
    WeakRef<SceneObject> appearRef(appear);
    DOFade(shadow, kShadowAlpha, kFadeSeconds)->OnComplete([self, appearRef] {
      if (LanguageDilogController* controller = self.get()) controller->didCloseSetting = false;
      if (SceneObject* object = appearRef.get()) object->SetActive(false);
    });
  } else {
    // Without a shadow there is no fade to wait for; if the flag stayed set, CloseView and
    // CancelView would be refused for good.
    didCloseSetting = false;
  }
  Restart(appear, disappearAnimationObject.get());

  // The flag keeps a second appearance from pushing the picker twice. With no hook set it stays
  // false, and LeaveStack then has nothing to undo.
  if (ApplicationController::hooks.pushViewToPresendingStack && !onStack_) {
    onStack_ = true;
    ApplicationController::hooks.pushViewToPresendingStack(gameObject);
  }

  // Every row is painted here, because SelectLanguage repaints just the two rows that change and
  // relies on the others being right.
  for (int i = 0; i < LanguageService::kLanguageCount; ++i) {
    const auto language = static_cast<LanguageType>(i);
    PaintRow(language, language == languageType);
  }
  if (GridLayoutGroup* grid = languageGrid.get())
    grid->rectTransform()->anchoredPosition.y = ScrollPositionFor(languageType);
}

void LanguageDilogController::SelectLanguage(LanguageType newLanguage) {
  if (!InTable(newLanguage)) {
    Debug::LogWarning("[LanguageDilogController] no language " +
                      std::to_string(static_cast<int>(newLanguage)));
    return;
  }
  // Tapping the row that is already selected changes nothing.
  if (newLanguage == languageType) return;
  // The old row is unmarked while languageType still names it; the member is overwritten last.
  PaintRow(languageType, false);
  PaintRow(newLanguage, true);
  languageType = newLanguage;
}

void LanguageDilogController::CloseView() {
  if (didCloseSetting) return;
  // Blocked before the language is applied: its listeners, or the pop-up stack below, may close again.
  didCloseSetting = true;
  LanguageService::SetCurrentLanguage(languageType);
  Leave();
}

void LanguageDilogController::CancelView() {
  if (didCloseSetting) return;
  didCloseSetting = true;
  // Taps have not touched the service, so it still holds the language to go back to. Going through
  // SelectLanguage also repaints the rows.
  SelectLanguage(LanguageService::CurrentLanguage());
  Leave();
}

// Both ways of closing end here. The stack is left at once, though the object stays active until
// the shadow has faded out.
void LanguageDilogController::Leave() {
  LeaveStack();
  ViewWillDisappear();
}

// This also runs at the end of a normal exit, when the picker has already left the stack and
// LeaveStack returns immediately.
void LanguageDilogController::OnDisable() { LeaveStack(); }

void LanguageDilogController::LeaveStack() {
  if (!onStack_) return;
  // Cleared before the hook is called, so a call that comes back here during the pop cannot pop a
  // second time.
  onStack_ = false;
  if (ApplicationController::hooks.popPresendingViewMatchGameObject)
    ApplicationController::hooks.popPresendingViewMatchGameObject(gameObject);
}

void LanguageDilogController::ViewWillDisappear() {
  SceneObject* disappear = disappearAnimationObject.get();
  if (Image* shadow = BackgroundShadow.get()) {
    // An entrance fade left running would clear didCloseSetting on completion and allow a second
    // close during the exit.
    DOKill(shadow);
    WeakRef<SceneObject> view(gameObject);
    WeakRef<SceneObject> disappearRef(disappear);
    DOFade(shadow, 0, kFadeSeconds)->OnComplete([view, disappearRef] {
      if (SceneObject* object = disappearRef.get()) object->SetActive(false);
      // The root goes off last, once the exit animation object has been reset for the next
      // showing.
      if (SceneObject* object = view.get()) object->SetActive(false);
    });
  } else if (gameObject) {
    // With no shadow there is no completion to wait for, so the picker disappears at once.
    gameObject->SetActive(false);
  }
  if (CanvasGroup* group = viewCanvas.get()) {
    DOKill(group);
    // Runs for the same 0.3 seconds as the shadow and needs no completion of its own, since the
    // shadow's fade does the deactivating.
    DOFade(group, 0, kFadeSeconds);
  }
  Restart(disappear, appearAnimationObject.get());
}

float LanguageDilogController::ScrollPositionFor(LanguageType selection) const {
  const GridLayoutGroup* grid = languageGrid.get();
  if (!grid) return 0;
  // Leaves two rows visible above the selected one. A row takes 150 + 20 = 170, so language 5
  // gives 3 * 170 = 510. Languages 0 to 2 give zero or less and stay at 0; language 16 gives 2380
  // and is held at 2256.
  const float y = (grid->cellSize.y + grid->spacing.y) * static_cast<float>(static_cast<int>(selection) - 2);
  return Mathf::Clamp(y, 0.f, kMaxScroll);
}

void LanguageDilogController::PaintRow(LanguageType language, bool selected) {
  const auto i = static_cast<size_t>(language);
  // Each list is checked against its own size, so a picker without plates or marks still recolours
  // its texts. A negative language becomes a huge index and fails all three checks.
  if (i < languageTexts.size())
    if (Text* text = languageTexts[i].get()) {
      text->color = selected ? Color::white() : defaultColor;
      text->fontStyle = selected ? TextStyle::FontStyle::Bold : TextStyle::FontStyle::Normal;
    }
  if (i < languagePlates.size())
    if (Image* plate = languagePlates[i].get())
      plate->color = selected ? UiPalette::kSelectedRowPlate : UiPalette::kRowPlate;
  if (i < selectMarks.size())
    if (SceneObject* mark = selectMarks[i].get()) mark->SetActive(selected);
}

LanguageDilogController* LanguageDilogController::Build(SceneObject* parent) {
  SceneBuild build;  // every component wakes once the whole picker exists
  SceneObject* root = SceneObject::Create("LanguageDialog", parent);
  // Inactive before any component is added, so OnEnable and the entrance wait until the caller
  // activates the root.
  root->SetActive(false);
  root->rectTransform()->Stretch();
  Canvas* canvas = root->AddComponent<Canvas>();
  canvas->overrideSorting = true;
  canvas->sortingOrder = 30;
  CanvasGroup* group = root->AddComponent<CanvasGroup>();

  SceneObject* shadowObject = SceneObject::Create("BackgroundShadow", root);
  shadowObject->rectTransform()->Stretch();
  Image* shadow = shadowObject->AddComponent<Image>();
  shadow->color = Color(0, 0, 0, 0);  // takes the input below the picker
  auto* outside = shadowObject->AddComponent<CloseOnClickOutside>();

  SceneObject* panel = SceneObject::Create("Panel", root);
  outside->panel = Place(panel, {0.5f, 0.5f}, {920, 1100});
  panel->AddComponent<Image>()->color = Color::FromBytes(246, 248, 250);
  SceneObject* appear = SceneObject::Create("AppearAnimation", panel);
  SceneObject* disappear = SceneObject::Create("DisappearAnimation", panel);
  appear->SetActive(false);
  disappear->SetActive(false);

  SceneObject* titleObject = SceneObject::Create("Title", panel);
  Place(titleObject, {0.5f, 1}, {860, 120}, {0, -80});
  Text* title = Label(titleObject, "Text", "LANGUAGE", 56);
  title->color = Color(0.2784314f, 0.30980393f, 0.32941177f);
  LanguageText* titleText = title->gameObject->AddComponent<LanguageText>();
  titleText->File = "Menu";
  titleText->Key = "Language";
  titleText->isToUpper = true;

  // 17 rows of 150 with 20 between are 2870 high; a 614-high view scrolls at most 2256.
  SceneObject* viewport = SceneObject::Create("Viewport", panel);
  Place(viewport, {0.5f, 0.5f}, {860, 614}, {0, 20});
  viewport->AddComponent<RectMask2D>();
  viewport->AddComponent<Image>()->color = Color(1, 1, 1, 0);  // the drag surface
  ScrollRect* scroll = viewport->AddComponent<ScrollRect>();
  scroll->horizontal = false;

  SceneObject* gridObject = SceneObject::Create("Grid", viewport);
  RectTransform* gridRect = gridObject->rectTransform();
  // Anchor and pivot are both at the top, so a y of 0 shows the first row and a larger y moves the
  // rows up. ScrollPositionFor counts on this.
  gridRect->anchorMin = gridRect->anchorMax = {0.5f, 1};
  gridRect->pivot = {0.5f, 1};
  // The row count is written out here and is also built into kMaxScroll; a change in the number of
  // languages or the row size must update both.
  gridRect->sizeDelta = {860, 17 * 150 + 16 * 20};
  GridLayoutGroup* grid = gridObject->AddComponent<GridLayoutGroup>();
  grid->cellSize = {860, 150};
  grid->spacing = {0, 20};
  grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  grid->constraintCount = 1;
  scroll->content = gridRect;

  SceneObject* closeObject = SceneObject::Create("CloseButton", panel);
  Place(closeObject, {0.5f, 0}, {420, 130}, {0, 110});
  closeObject->AddComponent<Image>()->color = UiPalette::kAccentGreen;
  Button* close = closeObject->AddComponent<Button>();
  closeObject->AddComponent<AFXButton>()->UIAFXType = UIAFX::close_click;
  Text* closeLabel = Label(closeObject, "Text", "OK", 52);
  LanguageText* closeText = closeLabel->gameObject->AddComponent<LanguageText>();
  closeText->File = "Menu";
  closeText->Key = "OK";

  LanguageDilogController* controller = root->AddComponent<LanguageDilogController>();
  controller->viewCanvas = group;
  controller->BackgroundShadow = shadow;
  controller->appearAnimationObject = appear;
  controller->disappearAnimationObject = disappear;
  controller->languageGrid = grid;
  WeakRef<LanguageDilogController> self(controller);
  // OK applies the selection, while a click beside the panel, subscribed below, cancels it.
  controller->Listen(close->onClick.Subscribe([self] {
    if (LanguageDilogController* c = self.get()) c->CloseView();
  }));
  controller->Listen(outside->onClickOutside.Subscribe([self] {
    if (LanguageDilogController* c = self.get()) c->CancelView();
  }));

  // Rows are added in LanguageType order, which is what lets PaintRow use the language as the
  // index into all three lists.
  for (int i = 0; i < LanguageService::kLanguageCount; ++i) {
    SceneObject* row = SceneObject::Create("Language" + std::to_string(i), gridObject);
    Image* plate = row->AddComponent<Image>();
    plate->color = UiPalette::kRowPlate;
    Button* button = row->AddComponent<Button>();
    row->AddComponent<AFXButton>();
    Text* name = Label(row, "Name", kOwnNames[static_cast<size_t>(i)], 48);
    name->color = controller->defaultColor;
    SceneObject* mark = SceneObject::Create("SelectMark", row);
    Place(mark, {1, 0.5f}, {60, 60}, {-70, 0});
    Image* markImage = mark->AddComponent<Image>();
    markImage->SetSprite("art:icon/check");  // white, on the selected row's green plate
    markImage->raycastTarget = false;
    mark->SetActive(false);
    controller->languageTexts.emplace_back(name);
    controller->selectMarks.emplace_back(mark);
    controller->languagePlates.emplace_back(plate);
    // Captured by value, so each row's handler keeps its own language after the loop has moved on.
    const auto language = static_cast<LanguageType>(i);
    controller->Listen(button->onClick.Subscribe([self, language] {
      if (LanguageDilogController* c = self.get()) c->SelectLanguage(language);
    }));
  }
  return controller;
}

}  // namespace tavlo
