// Input: per-frame pointer and key answers, UI raycast order, click rules and touch-area swipes.
#include "platform/input/Input.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/input/EventSystem.h"
#include "platform/schedule/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TouchArea2D.h"
#include "platform/ui/UiFixtures.h"

namespace tavlo {
namespace {

using testing::Box;
using testing::PointerFrame;

// Writes what Input answered in each frame's Update.
class FrameLog : public Behaviour {
 public:
  // One entry per Update, an empty string when nothing was reported, so the index is the count of
  // frames since the first.
  std::vector<std::string> frames;
  void Update() override {
    std::string f;
    // The words are added in a fixed order, which the expected strings must follow. The press
    // frame reports both down and held, the release frame up without held.
    if (Input::GetMouseButtonDown(0)) f += "down ";
    if (Input::GetMouseButton(0)) f += "held ";
    if (Input::GetMouseButtonUp(0)) f += "up ";
    if (Input::GetKeyDown(KeyCode::Escape)) f += "escDown ";
    if (Input::GetKey(KeyCode::Escape)) f += "esc ";
    if (Input::GetKeyUp(KeyCode::Escape)) f += "escUp ";
    frames.push_back(f);
  }
};

TEST(Input, ChangesWithinOneFrameAreSpreadOverFramesInOrder) {
  Engine engine;
  auto* log = SceneObject::Create("Log")->AddComponent<FrameLog>();
  // Two full clicks and a back-key tap, all between two frames.
  Input::FeedPointer(true, {10, 10});
  Input::FeedPointer(false, {10, 10});
  Input::FeedPointer(true, {12, 10});
  Input::FeedPointer(false, {12, 10});
  Input::FeedKey(KeyCode::Escape, true);
  Input::FeedKey(KeyCode::Escape, false);
  // The four pointer changes take one frame each, as one button cannot go down and up in the same
  // frame. The Escape press is a different key, so it shares frame four with the last release, and
  // its own release moves to frame five. Frame six shows that nothing is left in the queue.
  for (int i = 0; i < 6; ++i) engine.Step(1.0 / 60);
  // The key queued behind the pointer waits its turn: events are applied in the order they came.
  std::vector<std::string> expected = {"down held ", "up ", "down held ", "up escDown esc ", "escUp ", ""};
  EXPECT_EQ(log->frames, expected);
  EXPECT_EQ(Input::mousePosition().xy(), (Vector2{12, 10}));
}

TEST(Input, WheelTurnsOfAFrameAddUpAndLastThatFrameOnly) {
  Engine engine;
  Input::FeedPointer(false, {10, 10});
  Input::FeedScroll({0, 1});
  Input::FeedScroll({0.5f, 2});
  Input::FeedScroll({std::nanf(""), 1});  // not a number: ignored with a warning
  engine.Step(1.0 / 60);
  // x is 0 + 0.5 and y is 1 + 2. The bad sample is dropped whole: had its y been kept, the sum
  // would be 4.
  EXPECT_EQ(Input::mouseScrollDelta(), (Vector2{0.5f, 3}));
  engine.Step(1.0 / 60);
  EXPECT_EQ(Input::mouseScrollDelta(), Vector2{});
}

TEST(Input, TouchCountCoversThePressFromDownToUpFrame) {
  Engine engine;
  std::vector<int> counts;
  std::vector<TouchPhase> phases;
  // GetTouch is asked only while there is a touch, so the four frames give four counts but three
  // phases.
  auto record = [&] {
    counts.push_back(Input::touchCount());
    if (Input::touchCount() > 0) phases.push_back(Input::GetTouch(0).phase);
  };
  Input::FeedPointer(true, {0, 0});
  engine.Step(0.1);
  record();
  Input::FeedPointer(true, {5, 0});
  engine.Step(0.1);
  record();
  Input::FeedPointer(false, {5, 0});
  // The frame of the release still counts one touch, with phase Ended, and the count falls to 0 a
  // frame later. Game code that loops over touchCount therefore gets to see the end of a touch.
  engine.Step(0.1);
  record();
  engine.Step(0.1);
  record();
  EXPECT_EQ(counts, (std::vector<int>{1, 1, 1, 0}));
  EXPECT_EQ(phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended}));
}

// ---- raycast ----

struct RaycastScene {
  SceneObject* low;   // canvas order 0, created last
  SceneObject* high;  // canvas order 5, created first
  SceneObject *a, *aChild, *b, *highImage, *lowBack;

