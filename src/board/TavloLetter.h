// One letter block of the board: its parts, its look in every state (plain, selected, hinted, found,
// reward letter) and its own animations (entry, shuffle move, shake, success bounce).
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"
#include "platform/tween/Tween.h"

namespace tavlo {

class Canvas;
class Image;
class LetterVertex;
class ParticleSystem;
class RectTransform;
class SceneObject;
class Text;
class TavloLetterLayout;
class TouchArea2D;

class TavloLetter : public Cloneable<TavloLetter> {
 public:
  static constexpr float kDefaultLetterOffset = 4;
  // The plain letter colour.
  static constexpr Color defaultColor{0.2784314f, 0.30980393f, 0.32941177f, 1};
  // The turn a block makes during a shuffle move: a full turn, not the shortest one.
  static inline Vector3 rotateV3{0, 0, -360};
  // Set while a swipe is being rolled back: every block ignores the pointer meanwhile.
  static inline bool isPickedWordBack = false;
  // The layer of a block's decorations.
  static constexpr int kHeightLightSortingOrder = 6;

  TavloLetter() = default;
  // A copy finds its own parts when it wakes and subscribes for itself when it first runs.
  TavloLetter(const TavloLetter& other);

  // Found again by name in Awake, so that a copy made from the template points at its own parts.
  Text* letterText = nullptr;
  Image* letterBG = nullptr;
  // Sprite names: [0] the plain face, [1] the face that carries a colour (selected, hinted, found).
  std::array<std::string, 2> letterBGSprites;
  Image* shadowBG = nullptr;
  TouchArea2D* letterBox2D = nullptr;
  ParticleSystem* rightParticle = nullptr;
  RectTransform* coinRect = nullptr;
  Image* coinImage = nullptr;
  // The flying coin a reward letter sends off when it pays.
  SceneObject* coinPrefab = nullptr;
  Canvas* myHeightLightCanvas = nullptr;
  RectTransform* myRect = nullptr;

  bool isRewardLetter = false;
  // The coin was credited when the hint was tapped; when the dot lands it only flies.
  bool rewardLetterPrepaid = false;
  int selectIndex = -1;
  LetterVertex* myLetterVertex = nullptr;
  bool isSelected = false;
  bool isRightWord = false;
  bool isHintWord = false;
  Vector2 curPos{0, 0};
  float curLetterOffset = kDefaultLetterOffset;
  int colorIndex = 0;
  bool isUpdateColor = false;

  // The merged-shape pieces attached to a found block (corner pieces, connectors, 2 × 2 fillers) and
  // the corner types of the corner pieces. Empty until the found-word decoration builds them.
  std::vector<SceneObject*> anchorList;
  std::vector<SceneObject*> SuccedObjList;
  std::vector<SceneObject*> SuccedObjList2;
  std::vector<int> anchorType;

  bool isShuffleAnimPlay = false;
  bool isSceneAnimPlay = false;
  bool isShakeAnimPlay = false;
  // Gesture lock: when set the block ignores the pointer.
  bool DisGestureState = false;

  void Awake() override;
  void Start() override;

  // ---- state (the swipe, the word check, boosters and the saved game call these) ----
  void SetLetterState(bool selected);
  // Recolours a selected block for the current selection size.
  void UpdateLetterColor();
  // The end of a swipe for this block: found blocks bounce in their word colour, others shake back.
  void Cancel();
  // Cancel with or without the shake back of a block whose word is not found: only a word that is
  // none shakes (a bonus word is a word).
  void Cancel(bool shake);
  // Cancel without animations, and without touching the block's colour index.
  void DoWhenErong();
  // The look after a saved game was loaded (isRightWord / isHintWord already set).
  void LoadState();
  void SetHintState(bool state);
  // A new answer word was found: the current word colour moved on, so a hinted block follows it.
  void UpdateHintColor(const std::string& word);
  // The coin badge of a reward letter: shown on plain blocks only.
  void SetRewardLetter();
  // A reward letter was found or hinted: the coin pays out.
  void OnRewardLetterSuccess();
  // Installed by the reward-letter manager: flies the coins and credits them for a paid block.
  static inline std::function<void(TavloLetter*)> rewardLetterPaid;
  // Trivia board: the card of word `aimIndex` is shown.
  void OnCardChange(int aimIndex);
  // Paints every block of this block's word, with their decoration, in `colour`.
  void UpdateColor(Color colour);
  // Resets the block for reuse from the pool.
  virtual void Revert();

