// One letter square of an answer slot: the letter (hidden until revealed) and its shadow.
#pragma once

#include <string>

#include "platform/core/Component.h"

namespace tavlo {

class Image;
class RectTransform;
class SceneObject;
class Text;

class WordLetter : public Cloneable<WordLetter> {
 public:
  static constexpr float ratio = 1.25f;

  Text* wordText = nullptr;
  RectTransform* myRect = nullptr;
  RectTransform* myShadowRect = nullptr;

  void Awake() override;
  // Text = the letter, square size × size, shadow 1.25 times that; the letter stays hidden.
  void SetWordLetter(const std::string& letter, float size);
  void SetRevealState();
  void Revert();
  // Moves the shadow under `layer`, a container drawn before every square of the slot, so that no
  // shadow lies over a neighbouring square's face; null brings it home under the square (the pool
  // keeps square and shadow together).
  void PutShadowUnder(RectTransform* layer);
  bool revealed() const;

  // The square's objects as the pool copies them.
  static SceneObject* CreateTemplate(SceneObject* parent);

 private:
  void FindParts();
};

}  // namespace tavlo