  // Builds the canvases in the opposite order to their sorting, so a result that puts High first
  // cannot come from creation order. All five images cover the point (60, 60), which most raycasts
  // here use: each change to the scene then shows up as a name that moves or disappears.
  RaycastScene() {
    high = Box("High", nullptr, {0, 0, 1080, 1920});
    high->AddComponent<Canvas>()->sortingOrder = 5;
    highImage = Box("HighImage", high, {0, 0, 200, 200});
    highImage->AddComponent<Image>();
    low = Box("Low", nullptr, {0, 0, 1080, 1920});
    low->AddComponent<Canvas>();
    lowBack = Box("LowBack", low, {0, 0, 1080, 1920});
    lowBack->AddComponent<Image>();
    // A and B are siblings made after LowBack, and AChild sits inside A, so the draw order in this
    // canvas is LowBack, A, AChild, B. Adding or reordering boxes here changes the expected lists
    // below.
    a = Box("A", low, {0, 0, 300, 300});
    a->AddComponent<Image>();
    aChild = Box("AChild", a, {0, 0, 100, 100});
    aChild->AddComponent<Image>();
    b = Box("B", low, {50, 50, 300, 300});
    b->AddComponent<Image>();
  }
};

// Turns hits into names, so that a failed comparison prints something readable instead of
// pointers.
std::vector<std::string> Names(const std::vector<SceneObject*>& objects) {
  std::vector<std::string> out;
  for (SceneObject* o : objects) out.push_back(o->name);
  return out;
}

TEST(EventSystem, RaycastOrdersByCanvasOrderThenReverseDrawOrder) {
  Engine engine;
  RaycastScene s;
  // The canvas with order 5 comes first, then the low canvas read backwards from its draw order.
  EXPECT_EQ(Names(EventSystem::RaycastAll({60, 60})),
            (std::vector<std::string>{"HighImage", "B", "AChild", "A", "LowBack"}));
  // Raising the low canvas above the high one flips the layers, not the order within them.
  s.low->GetComponent<Canvas>()->sortingOrder = 9;
  EXPECT_EQ(Names(EventSystem::RaycastAll({60, 60})),
            (std::vector<std::string>{"B", "AChild", "A", "LowBack", "HighImage"}));
  // This point is right of HighImage (ends at 200) and of AChild (ends at 100) and below B (starts
  // at 50), which leaves A and the backdrop.
  EXPECT_EQ(Names(EventSystem::RaycastAll({250, 20})), (std::vector<std::string>{"A", "LowBack"}));
}

TEST(EventSystem, NestedCanvasInheritsOrderUnlessItOverrides) {
  Engine engine;
  RaycastScene s;
  auto* nested = s.a->AddComponent<Canvas>();
  nested->sortingOrder = 7;
  // The 7 has no effect yet: without overrideSorting the nested canvas takes its order from the
  // root canvas, which is 0.
  EXPECT_EQ(Canvas::SortingOrderOf(s.aChild), 0);
  EXPECT_EQ(nested->rootCanvas(), s.low->GetComponent<Canvas>());
  // Index 0 is HighImage. B directly after it shows that A and its child are still sorted inside
  // the low canvas.
  EXPECT_EQ(Names(EventSystem::RaycastAll({60, 60}))[1], "B");
  nested->overrideSorting = true;
  EXPECT_EQ(Canvas::SortingOrderOf(s.aChild), 7);
  // With the override on, A's subtree sorts at 7 and passes HighImage at 5, while B and LowBack
  // stay behind at 0.
  EXPECT_EQ(Names(EventSystem::RaycastAll({60, 60})),
            (std::vector<std::string>{"AChild", "A", "HighImage", "B", "LowBack"}));
}

