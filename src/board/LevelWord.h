// One answer slot of the panel: empty squares, revealed letters, or the found word on its coloured plate.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace tavlo {

class Button;
class Image;
class ParticleSystem;
class RectTransform;
class SceneObject;
class Text;
class WordLetter;

enum class LevelWordState : int { Origin = 0, RevealLetter = 1, RevealWord = 2, Right = 3 };

class LevelWord : public Cloneable<LevelWord> {
 public:
  // The colour the letters of a found word take while they fly into the slot.
  static constexpr Color revealColor{1, 0.48235294f, 0, 1};
  static constexpr float kLetterGap = 3;
  // The found word's text never gets smaller than this (reference units), however small the squares:
  // below it a word on a crowded panel cannot be read on a phone.
  static constexpr int kMinFoundTextSize = 28;
  // The found word's text as a share of the slot's height, before a long word shrinks to the plate.
  static constexpr float kFoundTextShare = 0.72f;

  std::string word;
  int wordIndex = -1;
  LevelWordState myState = LevelWordState::Origin;
  RectTransform* hintRoot = nullptr;
  // The squares' shadows, drawn before every square (see WordLetter::PutShadowUnder).
  RectTransform* shadowRoot = nullptr;
  std::vector<WordLetter*> wordLetterList;
  RectTransform* myRect = nullptr;
  Image* bgImage = nullptr;
  // Plate images: the empty plate, and one per word colour index. A colour without an image of its
  // own tints the plate with the word's colour.
  std::string originSprite;
  std::vector<std::string> sucSprite;
  Button* myBtn = nullptr;
  Text* wordText = nullptr;
  ParticleSystem* myParticleSystem = nullptr;

  void Awake() override;

  void OriginState(const std::string& word, int wordIndex, float size);
  void SetRevealState();
  void SetRevealLetterState(int revealIndex);
  void SetRightState(int colorIndex, bool playPS);
  void PreSetRightState();
  void PreSetRevealState();
  void Revert();
  void ShowWordExplanation();

  // Width of a slot of `letters` squares of side `size`, 3 apart.
  static float SlotWidth(int letters, float size) {
    return static_cast<float>(letters) * size + kLetterGap * static_cast<float>(letters - 1);
  }
  static SceneObject* CreateTemplate(SceneObject* parent);

 private:
  void FindParts();
  void SetTappable(bool tappable);
};

}  // namespace tavlo
