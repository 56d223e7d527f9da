// A playable board on its own: the event hub, the gesture gate, the selection, the answer words and
// the board with its answer panel, for one level (development runs and the board's tests).
#pragma once

#include <memory>

namespace tavlo {

class GameEventController;
class GestureController;
class MatchedWordHandler;
class PickupedLetterHandler;
class SceneObject;
class TestNewModeLayout;
class WordLevel;

struct BoardScene {
  SceneObject* root = nullptr;
  GameEventController* hub = nullptr;
  GestureController* gesture = nullptr;
  PickupedLetterHandler* picked = nullptr;
  MatchedWordHandler* matched = nullptr;
  TestNewModeLayout* board = nullptr;
};

// Builds the objects on the reference canvas. The level starts on the first frame, once every object
// has started: fresh (its stored found words are dropped), or with `resume` as the store left it.
// A board inside a scene that has its event hub passes it as `sceneHub`, so the scene's listeners (the
// progress store, the level-complete step) hear the board; without one the board brings its own.
BoardScene BuildBoardScene(std::shared_ptr<WordLevel> level, bool resume = false,
                           GameEventController* sceneHub = nullptr);

}  // namespace tavlo
