// A playable board: its services (the gesture gate, the selection, the answer words), its view (the
// board and its answer panel) and, for a board on its own, a scene with its own event hub.
#pragma once

#include <memory>

namespace tavlo {

class GameEventController;
class GameNofitication;
class GestureController;
class MatchedWordHandler;
class PickupLetterTextController;
class PickupedLetterHandler;
class SceneObject;
class TestNewModeLayout;
class WordLevel;

struct BoardScene {
  SceneObject* root = nullptr;  // destroying it takes the whole board away
  GameEventController* hub = nullptr;
  GestureController* gesture = nullptr;
  PickupedLetterHandler* picked = nullptr;
  MatchedWordHandler* matched = nullptr;
  TestNewModeLayout* board = nullptr;
  // The word tray and the notice banner above the board (when the scene has them).
  PickupLetterTextController* tray = nullptr;
  GameNofitication* notice = nullptr;
};

// What plays a level's words, under `parent`: the gesture gate, the selection and the answer words.
struct BoardServices {
  GestureController* gesture = nullptr;
  PickupedLetterHandler* picked = nullptr;
  MatchedWordHandler* matched = nullptr;
};
BoardServices BuildBoardServices(SceneObject* parent, std::shared_ptr<WordLevel> level);

// What shows it, under `parent`: the board area (924 wide, centred near the bottom) with the answer
// panel over it, under the top of `parent`.
TestNewModeLayout* BuildBoardView(SceneObject* parent, std::shared_ptr<WordLevel> level);

// A board under `parent` inside a scene that already has its event hub (the main scene's play
// screen): the services, the view and the booster keys, under one object `root`. The board's
// listeners and raisers meet on `hub`, the scene's one hub; none is made here.
BoardScene BuildBoard(SceneObject* parent, std::shared_ptr<WordLevel> level, GameEventController& hub);

// The packaged layouts of the word tray and the notice banner.
inline constexpr const char* kWordTrayLayout = "UI/WordTray";
inline constexpr const char* kNoticeLayout = "UI/NoticeBanner";

// Puts the word tray and the notice banner from their layouts above `scene`'s board, following its
// selection; nothing when the layouts are not registered.
void AddWordTrayAndNotice(BoardScene& scene);

// Starts `board`'s level once every object around it has started (the board's grid exists then):
// fresh (its stored found words are dropped), or with `resume` as the store left it.
void StartBoardOnFirstFrame(const BoardScene& board, bool resume);

// A board on its own on the reference canvas, with its own event hub (development runs and the
// board's tests); its level starts on the first frame as StartBoardOnFirstFrame says.
BoardScene BuildBoardScene(std::shared_ptr<WordLevel> level, bool resume = false);

}  // namespace tavlo
