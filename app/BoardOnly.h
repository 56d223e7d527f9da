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

// Builds the session with its board, a word dictionary and a picker (hidden until L), for `first`.
void BuildBoardOnlyScene(std::shared_ptr<WordLevel> first, BoardLevelLoader loader);

}  // namespace tavlo
