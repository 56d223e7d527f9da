// The --board-only run: the board, the dictionary and the language picker.
#include "BoardOnly.h"

#include <cstdio>

#include "board/BoardScene.h"
#include "content/LanguageService.h"
#include "content/WordDictionary.h"
#include "content/WordLevel.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "screens/LanguageDilogController.h"
#include "screens/PopupViewStack.h"

namespace tavlo {

void BoardOnlySession::Start() {
  SceneObject* overlay = SceneObject::Create("PickerCanvas", gameObject);
  overlay->rectTransform()->Stretch();
  overlay->AddComponent<Canvas>();
  // The picker joins the pop-up stack while it is open, and the board takes no swipe meanwhile.
  SceneObject::Create("PopupViewStack", gameObject)->AddComponent<PopupViewStack>();
  picker_ = LanguageDilogController::Build(overlay);
  languageSubscription_ = LanguageService::ChangeLanguageEvent.Subscribe([this] { OnLanguageChanged(); });
  ShowBoard(std::move(first));
}

void BoardOnlySession::Update() {
  if (Input::GetKeyDown(KeyCode::L) && picker_ && !picker_->gameObject->activeSelf())
    picker_->gameObject->SetActive(true);
}

void BoardOnlySession::OnDestroy() { languageSubscription_.Reset(); }

void BoardOnlySession::ShowBoard(std::shared_ptr<WordLevel> level) {
  if (!level) return;
  if (board_) Destroy(board_);
  board_ = BuildBoardScene(level).root;
  std::printf("Tavlo: board of level %d \"%s\" (%s)\n", level->order, level->LevelName.c_str(),
              LanguageService::GetLanguageName().c_str());
}

void BoardOnlySession::OnLanguageChanged() {
  if (!loader) return;
  std::string error;
  std::shared_ptr<WordLevel> level = loader(error);
  if (!level) {
    Debug::LogWarning("[BoardOnly] no board in " + LanguageService::GetLanguageName() + ": " + error +
                      "; the previous board stays");
    return;
  }
  ShowBoard(std::move(level));
}

void BuildBoardOnlyScene(std::shared_ptr<WordLevel> first, BoardLevelLoader loader) {
  SceneObject::Create("WordDictionary")->AddComponent<WordDictionary>();
  SceneObject* root = SceneObject::Create("BoardOnly");
  root->rectTransform()->Stretch();
  BoardOnlySession* session = root->AddComponent<BoardOnlySession>();
  session->first = std::move(first);
  session->loader = std::move(loader);
}

}  // namespace tavlo
