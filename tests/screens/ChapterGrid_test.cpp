// The chapter grid: a few row objects show a long catalogue, moved by the scroll view's wheel and its
// drag with inertia, and the chapter screen's rows bound through it.
#include "screens/ChapterGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "GameGlobals.h"
#include "PackagedPlayScreen.h"
#include "VerticalList.h"
#include "content/ChapterData.h"
#include "platform/core/SceneObject.h"
#include "platform/headless/HeadlessEngine.h"
#include "platform/ui/Graphic.h"
#include "progress/GameData.h"
#include "screens/ChapterSelectView.h"

namespace tavlo::testing {
namespace {

constexpr float kRow = ChapterSelectView::kRowHeight;

WordChapterList Chapters(int count) {
  WordChapterList chapters;
  for (int c = 0; c < count; ++c) {
    auto chapter = std::make_shared<WordChapter>();
    chapter->package_name = "Chapter " + std::to_string(c + 1);
    chapter->indexOfAllChapter = c;
    chapter->firstLevelAtChapter = c * 10 + 1;
    chapter->lastLevelAtChapter = c * 10 + 10;
    chapters.push_back(chapter);
  }
  return chapters;
}

// Which row object shows which chapter, as the delegate hears it.
class Rows : public UITableViewDelegate {
 public:
  std::map<GUITableViewCell*, int> bound;
  int setups = 0;
  float rowHeight() override { return kRow; }
  void onReuseCell(GUITableViewCell* cell, int) override { bound.erase(cell); }
  void onSetupCell(GUITableViewCell* cell, int index) override {
    ++setups;
    bound[cell] = index;
  }
};

class ChapterGridList : public ::testing::Test {
 protected:
  void SetUp() override { ResetGameGlobals(); }
  void TearDown() override { ResetGameGlobals(); }

  // A list `viewHeight` units high across the reference canvas's width, over `count` chapters.
  ChapterGrid* Make(int count, float viewHeight) {
    chapters = SceneObject::Create("Chapters")->AddComponent<ChapterData>();
    chapters->allChapters = Chapters(count);
    scroll = MakeVerticalList({1080, viewHeight});
    grid = SceneObject::Create("Grid", scroll->viewport->gameObject)->AddComponent<ChapterGrid>();
    grid->scrollRect = scroll;
    grid->tableViewDelegate = &rows;
    grid->Attatch();
    grid->Setup();
    h.Step();
    return grid;
  }

  // Every chapter any part of which is in the viewport has a row object, standing where that chapter
  // is; no chapter has two.
  void ExpectViewShown() {
    const float view = scroll->viewport->rect().height;
    // How far the list has been moved up: the content's top above the viewport's top.
    const float moved = scroll->content->anchoredPosition.y;
    std::set<int> shown;
    for (const auto& [cell, index] : rows.bound) {
      ASSERT_TRUE(cell->gameObject->activeSelf()) << "chapter " << index;
      EXPECT_TRUE(shown.insert(index).second) << "chapter " << index << " twice";
      // Row centres about the viewport's centre: the first at view / 2 - kRow / 2.
      const float centre =
          cell->rectTransform()->localPosition().y + grid->rectTransform()->localPosition().y;
      EXPECT_NEAR(centre, view / 2 - kRow / 2 - kRow * index + moved, 0.5f) << "chapter " << index;
    }
    for (int index = 0; index < static_cast<int>(chapters->allChapters.size()); ++index) {
      const float top = -kRow * index + moved;  // the row's top edge below the viewport's top
      if (top > -view && top - kRow < 0) {
        EXPECT_TRUE(shown.count(index)) << "chapter " << index << " in view";
      }
    }
  }
  int RowObjects() const { return grid->rectTransform()->childCount(); }

