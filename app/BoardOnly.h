// The --board-only run: one level's board with the bonus-word dictionary, and the language picker on L.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace tavlo {

class LanguageDilogController;
class SceneObject;
class WordLevel;

// Finds the level to show in the current language; null (with `error`) when there is none.
using BoardLevelLoader = std::function<std::shared_ptr<WordLevel>(std::string& error)>;

// Keeps one board on screen. L opens the language picker; when the language changes, the board is
// rebuilt from `loader` (the same level number in the new language) and the dictionary answers in
// the new language.
class BoardOnlySession : public Behaviour {
 public:
  std::shared_ptr<WordLevel> first;  // shown when the session starts
  BoardLevelLoader loader;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void ShowBoard(std::shared_ptr<WordLevel> level);
  void OnLanguageChanged();

  SceneObject* board_ = nullptr;
  LanguageDilogController* picker_ = nullptr;
  Subscription languageSubscription_;
};

// The store of a board-only run: a copy in memory of the player's store (empty when there is none),
// so the run sees the player's language and coins but never changes the player's data: its fresh
// board would otherwise drop the main game's level in progress, whose keys it shares. False (logged)
// when the player's store exists but cannot be read; the run then starts from an empty copy.
bool OpenBoardOnlyStore();

// Builds the session for `first` with what a board needs around it outside the main scene: the
// configuration (the packaged or cached document, for prices and rewards), the progress store, the
// scene services, a word dictionary, and a picker (hidden until L).
void BuildBoardOnlyScene(std::shared_ptr<WordLevel> first, BoardLevelLoader loader);

}  // namespace tavlo
