// Showing the player, once, that the preference store cannot save their progress.
#include "screens/ProgressNotSavedNotice.h"

#include "content/LanguageText.h"
#include "platform/core/SceneObject.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

namespace tavlo {

namespace {

// Above the screens and their pop-ups.
constexpr int kSortingOrder = 100;

}  // namespace

void ProgressNotSavedNotice::Update() {
  // CanSave is asked each frame only until the first failure; after that told_ ends the method at
  // once.
  if (told_ || PlayerPrefs::CanSave()) return;
  // Set before the banner is looked up, so a missing banner also uses up the single showing.
  told_ = true;
  SceneObject* shown = banner.get();
  if (!shown) return;
  shown->SetActive(true);
  Invoke("HideBanner", kShowSeconds, [this] {
    // The weak reference is read again because the banner may be destroyed during the wait.
    if (SceneObject* b = banner.get()) b->SetActive(false);
  });
}

ProgressNotSavedNotice* BuildProgressNotSavedNotice() {
  SceneObject* root = SceneObject::Create("ProgressNotSavedNotice");
  root->AddComponent<Canvas>()->sortingOrder = kSortingOrder;
  root->rectTransform()->Stretch();

  // A strip across the top of the screen, below the status bar.
  SceneObject* banner = SceneObject::Create("Banner", root);
  RectTransform* rt = banner->rectTransform();
  // Both anchors lie on the top edge and span its width, so sizeDelta.x is relative to the parent
  // and sizeDelta.y is the height itself: a 1080 wide canvas gives a 1000 by 150 strip.
  rt->anchorMin = {0, 1};
  rt->anchorMax = {1, 1};
  rt->pivot = {0.5f, 1};
  rt->anchoredPosition = {0, -60};
  rt->sizeDelta = {-80, 150};
  Image* plate = banner->AddComponent<Image>();
  plate->color = Color::FromBytes(55, 71, 79, 235);
  plate->raycastTarget = false;

  SceneObject* label = SceneObject::Create("Text", banner);
  RectTransform* labelRect = label->rectTransform();
  labelRect->Stretch();
  labelRect->sizeDelta = {-60, -30};
  Text* text = label->AddComponent<Text>();
  text->text = "Your progress can't be saved right now.";
  text->fontSize = 40;
  text->color = Color::FromBytes(255, 255, 255);
  text->alignment = TextAnchor::MiddleCenter;
  // A longer translation shrinks from 40 down to 24 to fit the label's box.
  text->resizeTextForBestFit = true;
  text->resizeTextMinSize = 24;
  text->resizeTextMaxSize = 40;
  text->raycastTarget = false;
  LanguageText* bound = label->AddComponent<LanguageText>();
  bound->File = ProgressNotSavedNotice::kTextFile;
  bound->Key = ProgressNotSavedNotice::kTextKey;
  banner->SetActive(false);

  // The notice sits on the root, which stays active; on the hidden banner its Update would not
  // run.
  ProgressNotSavedNotice* notice = root->AddComponent<ProgressNotSavedNotice>();
  notice->banner = banner;
  return notice;
}

}  // namespace tavlo