  HeadlessEngine h;
  Rows rows;
  ChapterData* chapters = nullptr;
  ScrollRect* scroll = nullptr;
  ChapterGrid* grid = nullptr;
};

TEST_F(ChapterGridList, AFewRowObjectsShowAHundredChaptersUnderTheWheel) {
  Make(100, 1730);
  const int objects = RowObjects();
  EXPECT_EQ(objects, grid->visualRowCount) << "never one object per chapter";
  EXPECT_LT(objects, 10);
  EXPECT_FLOAT_EQ(scroll->content->rect().height, 100 * kRow) << "the content is the list's height";
  ASSERT_NO_FATAL_FAILURE(ExpectViewShown());
  // Rolled towards the player the list shows what lies below, notch by notch, then back up.
  for (int turn = 0; turn < 60; ++turn) {
    h.Scroll({540, 900}, {0, -3});
    ASSERT_NO_FATAL_FAILURE(ExpectViewShown()) << "turn " << turn;
  }
  EXPECT_LT(grid->GetLastNormalizePos(), 1);
  EXPECT_GT(scroll->content->anchoredPosition.y, 10 * kRow);
  for (int turn = 0; turn < 80; ++turn) h.Scroll({540, 900}, {0, 3});
  ASSERT_NO_FATAL_FAILURE(ExpectViewShown());
  EXPECT_FLOAT_EQ(grid->GetLastNormalizePos(), 1);
  EXPECT_EQ(RowObjects(), objects);
}

TEST_F(ChapterGridList, AFlungListGoesOnMovingAfterTheFingerLeavesAndItsRowsFollow) {
  Make(100, 1730);
  h.Press({540, 300});
  for (int y = 400; y <= 1500; y += 100) h.MoveTo({540, static_cast<float>(y)});
  h.Release();
  const float released = scroll->content->anchoredPosition.y;
  EXPECT_GT(scroll->velocity.y, 0) << "the flick carries on";
  h.RunFor(2);
  EXPECT_GT(scroll->content->anchoredPosition.y, released + kRow) << "inertia moved it further";
  ASSERT_NO_FATAL_FAILURE(ExpectViewShown());
  EXPECT_EQ(RowObjects(), grid->visualRowCount);
}

TEST_F(ChapterGridList, OnAScreenShorterThanTheReferenceTheLastChapterCanBeReached) {
  // A 4:3 window shows a list 1440 - 190 units high.
  Make(30, 1250);
  scroll->SetVerticalNormalizedPosition(0);
  h.Step();
  ASSERT_NO_FATAL_FAILURE(ExpectViewShown());
  bool last = false;
  for (const auto& [cell, index] : rows.bound) last = last || index == 29;
  EXPECT_TRUE(last);
  EXPECT_FLOAT_EQ(grid->translateY, 30 * kRow - 1250);
}

TEST_F(ChapterGridList, NoChaptersMakeNoRows) {
  Make(0, 1730);
  EXPECT_EQ(RowObjects(), 0);
  EXPECT_EQ(rows.setups, 0);
  h.Scroll({540, 900}, {0, -3});
  EXPECT_EQ(rows.setups, 0);
}

// The composed game whose chapter screen puts a chapter grid on its list.
class ChapterScreenOnTheGrid : public PackagedPlayScreen {
 protected:
  ChapterScreenOnTheGrid() {
    firstScreen = SceneType::Home;
    screens[static_cast<size_t>(SceneIndex(SceneType::ChapterSelect))] = [](SceneObject* screen) {
      BuildChapterScreen(screen);
      SceneObject* viewport = screen->FindChild("SelectChapter/List/Viewport");
      ASSERT_NE(viewport, nullptr);
      SceneObject::Create("Grid", viewport)->AddComponent<ChapterGrid>();
    };
  }
};

TEST_F(ChapterScreenOnTheGrid, RowsComeFromTheGridAndTheListOpensOnTheChapterBeingPlayed) {
  ChapterData::Instance->allChapters = Chapters(40);
  GameData::SetUnlockLevel(255);  // chapter 26, index 25
  ApplicationSceneManager::Instance->SwitchToSelectChapterScene();
  h.RunFor(1.5);
  ChapterSelectView* list = ChapterSelectView::Instance;
  ASSERT_NE(list, nullptr);
  ASSERT_NE(list->grid.get(), nullptr);
  EXPECT_EQ(list->table.get(), nullptr);
  ChapterGrid* grid = list->grid.get();
  ASSERT_NE(list->currentPlayingCell, nullptr);
  EXPECT_EQ(list->currentPlayingCell->chapterIndex, 25);
  EXPECT_EQ(list->currentPlayingCell->chapterNameText->text, "Chapter 26");
  // Every bound row is listed once and shows its holder's chapter.
  std::set<const ChapterSelectViewCell*> listed(list->itemCell.begin(), list->itemCell.end());
  EXPECT_EQ(listed.size(), list->itemCell.size()) << "a row listed twice";
  for (const VirtualView* owned : grid->previousVisual) {
    auto* holder = static_cast<ChapterItemHolder*>(owned->holder);
    EXPECT_TRUE(listed.count(holder->itemCell.get()));
    EXPECT_EQ(holder->itemCell->chapterIndex, holder->position);
  }
  const float expected =
      ChapterSelectView::ScrollPosition(25, 40, list->scrollRect_loop->viewport->rect().height);
  EXPECT_NEAR(list->scrollRect_loop->verticalNormalizedPosition(), expected, 1e-3);
  // Scrolled to the end the rows are rebound, still few and listed once each.
  list->scrollRect_loop->SetVerticalNormalizedPosition(0);
  h.RunFor(0.2);
  listed = {list->itemCell.begin(), list->itemCell.end()};
  EXPECT_EQ(listed.size(), list->itemCell.size());
  EXPECT_LE(list->itemCell.size(), static_cast<size_t>(grid->visualRowCount));
  EXPECT_TRUE(std::any_of(list->itemCell.begin(), list->itemCell.end(),
                          [](const ChapterSelectViewCell* row) { return row->chapterIndex == 39; }));
}

TEST_F(ChapterScreenOnTheGrid, ALanguageChangeRebindsTheRowsToTheNewCatalogue) {
  ApplicationSceneManager::Instance->SwitchToSelectChapterScene();
  h.RunFor(1.5);
  ChapterSelectView* list = ChapterSelectView::Instance;
  ASSERT_NE(list, nullptr);
  ASSERT_NE(list->grid.get(), nullptr);
  LanguageService::SetCurrentLanguage(LanguageType::DE);
  h.RunFor(0.5);
  const WordChapterList& german = ChapterData::Instance->allChapters;
  ASSERT_FALSE(german.empty());
  ASSERT_FALSE(list->itemCell.empty());
  std::set<const ChapterSelectViewCell*> listed(list->itemCell.begin(), list->itemCell.end());
  EXPECT_EQ(listed.size(), list->itemCell.size()) << "a row listed twice";
  for (const ChapterSelectViewCell* row : list->itemCell) {
    ASSERT_GE(row->chapterIndex, 0);
    ASSERT_LT(row->chapterIndex, static_cast<int>(german.size()));
    EXPECT_EQ(row->chapter, german[static_cast<size_t>(row->chapterIndex)]) << "the new catalogue's record";
    EXPECT_EQ(row->chapterNameText->text, german[static_cast<size_t>(row->chapterIndex)]->package_name);
  }
}

}  // namespace
}  // namespace tavlo::testing
