// The default board: the block board with the answer panel of one slot per word above it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "board/TavloLetterLayout.h"

namespace tavlo {

class LevelWord;
class RectTransform;
class WordLetter;

class TestNewModeLayout : public TavloLetterLayout {
 public:
  static inline float wordPanelWidth = 1040;
  static constexpr int kRows = 4;
  static constexpr float kMaxLetterSize = 64;

  float wordPanelHeight = 210;
  float widthSpace = 20;
  float heightSpace = 10;
  std::vector<RectTransform*> rowRects;  // top to bottom
  int activeCount = 0;
  ObjectPoolSimple* levelWordObjPool = nullptr;
  ObjectPoolSimple* wordLtterObjPool = nullptr;
  RectTransform* pickupRt = nullptr;
  // The panel's own object (rows under it); made under the board when the scene gives none.
  SceneObject* wordPanel = nullptr;
  // The banner's height on the screen, from the advertising client once it is wired in.
  float bannerHeight = 0;

  using SlotFlight = std::function<void(const std::string& word, int wordIndex, RectTransform* target,
                                        bool isHintMatch, std::function<void()> callback)>;
  // Flies the letters of a found word into slot `wordIndex` and then runs `callback`. Unset: the play
  // screen's flying letters (flyingLetters) when there are any, else the board's own flight (the same
  // path and timings).
  SlotFlight flyWordIntoSlot;
  // The play screen's flying letters put themselves here while they are enabled.
  static inline SlotFlight flyingLetters;

  float PanelHeight() const override { return 1000; }

  void GameInit() override;
  void WordPanelLayout() override;
  void SetLetterPanelPos() override;
  void LevelWordMatchAction(const std::string& word, int colorIndex, bool isHintMatch) override;
  void LoadLevelWordState() override;
  void ClearLevelWordObj() override;
  // The stored whole-word reveal shows in its slot (BoardPersistence.cpp).
  void LoadRevealWholeWord() override;

  void CalWordPanelLayout();
  // Places every word's slot in rows 1..R with squares of `size`; false when a word finds no room.
  // With `squeeze` a word without room goes into the least filled row (the last resort).
  bool LayoutWordPanel(int R, float size, bool squeeze = false);
  void RevealLevelWord(int index);
  void SaveRevealLevelWord(int index);
  void PreRevealLevelWord(int index);
  bool IsAllWordRevealed() const;
  // The whole word shows in its answer slot instead of the tray.
  void RandomRevealOneWord() override;
  // Also flies a dot to the letter's square in the slot, which then shows the letter.
  void RevealOneLetterAction(int wordIndex, int letterIndex, TavloLetter* block, bool wordComplete) override;

  WordLetter* GetWordLetter() override;
  void ReturnWordLetter(WordLetter* square) override;
  LevelWord* GetlevelWord();
  void ReturnlevelWord(LevelWord* slot);

  std::string RevealLevelWordKey() const;
  // The size a panel of R rows gives its squares for k letters and w words per row.
  float PanelLetterSize(int R, int k, int w) const;

 private:
  void EnsurePanel();
  void FlyIntoSlot(const std::string& word, int slotIndex, bool isHintMatch, std::function<void()> callback);
};

}  // namespace tavlo
