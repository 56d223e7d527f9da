// The --board-only run: the board, the dictionary and the language picker.
#include "BoardOnly.h"

#include <cstdio>
#include <filesystem>
#include <optional>

#include "GameComposition.h"
#include "board/BoardScene.h"
#include "content/LanguageService.h"
#include "content/WordLevel.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/store/Application.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/SqlitePrefsBackend.h"
#include "platform/ui/Canvas.h"
#include "progress/WordDictionary.h"
#include "screens/LanguageDilogController.h"
#include "screens/UIViewController.h"

namespace tavlo {

// Keeps one board on screen without the main scene. BuildBoardOnlyScene fills `first` and `loader`
// right after adding the component, and Start hands `first` to ShowBoard, so both must be set
// before Start runs. Later boards come through the language event: OnLanguageChanged asks the
// loader for a level and ShowBoard swaps it in. OpenBoardOnlyStore is separate from the session:
// it points PlayerPrefs at a copy in memory, so it has to run before anything that may write to
// the store.
void BoardOnlySession::Start() {
  SceneObject* overlay = SceneObject::Create("PickerCanvas", gameObject);
  overlay->rectTransform()->Stretch();
  overlay->AddComponent<Canvas>();
  // The picker joins the pop-up stack while it is open, and the board takes no swipe meanwhile.
  SceneObject::Create("UIViewController", gameObject)->AddComponent<UIViewController>();
  picker_ = LanguageDilogController::Build(overlay);
  // The handler captures `this`, so the subscription must end with the session, which is why
  // OnDestroy resets it.
  languageSubscription_ = LanguageService::ChangeLanguageEvent.Subscribe([this] { OnLanguageChanged(); });
  ShowBoard(std::move(first));
}

void BoardOnlySession::Update() {
  // L only opens the picker; while it is already active the key does nothing.
  if (Input::GetKeyDown(KeyCode::L) && picker_ && !picker_->gameObject->activeSelf())
    picker_->gameObject->SetActive(true);
}

void BoardOnlySession::OnDestroy() { languageSubscription_.Reset(); }

void BoardOnlySession::ShowBoard(std::shared_ptr<WordLevel> level) {
  // A null level returns before the old board is destroyed, so the screen is not left empty.
  if (!level) return;
  if (board_) Destroy(board_);
  board_ = BuildBoardScene(level).root;
  // Each board is a new level: the found bonus words are those stored for it, not the last board's.
  board_->AddComponent<AccessWordDictionary>();
  std::printf("Tavlo: board of level %d \"%s\" (%s)\n", level->order, level->LevelName.c_str(),
              LanguageService::GetLanguageName().c_str());
}

void BoardOnlySession::OnLanguageChanged() {
  if (!loader) return;
  std::string error;
  std::shared_ptr<WordLevel> level = loader(error);
  // The language has already changed at this point; only the board stays behind, still showing the
  // level of the earlier language.
  if (!level) {
    Debug::LogWarning("[BoardOnly] no board in " + LanguageService::GetLanguageName() + ": " + error +
                      "; the previous board stays");
    return;
  }
  ShowBoard(std::move(level));
}

bool OpenBoardOnlyStore() {
  auto copy = std::make_unique<MemoryPrefsBackend>();
  const std::string path = Application::persistentDataPath() + "/" + PlayerPrefs::kDefaultFileName;
  std::error_code ec;
  bool ok = true;
  // With the error_code overload a failed check gives false instead of throwing.
  if (std::filesystem::exists(path, ec)) {
    std::unique_ptr<SqlitePrefsBackend> store = SqlitePrefsBackend::Open(path);
    // A store that does not open and one whose values cannot be read both end as nullopt, so one
    // branch below handles them.
    std::optional<PrefsMap> values = store ? store->All() : std::nullopt;
    if (values) {
      for (const auto& [key, value] : *values) copy->Set(key, value);
    } else {
      Debug::LogWarning("[BoardOnly] the player's store at " + path +
                        " could not be read; starting from nothing");
      ok = false;
    }
  }
  // Installed even after a failed read, so that later writes still go to memory and not to the
  // player's file.
  PlayerPrefs::SetBackend(std::move(copy));
  Debug::Log("[BoardOnly] playing on a copy of the player's store; nothing of this run is kept");
  return ok;
}

void BuildBoardOnlyScene(std::shared_ptr<WordLevel> first, BoardLevelLoader loader) {
  BuildBoardOnlyServices(SceneObject::Create("Services"));
  SceneObject* root = SceneObject::Create("BoardOnly");
  root->rectTransform()->Stretch();
  BoardOnlySession* session = root->AddComponent<BoardOnlySession>();
  session->first = std::move(first);
  session->loader = std::move(loader);
}

}  // namespace tavlo
