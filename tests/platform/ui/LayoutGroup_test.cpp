// Layout groups: where horizontal and grid groups put their children for several settings.
#include "platform/ui/LayoutGroup.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/schedule/Engine.h"
#include "platform/ui/UiFixtures.h"

namespace tavlo {
namespace {

using testing::Box;

// Builds boxes of known size, attaches a layout group and compares the children's world rectangles
// with worked-out ones. Layout runs either in an engine step or through an immediate rebuild,
// after which the result can be read without a frame. Rectangles are measured from their
// lower-left corner with y pointing up, so a child nearer the top has the larger y. Parents sit at
// the world origin, which lets expected positions be read as offsets inside them.
std::vector<Rect> ChildRects(SceneObject* parent) {
  std::vector<Rect> out;
  for (const auto& c : parent->children()) out.push_back(c->rectTransform()->worldRect());
  return out;
}

void ExpectRects(const std::vector<Rect>& got, const std::vector<Rect>& want) {
  // Stops this helper before want[i] could be read past its end; the calling test carries on.
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(got[i].x, want[i].x, 1e-3);
    EXPECT_NEAR(got[i].y, want[i].y, 1e-3);
    EXPECT_NEAR(got[i].width, want[i].width, 1e-3);
    EXPECT_NEAR(got[i].height, want[i].height, 1e-3);
  }
}

// Three 100×50 children in a 500×100 row (world origin at its lower-left corner).
TEST(HorizontalLayoutGroup, PlacesChildrenForSettings) {
  struct Case {
    const char* name;
    std::function<void(HorizontalLayoutGroup&)> set;
    std::vector<Rect> expected;
  };
  // Switches off all sizing and expansion so that a case enables only what it is about. It has to
  // run first in each setter, or it would undo the case's own choices.
  auto fixed = [](HorizontalLayoutGroup& g) {
    g.childControlWidth = g.childControlHeight = false;
    g.childForceExpandWidth = g.childForceExpandHeight = false;
  };
  const Case cases[] = {
      {"fixed sizes, padding and spacing, upper left",
       [&](HorizontalLayoutGroup& g) {
         fixed(g);
         g.spacing = 10;
         // Padding reads left, right, top, bottom. The top 5 gives y = 100 - 5 - 50 = 45, and each
         // next child is 100 + 10 further right.
         g.padding = {5, 0, 5, 0};
       },
       {{5, 45, 100, 50}, {115, 45, 100, 50}, {225, 45, 100, 50}}},
      {"fixed sizes centred",
       [&](HorizontalLayoutGroup& g) {
         fixed(g);
         g.spacing = 10;
         // The children and gaps take 3 × 100 + 2 × 10 = 320, leaving (500 - 320) / 2 = 90 on the
         // left and (100 - 50) / 2 = 25 below.
         g.childAlignment = TextAnchor::MiddleCenter;
       },
       {{90, 25, 100, 50}, {200, 25, 100, 50}, {310, 25, 100, 50}}},
      {"controlled and expanded width share the row",
       [&](HorizontalLayoutGroup& g) {
         fixed(g);
         // The width left after the gaps is shared equally: (500 - 20) / 3 = 160.
         g.childControlWidth = g.childForceExpandWidth = true;
         g.spacing = 10;
       },
       {{0, 50, 160, 50}, {170, 50, 160, 50}, {340, 50, 160, 50}}},
      {"expanded cells, sizes kept, lower right in each cell",
       [&](HorizontalLayoutGroup& g) {
         fixed(g);
         // The cells are 160 wide as in the case before, but the children keep their 100, so right
         // alignment moves each one 60 into its cell.
         g.childForceExpandWidth = true;
         g.spacing = 10;
         g.childAlignment = TextAnchor::LowerRight;
       },
       {{60, 0, 100, 50}, {230, 0, 100, 50}, {400, 0, 100, 50}}},
      {"controlled height stretches across",
       [&](HorizontalLayoutGroup& g) {
         fixed(g);
         g.childControlHeight = g.childForceExpandHeight = true;
         // Top 10 and bottom 20 leave 100 - 30 = 70 for the height, starting at y = 20.
         g.padding = {0, 0, 10, 20};
       },
       {{0, 20, 100, 70}, {100, 20, 100, 70}, {200, 20, 100, 70}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    SceneObject* row = Box("Row", nullptr, {0, 0, 500, 100});
    for (int i = 0; i < 3; ++i) Box("Item", row, {0, 0, 100, 50});
    auto* group = row->AddComponent<HorizontalLayoutGroup>();
    c.set(*group);
    engine.Step(0.016);  // laid out in LateUpdate
    ExpectRects(ChildRects(row), c.expected);
  }
}

TEST(HorizontalLayoutGroup, SkipsInactiveAndIgnoredChildren) {
  Engine engine;
  SceneObject* row = Box("Row", nullptr, {0, 0, 500, 100});
  for (int i = 0; i < 3; ++i) Box("Item", row, {0, 0, 100, 50});
  row->GetChild(0)->SetActive(false);
  row->GetChild(1)->AddComponent<LayoutElement>()->ignoreLayout = true;
  auto* g = row->AddComponent<HorizontalLayoutGroup>();
  g->childControlWidth = g->childControlHeight = g->childForceExpandWidth = g->childForceExpandHeight = false;
  g->ForceRebuild();
  // The third child takes the first slot because neither of the others reserves space.
  EXPECT_NEAR(row->GetChild(2)->rectTransform()->worldRect().x, 0, 1e-3);
  // The ignored child stays where Box put it, so the two overlap at x = 0.
  EXPECT_NEAR(row->GetChild(1)->rectTransform()->worldRect().x, 0, 1e-3);
  // Axis 0 is the width; one laid-out child counts, with no spacing added.
  EXPECT_FLOAT_EQ(g->GetPreferredSize(0), 100);
}

// Children of a 300×300 grid with 100×100 cells.
TEST(GridLayoutGroup, PlacesCellsForSettings) {
  struct Case {
    const char* name;
    int children;
    std::function<void(GridLayoutGroup&)> set;
    std::vector<Vector2> expected;  // lower-left corners
  };
  using G = GridLayoutGroup;
  const Case cases[] = {
      {"three columns from the upper left, rows first",
       5,
       [](G& g) {
         g.constraint = G::Constraint::FixedColumnCount;
         g.constraintCount = 3;
       },
       {{0, 200}, {100, 200}, {200, 200}, {0, 100}, {100, 100}}},
      {"two rows from the lower right, columns first, spaced",
       5,
       [](G& g) {
         g.constraint = G::Constraint::FixedRowCount;
         g.constraintCount = 2;
         // The start corner changes the filling order, not where the block sits. Five cells in two
         // rows need three columns, 320 × 210 with the gaps, and the block still hangs from the
         // grid's upper left. Its right column is therefore at x = 220 and its lower row at y =
         // 300 - 210 = 90.
         g.startCorner = G::Corner::LowerRight;
         g.startAxis = G::Axis::Vertical;
         g.spacing = {10, 10};
       },
       {{220, 90}, {220, 200}, {110, 90}, {110, 200}, {0, 90}}},
      {"two columns centred",
       3,
       [](G& g) {
         g.constraint = G::Constraint::FixedColumnCount;
         g.constraintCount = 2;
         // Three cells in two columns still make a 200 × 200 block, so the margin is 50 on each
         // side and the last place stays empty.
         g.childAlignment = TextAnchor::MiddleCenter;
       },
       {{50, 150}, {150, 150}, {50, 50}}},
      {"flexible fits as many columns as the width allows",
       4,
       [](G& g) {
         // The left padding leaves 240 of the width, enough for two cells of 100.
         g.padding = {60, 0, 0, 0};
       },
       {{60, 200}, {160, 200}, {60, 100}, {160, 100}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    SceneObject* grid = Box("Grid", nullptr, {0, 0, 300, 300});
    // Deliberately not the cell size, so the width check below shows that the group resizes its
    // children.
    for (int i = 0; i < c.children; ++i) Box("Cell", grid, {0, 0, 10, 10});
    auto* g = grid->AddComponent<GridLayoutGroup>();
    c.set(*g);
    g->ForceRebuild();
    auto rects = ChildRects(grid);
    ASSERT_EQ(rects.size(), c.expected.size());
    for (size_t i = 0; i < rects.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_NEAR(rects[i].x, c.expected[i].x, 1e-3);
      EXPECT_NEAR(rects[i].y, c.expected[i].y, 1e-3);
      EXPECT_NEAR(rects[i].width, 100, 1e-3);
    }
  }
}

TEST(ContentSizeFitter, GrowsAVerticalListToItsChildren) {
  Engine engine;
  SceneObject* list = Box("List", nullptr, {0, 0, 200, 10});
  for (int i = 0; i < 4; ++i)
    Box("Row", list, {0, 0, 200, 10})->AddComponent<LayoutElement>()->preferredHeight = 50;
  auto* v = list->AddComponent<VerticalLayoutGroup>();
  v->spacing = 5;
  v->padding = {0, 0, 10, 10};
  // Keeps the rows at their preferred 50 instead of stretching them over spare height.
  v->childForceExpandHeight = false;
  list->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  // Group and fitter share one object: the rows' preferred heights decide the list's height, and
  // the rows are placed inside the grown list.
  LayoutRebuilder::ForceRebuildLayoutImmediate(list->rectTransform());
  EXPECT_FLOAT_EQ(list->rectTransform()->rect().height, 10 + 4 * 50 + 3 * 5 + 10);
  // The list is now 235 high. Below the top padding, three steps of 55 and the last row's 50,
  // exactly the bottom padding of 10 remains.
  Rect last = list->GetChild(3)->rectTransform()->worldRect();
  EXPECT_NEAR(last.y, 10, 1e-3);
  EXPECT_NEAR(last.height, 50, 1e-3);
}

}  // namespace
}  // namespace tavlo
