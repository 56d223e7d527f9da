// One letter block of the board: the parts the layout sizes and places, and its link to its grid cell.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace tavlo {

class Image;
class LetterVertex;
class RectTransform;
class SceneObject;
class Text;
class TouchArea2D;

// The look and the animations of a block build on this; the layout needs only its parts, its cell,
// its place and the gesture lock.
class TavloLetter : public Cloneable<TavloLetter> {
 public:
  static constexpr float kDefaultLetterOffset = 4;

  // Found again by name in Awake, so that a copy made from the template points at its own parts.
  Text* letterText = nullptr;
  Image* letterBG = nullptr;
  Image* shadowBG = nullptr;
  TouchArea2D* letterBox2D = nullptr;
  RectTransform* coinRect = nullptr;

  LetterVertex* myLetterVertex = nullptr;
  Vector2 curPos{0, 0};
  float curLetterOffset = kDefaultLetterOffset;
  // Gesture lock: when set the block ignores the pointer.
  bool DisGestureState = false;

  void Awake() override;
  // Resets the block for reuse from the pool.
  virtual void Revert();
  void SetLetter(const std::string& letter);
  const std::string& Letter() const;

  // The block's objects as the pool copies them: a square with a touch area, its shadow, face,
  // letter and coin badge. Built in code: the block has no packaged template.
  static SceneObject* CreateTemplate(SceneObject* parent);

 private:
  void FindParts();
};

}  // namespace tavlo