TEST(EventSystem, RaycastSkipsWhatCannotTakeInput) {
  // A row changes a new scene and lists what the ray at (60, 60) should still hit, front to back.
  struct Case {
    const char* name;
    std::function<void(RaycastScene&)> change;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"raycastTarget off",
       [](RaycastScene& s) { s.b->GetComponent<Image>()->raycastTarget = false; },
       {"HighImage", "AChild", "A", "LowBack"}},
      {"graphic disabled",
       [](RaycastScene& s) { s.b->GetComponent<Image>()->SetEnabled(false); },
       {"HighImage", "AChild", "A", "LowBack"}},
      {"parent inactive", [](RaycastScene& s) { s.a->SetActive(false); }, {"HighImage", "B", "LowBack"}},
      {"canvas inactive", [](RaycastScene& s) { s.high->SetActive(false); }, {"B", "AChild", "A", "LowBack"}},
      {"group blocks nothing",
       [](RaycastScene& s) { s.a->AddComponent<CanvasGroup>()->blocksRaycasts = false; },
       {"HighImage", "B", "LowBack"}},
      {"child group ignores parent",
       [](RaycastScene& s) {
         // The parent's group takes A itself out of the raycast. The child's own group stops the
         // lookup from going further up, so AChild is still hit although its parent is not.
         s.a->AddComponent<CanvasGroup>()->blocksRaycasts = false;
         s.aChild->AddComponent<CanvasGroup>()->ignoreParentGroups = true;
       },
       {"HighImage", "B", "AChild", "LowBack"}},
      {"disabled group counts as absent",
       [](RaycastScene& s) {
         auto* g = s.a->AddComponent<CanvasGroup>();
         g->blocksRaycasts = false;
         g->SetEnabled(false);
       },
       {"HighImage", "B", "AChild", "A", "LowBack"}},
      {"mask clips the child",
       [](RaycastScene& s) {
         // The child now reaches beyond A on purpose. The point (60, 60) is inside A, so the mask
         // removes nothing here; the check after the loop tries a point outside.
         s.aChild->rectTransform()->sizeDelta = {400, 400};
         s.a->AddComponent<RectMask2D>();
       },
       {"HighImage", "B", "AChild", "A", "LowBack"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new engine and scene for each row keep one row's change from reaching the next.
    Engine engine;
    RaycastScene s;
    c.change(s);
    EXPECT_EQ(Names(EventSystem::RaycastAll({60, 60})), c.expected);
  }
  // Outside the mask the oversized child is not hit, inside its own rectangle or not.
  Engine engine;
  RaycastScene s;
  s.aChild->rectTransform()->sizeDelta = {400, 400};
  s.a->AddComponent<RectMask2D>();
  // At (320, 380) the point is past A, which ends at 300, and above B, which ends at 350. AChild's
  // 400 units would cover it, but the mask on A cuts the child off at 300.
  EXPECT_EQ(Names(EventSystem::RaycastAll({320, 380})), (std::vector<std::string>{"LowBack"}));
}

// ---- click ----

TEST(Button, ClickNeedsPressAndReleaseOverItWhileInteractable) {
  // setup may be null, which means the plain button with nothing changed. clicks is the number
  // expected after one press, drag and release.
  struct Case {
    const char* name;
    Vector2 press, release;
    std::function<void(SceneObject* panel, Button*)> setup;
    int clicks;
  };
  // The button is 200 by 100, so onEdge is still inside it, 10 units from the right side: moving
  // while pressed does not lose the click as long as the release is over the button.
  const Vector2 on{50, 50}, onEdge{190, 50}, off{500, 500};
  const Case cases[] = {
      {"press and release on it", on, onEdge, nullptr, 1},
      {"released elsewhere", on, off, nullptr, 0},
      {"pressed elsewhere", off, on, nullptr, 0},
      {"not interactable", on, on, [](SceneObject*, Button* b) { b->interactable = false; }, 0},
      {"group above not interactable", on, on,
       [](SceneObject* p, Button*) { p->AddComponent<CanvasGroup>()->interactable = false; }, 0},
      {"group above interactable again below an ignoring group", on, on,
       [](SceneObject* p, Button* b) {
         p->AddComponent<CanvasGroup>()->interactable = false;
         // The group on the button ignores its parents, so the panel's interactable = false no
         // longer reaches it and the click counts.
         b->gameObject->AddComponent<CanvasGroup>()->ignoreParentGroups = true;
       },
       1},
      {"covered by a later sibling", on, on,
       [](SceneObject* p, Button*) {
         // Cover is added to the panel after the button, so it is drawn later and is hit first. It
         // is not an ancestor of the button, so the press does not bubble to it.
         Box("Cover", p, {0, 0, 300, 300})->AddComponent<Image>();
       },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    SceneObject* canvas = Box("Canvas", nullptr, {0, 0, 1080, 1920});
    canvas->AddComponent<Canvas>();
    SceneObject* panel = Box("Panel", canvas, {0, 0, 1080, 1920});
    SceneObject* go = Box("Button", panel, {0, 0, 200, 100});
    go->AddComponent<Image>();
    auto* button = go->AddComponent<Button>();
    // Declared before the subscription whose handler refers to it, so it is destroyed after it.
    int clicks = 0;
    auto sub = button->onClick.Subscribe([&] { ++clicks; });
    if (c.setup) c.setup(panel, button);
    PointerFrame(engine, true, c.press);
    // The move to the release point is made while still pressed, so the pointer has already left
    // or reached the button when the release comes.
    PointerFrame(engine, true, c.release);
    PointerFrame(engine, false, c.release);
    EXPECT_EQ(clicks, c.clicks);
  }
}

TEST(Button, ClickInsideOneFrameStillCounts) {
  Engine engine;
  SceneObject* go = Box("Button", nullptr, {0, 0, 200, 100});
  go->AddComponent<Image>();
  int clicks = 0;
  auto sub = go->AddComponent<Button>()->onClick.Subscribe([&] { ++clicks; });
  Input::FeedPointer(true, {20, 20});
  Input::FeedPointer(false, {20, 20});
  engine.Step(0.016);
  // Both changes were fed before this step, but the release is held back a frame, so the first
  // step handles the press alone and the click comes with the second.
  EXPECT_EQ(clicks, 0);
  engine.Step(0.016);
  EXPECT_EQ(clicks, 1);
}

// Pointer handlers bubble to the nearest ancestor that has one.
class DownLog : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
 public:
  std::vector<std::string>* log = nullptr;
  void OnPointerDown(PointerEventData& d) override {
    // rawPointerPress is the object the ray hit, here Leaf, whereas name() is that of the object
    // whose handler was called. The log shows both, so bubbling can be seen.
    log->push_back("down " + name() + " raw " + d.rawPointerPress->name);
  }
  void OnPointerUp(PointerEventData&) override { log->push_back("up " + name()); }
};

TEST(EventSystem, PressBubblesToFirstAncestorWithHandler) {
  Engine engine;
  std::vector<std::string> log;
  SceneObject* outer = Box("Outer", nullptr, {0, 0, 500, 500});
  outer->AddComponent<DownLog>()->log = &log;
  SceneObject* inner = Box("Inner", outer, {0, 0, 300, 300});
  inner->AddComponent<DownLog>()->log = &log;
  SceneObject* leaf = Box("Leaf", inner, {0, 0, 100, 100});
  leaf->AddComponent<Image>();
  PointerFrame(engine, true, {10, 10});
  // (400, 400) is outside Inner, which ends at 300, yet the release goes to Inner because it took
  // the press. Outer has a handler too but hears nothing, as bubbling stops at the first ancestor
  // that has one.
  PointerFrame(engine, false, {400, 400});
  EXPECT_EQ(log, (std::vector<std::string>{"down Inner raw Leaf", "up Inner"}));
}

// ---- touch areas ----

class AreaLog : public TouchArea2D {
 public:
  std::vector<std::string>* log = nullptr;
  void OnPointerPress() override { log->push_back(name() + ".press"); }
  void OnPointerEnter() override { log->push_back(name() + ".enter"); }
  void OnPointerExit() override { log->push_back(name() + ".exit"); }
  void OnPointerRelease() override { log->push_back(name() + ".release"); }
};

// Three touch areas in a row on one canvas, with one log for their hooks and the end of the
// gesture. The areas and the subscription keep pointers into this object, so it must stay where it
// was built and not be copied or moved.
struct Board {
  std::vector<std::string> log;
  SceneObject* canvas;
  std::map<std::string, AreaLog*> areas;
  // Declared after log, so it is destroyed before the log its handler writes to.
  Subscription ended;
  explicit Board(int order = 0) {
    canvas = Box("Board", nullptr, {0, 0, 1080, 1920});
    canvas->AddComponent<Canvas>()->sortingOrder = order;
    const char* names[] = {"A", "B", "C"};
    for (int i = 0; i < 3; ++i) {
      // Blocks 100 wide with 20-unit gaps; the touch square is the block, centred on its pivot.
      SceneObject* block = Box(names[i], canvas, {100.f + 120.f * static_cast<float>(i), 100, 100, 100});
      block->rectTransform()->pivot = {0.5f, 0.5f};
      // Moving the pivot from the corner to the centre would shift the block by half its size, so
      // 50 is added back on both axes.
      block->rectTransform()->anchoredPosition += Vector2{50, 50};
      auto* area = block->AddComponent<AreaLog>();
      area->log = &log;
      areas[names[i]] = area;
    }
    // The event belongs to the class and not to one area. Its argument is null when the pointer
    // was released over no area, which is logged as "none".
    ended = TouchArea2D::gestureEnded.Subscribe(
        [this](TouchArea2D* a) { log.push_back(std::string("ended ") + (a ? a->name() : "none")); });
  }
  // The corner at 100 plus half the width gives 150, 270 and 390 for i = 0, 1, 2. The blocks span
  // 100-200, 220-320 and 340-440.
  static Vector2 Centre(int i) { return {150.f + 120.f * static_cast<float>(i), 150}; }
};

TEST(TouchArea2D, SwipeAcrossThreeAreasGivesPressExitEnterRelease) {
  // The first area gets a press with no enter, and the last a release with no exit. The three ways
  // of feeding the swipe below must all give this same list.
  const std::vector<std::string> expected = {"A.press", "A.exit",    "B.enter", "B.exit",
                                             "C.enter", "C.release", "ended C"};
  {
    SCOPED_TRACE("one sample per frame, through the gaps");
    Engine engine;
    Board board;
    PointerFrame(engine, true, Board::Centre(0));
    PointerFrame(engine, true, {210, 150});  // in the gap: A.exit here, nothing entered
    PointerFrame(engine, true, Board::Centre(1));
    PointerFrame(engine, true, Board::Centre(2));
    PointerFrame(engine, false, Board::Centre(2));
    EXPECT_EQ(board.log, expected);
  }
  {
    SCOPED_TRACE("whole swipe between two frames");
    Engine engine;
    Board board;
    Input::FeedPointer(true, Board::Centre(0));
    Input::FeedPointer(true, Board::Centre(1));
    Input::FeedPointer(true, Board::Centre(2));
    Input::FeedPointer(false, Board::Centre(2));
    // The areas are shown each queued position and not just the latest, otherwise B would be
    // skipped. The release needs the second step because the button went down in the first.
    engine.Step(0.016);
    engine.Step(0.016);
    EXPECT_EQ(board.log, expected);
  }
  {
    SCOPED_TRACE("release sample lands on a new area");
    Engine engine;
    Board board;
    PointerFrame(engine, true, Board::Centre(0));
    PointerFrame(engine, true, Board::Centre(1));
    // No held sample was ever on C, so the crossing has to be worked out from the release
    // position: B.exit and C.enter come before C.release.
    PointerFrame(engine, false, Board::Centre(2));
    EXPECT_EQ(board.log, expected);
  }
}

TEST(TouchArea2D, ReleaseOffEveryAreaStillEndsTheGesture) {
  Engine engine;
  Board board;
  PointerFrame(engine, true, Board::Centre(1));
  PointerFrame(engine, false, {700, 700});
  // The pressed area gets an exit and no release, so code that cleans up after a gesture must
  // listen to gestureEnded or the exit as well.
  EXPECT_EQ(board.log, (std::vector<std::string>{"B.press", "B.exit", "ended none"}));
}

TEST(TouchArea2D, UiOnHigherCanvasTakesThePress) {
  struct Case {
    const char* name;
    int popupOrder;
    std::vector<std::string> expected;
  };
  // The popup's image covers the whole board in both rows. At order 10 the gesture never starts,
  // so not even its end is logged; at the board's own order 0 the areas still receive everything.
  const Case cases[] = {
      {"popup above the board", 10, {}},
      {"backdrop on the board's own layer", 0, {"A.press", "A.exit", "B.enter", "B.release", "ended B"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    Board board(0);
    SceneObject* popup = Box("Popup", nullptr, {0, 0, 1080, 1920});
    popup->AddComponent<Canvas>()->sortingOrder = c.popupOrder;
    popup->AddComponent<Image>();
    PointerFrame(engine, true, Board::Centre(0));
    PointerFrame(engine, true, Board::Centre(1));
    PointerFrame(engine, false, Board::Centre(1));
    EXPECT_EQ(board.log, c.expected);
  }
}

TEST(TouchArea2D, EventsFireAfterTheHook) {
  Engine engine;
  Board board;
  // The handler writes to the same log as the hook, so the list shows which of the two ran first.
  auto sub = board.areas["A"]->onPress.Subscribe([&] { board.log.push_back("A.onPress"); });
  PointerFrame(engine, true, Board::Centre(0));
  EXPECT_EQ(board.log, (std::vector<std::string>{"A.press", "A.onPress"}));
}

}  // namespace
}  // namespace tavlo
