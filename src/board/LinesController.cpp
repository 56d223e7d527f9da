// The found-word markers: made on each new answer word, recreated on a restore, flown or shrunk at the end.
#include "board/LinesController.h"

#include <algorithm>

#include "board/LineColor.h"
#include "board/MatchedWordHandler.h"
#include "board/PickupedLetterHandler.h"
#include "board/TavloLetter.h"
#include "board/TavloLetterLayout.h"
#include "content/WordLevel.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/resources/Resources.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/tween/Shortcuts.h"
#include "platform/tween/UiShortcuts.h"
#include "progress/GameData.h"
#include "progress/GameInfoHolder.h"
#include "uikit/GUIBezierPathTool.h"

namespace tavlo {

namespace {
// Gives each found answer word a marker and sends the markers off when the level ends. Follow ties
// the controller to a board; from then on Creat, for new words, and CreatOnLoad, for restored
// ones, go through Create, which takes a marker from the pool or the template, lets Init colour
// and place it, and adds it to LineList. Complete then shrinks the markers or starts their flight:
// a drop, a curve to the sun and OnLineMoveOver. LoseLine puts markers back into the pool.
// Callbacks that run later hold weak references, as a marker or the controller may be gone by
// then.
constexpr const char* kLog = "[LinesController] ";
}  // namespace

// ---- GameLine ----

void GameLine::Resolve() {
  image.Resolve(*this, "GameLine's \"image\"");
  Border.Resolve(*this, "GameLine's \"Border\"");
  Rt.Resolve(*this, "GameLine's \"Rt\"");
  Trailing.Resolve(*this, "GameLine's \"Trailing\"");
}

// Size, place and flight all go through this, so a template without "Rt" moves its own element
// instead.
RectTransform* GameLine::Transform() {
  RectTransform* rt = Rt.Resolve(*this, "GameLine's \"Rt\"");
  return rt ? rt : gameObject->rectTransform();
}

Image* GameLine::Face() { return image.Resolve(*this, "GameLine's \"image\""); }

void GameLine::SetTrailShown(bool shown) {
  if (RectTransform* trail = Trailing.Resolve(*this, "GameLine's \"Trailing\""))
    trail->gameObject->SetActive(shown);
}

// Takes one block off lineRectStack, so the word's block has to be on top when this is called. The
// word itself is not used.
void GameLine::Init(TavloLetterLayout& board, const std::string& /*word*/, bool isLoaded, int index) {
  // For a new word the board's colorIndex already stands one past the colour just given: at 4, the
  // word has colour 3. The index parameter counts only for a restored word.
  color = isLoaded ? board.GetWordLoadCorlor(index)
                   : TavloLetterLayout::GetLetterCorlorByIndex(TavloLetterLayout::colorIndex - 1);
  if (Image* border = Border.Resolve(*this, "GameLine's \"Border\"")) {
    RectTransform* rt = border->gameObject->rectTransform();
    // The border is reset in full because an earlier flash leaves it enlarged, transparent and
    // inactive.
    DOKill(rt);
    DOKill(border);
    if (!BorderSprite.empty()) border->SetSprite(BorderSprite.front());
    border->color = color;
    rt->localScale = Vector3{1, 1, 1};
    border->gameObject->SetActive(true);
    DOScale(rt, BorderScale, kBorderSeconds);
    WeakRef<Image> flash = border;
    DOFade(border, 0, kBorderSeconds)->OnComplete([flash] {
      if (Image* b = flash.get()) b->gameObject->SetActive(false);
    });
  }
  if (Image* face = Face()) {
    if (!LineSprite.empty()) face->SetSprite(LineSprite.front());
    face->color = color;
  }
  RectTransform* rt = Transform();
  const float side = TavloLetterLayout::letterSize * kSizeOfLetter;
  // Half a block's side: blocks of 120 would give a marker of 60.
  rt->sizeDelta = Vector2{side, side};
  if (board.lineRectStack.empty()) {
    Debug::LogWarning(std::string(kLog) + "no block to put the marker of word " + std::to_string(index) +
                      " on: it stays where it is");
  } else {
    // Each marker uses up one entry, last pushed first, so several restored words must be created
    // in the reverse of the order their blocks were pushed.
    TavloLetter* block = board.lineRectStack.back();
    board.lineRectStack.pop_back();
    if (block) rt->SetPosition(block->rectTransform()->position());
  }
  // Zero scale hides the marker while the level is played; CompleteAnimNewTheme sets it back to 1.
  rt->localScale = Vector3{0, 0, 0};
  SetTrailShown(false);
}

// The size and the flight run on the marker's transform, the landing on the face's transform and
// the flash on the border, so the tweens of each are killed separately.
void GameLine::Stop() {
  RectTransform* rt = Transform();
  DOKill(rt);
  if (Image* face = Face()) {
    DOKill(face);
    DOKill(face->gameObject->rectTransform());
    // A landing shrinks the inner image to nothing, so its scale is put back for the next use.
    face->gameObject->rectTransform()->localScale = Vector3{1, 1, 1};
  }
  if (Image* border = Border.Resolve(*this, "GameLine's \"Border\"")) {
    DOKill(border);
    DOKill(border->gameObject->rectTransform());
    border->gameObject->SetActive(false);
  }
  // Drops a waiting HideTrail, which could otherwise hide the trail of the marker's next flight.
  CancelInvoke();
  SetTrailShown(false);
}

void GameLine::Shrink() { DOScale(Transform(), 0, kShrinkSeconds); }

// First part of the flight: the marker takes a new size, starts to change colour and drops, then
// hands over to BezierSpricalNewTheme. The delay is passed on to the curve, so the markers drop
// together and leave for the sun one after another.
void GameLine::CompleteAnimNewTheme(LinesController& owner, float delay, bool isLast) {
  RectTransform* rt = Transform();
  rt->localScale = Vector3{1, 1, 1};
  // Markers get slightly different sizes: a side of 60 ends between 30 and 60, and one of 140 is
  // first cut to 115 and ends between 85 and 115.
  const float h = std::clamp(rt->sizeDelta.y, 0.f, kMaxFlightSide);
  const float side = Random::Range(std::max(0.f, h - kFlightSideSpread), h);
  DOSizeDelta(rt, Vector2{side, side}, kFlightSeconds);
  if (Image* face = Face())
    DOColor(face, LineColor::SunColor, kFlightSeconds)
        ->SetDelay(Random::Range(kColourDelayMin, kColourDelayMax));
  const int b = Random::Range(kDropSpreadMin, kDropSpreadEnd);
  const float y = rt->localPosition().y;
  WeakRef<LinesController> controller = &owner;
  WeakRef<GameLine> self = this;
  // The start height y cancels out and the target is b - 500. With b from -100 to 199 each marker
  // ends between -600 and -301 in its parent's space, wherever its word was.
  DOLocalMoveY(rt, y - (kDrop + y - static_cast<float>(b)), kFlightSeconds)
      ->SetEase(Ease::OutQuad)
      ->OnComplete([self, controller, delay, isLast] {
        if (GameLine* line = self.get()) line->BezierSpricalNewTheme(controller, delay, isLast);
      });
}

// Second part of the flight, from where the drop ended. A missing controller is handled like a
// missing sun.
void GameLine::BezierSpricalNewTheme(WeakRef<LinesController> owner, float delay, bool isLast) {
  LinesController* controller = owner.get();
  RectTransform* target = controller ? controller->Sun.get() : nullptr;
  if (!target) {
    Debug::LogWarning(std::string(kLog) + "no sun to fly to: the marker shrinks where it is");
    Shrink();
    return;
  }
  RectTransform* rt = Transform();
  const Vector3 p = rt->position();
  const Vector3 t = target->position();
  // The middle point is halfway across but 1.35 times the way up, then clamped. From 300 to a sun
  // at 1200 it lies at 1515; to a sun at 1300 it would be 1650 and is cut to 1536. std::clamp
  // needs curveMiddleMinY to be no greater than curveMiddleMaxY, also when the layout sets them.
  const Vector3 middle{p.x + 0.5f * (t.x - p.x),
                       std::clamp(p.y + 0.5f * (t.y - p.y) + 0.85f * (t.y - p.y), controller->curveMiddleMinY,
                                  controller->curveMiddleMaxY),
                       p.z + 0.5f * (t.z - p.z)};
  std::vector<Vector3> path = GUIBezierPathTool::bezierPathForPoints({p, middle, t}, kCurveSegments);
  SetTrailShown(true);
  const float seconds = Random::Range(kCurveSecondsMin, kCurveSecondsMax);
  // Same duration and delay as the path below, so the image reaches its landing size just as the
  // marker arrives; InQuart keeps most of the shrinking for the end.
  if (Image* face = Face())
    DOScale(face->gameObject->rectTransform(), kLandedImageScale, seconds)
        ->SetDelay(delay)
        ->SetEase(Ease::InQuart);
  WeakRef<GameLine> self = this;
  DOPath(rt, std::move(path), seconds, PathType::CatmullRom)
      ->SetDelay(delay)
      ->SetEase(Ease::Linear)
      ->OnComplete([self, owner, isLast] {
        GameLine* line = self.get();
        if (!line) return;
        // The trail outlasts the image: the image is gone 0.25 seconds after landing, the trail
        // after 0.5.
        line->Invoke("HideTrail", kTrailHideDelay, [self] {
          if (GameLine* l = self.get()) l->SetTrailShown(false);
        });
        if (Image* face = line->Face()) DOScale(face->gameObject->rectTransform(), 0, kVanishSeconds);
        LinesController* c = owner.get();
        // isLast goes with the marker's place in the list, not its arrival. Curves take 0.5 to 0.8
        // seconds and start 0.05 apart, so an earlier marker may still be flying.
        if (c && c->OnLineMoveOver.HasListeners()) c->OnLineMoveOver(isLast);
      });
}

// ---- LinesController ----

void LinesController::Awake() { instance = this; }

// The subscription's callback captures this controller, so it must go first. The static pointer is
// cleared only if no other controller has taken it over.
void LinesController::OnDestroy() {
  boardEvents_.Clear();
  if (instance == this) instance = nullptr;
}

RectTransform* LinesController::Root() {
  RectTransform* root = LinesRoot.Resolve(*this, "LinesController's \"LinesRoot\"");
  return root ? root : gameObject->rectTransform();
}

// Drops the previous board's subscription first, so a word found there no longer makes a marker
// here. Without a pick-up handler no new word makes a marker, but CreatOnLoad still works.
void LinesController::Follow(TavloLetterLayout* board, PickupedLetterHandler* picked,
                             MatchedWordHandler* matched) {
  boardEvents_.Clear();
  board_ = board;
  matched_ = matched;
  if (picked)
    boardEvents_ += picked->onPickupNewLevelWord.Subscribe([this](const std::string& w) { Creat(w); });
}

// Prefers an idle marker and makes a new one only when the pool has none left. Pool entries whose
// marker was destroyed are dropped on the way. Returns null if no marker can be made.
GameLine* LinesController::GetLine() {
  RectTransform* root = Root();
  while (!GLinePoor.empty()) {
    WeakRef<GameLine> pooled = GLinePoor.back();
    GLinePoor.pop_back();
    GameLine* line = pooled.get();
    if (!line) continue;
    // Complete may have moved the marker under the flight root, so it is brought back here.
    line->gameObject->SetParent(root->gameObject, true);
    line->gameObject->rectTransform()->SetAsLastSibling();
    line->Transform()->localScale = Vector3{1, 1, 1};
    if (Image* face = line->Face()) face->gameObject->rectTransform()->localScale = Vector3{1, 1, 1};
    line->gameObject->SetActive(true);
    return line;
  }
  if (!Resources::HasTemplate(GLine)) {
    Debug::LogWarning(std::string(kLog) + "no marker template \"" + GLine + "\": no marker is made");
    return nullptr;
  }
  SceneObject* made = Instantiate(GLine, root->gameObject);
  GameLine* line = made ? made->GetComponentInChildren<GameLine>(true) : nullptr;
  if (!line) {
    Debug::LogWarning(std::string(kLog) + "the marker template \"" + GLine + "\" has no GameLine");
    // Without this, a clone that no list knows of would stay in the scene.
    if (made) Destroy(made);
    return nullptr;
  }
  line->Resolve();
  made->SetActive(true);
  return line;
}

// A marker enters LineList only after Init, so the list holds markers in the order the words were
// created.
void LinesController::Create(const std::string& word, bool isLoaded, int index) {
  TavloLetterLayout* board = board_.get();
  if (!board) {
    Debug::LogWarning(std::string(kLog) + "no board to mark \"" + word + "\" on");
    return;
  }
  GameLine* line = GetLine();
  if (!line) return;
  line->Init(*board, word, isLoaded, index);
  LineList.push_back(line);
}

// The index is a filler: Init takes a new word's colour from the board's colorIndex.
void LinesController::Creat(const std::string& word) { Create(word, false, 0); }

void LinesController::CreatOnLoad(const std::string& word, int index) { Create(word, true, index); }

// Markers of a completed level stay in LineList, where Complete needs them. Otherwise each one is
// stopped before it is pooled, so no tween works on an idle marker.
void LinesController::LoseLine() {
  if (MatchedWordHandler* matched = matched_.get(); matched && matched->levelCompleted()) return;
  for (WeakRef<GameLine>& ref : LineList) {
    GameLine* line = ref.get();
    if (!line) continue;
    line->Stop();
    line->gameObject->SetActive(false);
    GLinePoor.push_back(ref);
  }
  LineList.clear();
}

// Does nothing unless the level is completed. LineList is left filled; a later LoseLine moves the
// markers to the pool.
void LinesController::Complete() {
  MatchedWordHandler* matched = matched_.get();
  if (!matched || !matched->levelCompleted()) return;
  GameInfoHolder* holder = GameInfoHolder::Instance;
  // The flight is for the newest level only: with lastUnlockLevel at 12, completing level 12 flies
  // the markers and replaying level 5 shrinks them. Once the all-levels-complete key exists, level
  // 12 shrinks them too.
  const bool frontier = holder && holder->completedLevel &&
                        holder->completedLevel->order == holder->lastUnlockLevel &&
                        !PlayerPrefs::HasKey(GameData::IsAllLevelComplete());
  // Destroyed markers are left out first, so the delays have no holes and isLast falls on a live
  // marker.
  std::vector<GameLine*> lines;
  for (WeakRef<GameLine>& ref : LineList)
    if (GameLine* line = ref.get()) lines.push_back(line);
  if (!frontier) {
    for (GameLine* line : lines) line->Shrink();
    return;
  }
  RectTransform* flightRoot = CompleteLineRoot.Resolve(*this, "LinesController's \"CompleteLineRoot\"");
  if (!flightRoot) flightRoot = Root();
  // Three markers get delays of 0, 0.05 and 0.1 seconds, and the third is the last.
  for (size_t i = 0; i < lines.size(); ++i) {
    lines[i]->gameObject->SetParent(flightRoot->gameObject, true);
    lines[i]->CompleteAnimNewTheme(*this, static_cast<float>(i) * kFlightStagger, i + 1 == lines.size());
  }
}

// ---- layout ----

void RegisterLinesLayoutComponents() {
  using Fields = nlohmann::ordered_json;
  // The current member value is passed as the fallback, so a field absent from the layout keeps
  // the class's default.
  LayoutComponents::Register(
      "LinesController", [](SceneObject* element, const Fields& fields, LayoutContext& c) {
        auto* lines = element->AddComponent<LinesController>();
        lines->LinesRoot = ElementRef<RectTransform>::Read(fields, "LinesRoot", c);
        lines->CompleteLineRoot = ElementRef<RectTransform>::Read(fields, "CompleteLineRoot", c);
        lines->GLine = c.String(fields, "GLine", lines->GLine);
        lines->curveMiddleMinY = c.Float(fields, "curveMiddleMinY", lines->curveMiddleMinY);
        lines->curveMiddleMaxY = c.Float(fields, "curveMiddleMaxY", lines->curveMiddleMaxY);
      });
  LayoutComponents::Register("GameLine", [](SceneObject* element, const Fields& fields, LayoutContext& c) {
    auto* line = element->AddComponent<GameLine>();
    line->image = ElementRef<Image>::Read(fields, "image", c);
    line->Border = ElementRef<Image>::Read(fields, "Border", c);
    line->Rt = ElementRef<RectTransform>::Read(fields, "Rt", c);
    line->Trailing = ElementRef<RectTransform>::Read(fields, "Trailing", c);
    // Entries that are not strings are skipped. Init uses only the first name of each list.
    for (const auto& name : c.Array(fields, "LineSprite"))
      if (name.is_string()) line->LineSprite.push_back(name.get<std::string>());
    for (const auto& name : c.Array(fields, "BorderSprite"))
      if (name.is_string()) line->BorderSprite.push_back(name.get<std::string>());
  });
}

}  // namespace tavlo