  // ---- animations ----
  // Moves the block from where it is to curPos after `delay` seconds. The board passes isEnter true;
  // isload and moveY do not change the move.
  void EnterAnim(float delay, bool isload, bool isEnter, float moveY);
  void ShuffleAnim();
  void ShakeAnim();
  // Started by Cancel for a found block; waits one frame first.
  Routine SuccessAnim();

  // ---- the found word's merged shape (FoundWordPieces) ----
  static constexpr float kNeighbourDelay = 0.02f;
  static constexpr float kShadowFadeSeconds = 0.1f;
  // Drops the block's pieces and, for a found block, attaches them anew from the current grid.
  void ResetRect(bool showFadeAnim);
  // Gives every piece back to the board's pools; the decoration layer goes back to order 6.
  void ClearAnchor();
  void OnSuccessAnimPlay();
  void OnSuccessAnimOver();
  void OnShuffleAnimOver(float delay);
  void OnEnterAnimOver(float delay);
  // Where `cell` lies: 1 above, 2 below, 3 left, 4 right; 0 when it is no orthogonal neighbour.
  int GetPosReferSelf(const LetterVertex& cell) const;
  // The positions of the orthogonal neighbours of the same word, in the order above, below, left, right.
  std::vector<int> SameWordNeighbours() const;
  // The corner types (1 upper left .. 4 lower right) that get a corner piece.
  std::vector<int> GetAnchorType(const std::vector<int>& positions) const;
  // 1 when the square up-left of the block is all this word (it gets a filler), else 0.
  int GetSucceedObj2Type(const std::vector<int>& positions) const;
  void InitSucceedObj(int type, bool showFadeAnim);
  void InitSucceedObj2(int type, bool showFadeAnim);
  void InitAnchor(int type, bool showFadeAnim);
  void ResetShadow();
  void AfterResetRect();
  void GetNeighbor(int type);
  void ResetShadowByOther(int type, int position);
  void ResetShadowByS2();

  void SetLetter(const std::string& letter);
  const std::string& Letter() const;

  // The block's objects as the pool copies them: a square with a touch area, its shadow, face,
  // letter, sparkle and coin badge. Built in code: the block has no packaged template.
  static SceneObject* CreateTemplate(SceneObject* parent);

  // Blocks of this block's word (itself when the board has no such word).
  std::vector<TavloLetter*> WordBlocks() const;
  // Scale of the artwork drawn for the 130-unit reference block.
  static float ArtScale();
  // The running shake, entry and shuffle tweens (tests and the shuffle read them).
  TweenPtr shakeTween;
  TweenPtr enterTween;
  TweenPtr shuffleTween;
  TweenPtr successTween;

 private:
  void FindParts();
  // Text colour, background colour and face in one step.
  void SetLook(Color text, Color background, int face);
  void PlainLook() { SetLook(defaultColor, Color::white(), 0); }
  void HintLook();
  void FoundLook(Color colour) { SetLook(Color::white(), colour, 1); }
  void Subscribe();
  // Takes a piece from the board's pool, parents it to the decoration layer at the block's centre and
  // lists it; null without a board.
  SceneObject* Attach(SceneObject* (TavloLetterLayout::*take)(), std::vector<SceneObject*>& list);
  Color BackgroundColour() const;
  template <class F>
  void ForEachConnector(F&& f) const;
  bool subscribed_ = false;
};

}  // namespace tavlo
