// The series background: its name, the still image, the animated branch and its fallback, and that the
// same background again loads nothing.
#include "uikit/BackgroundControl.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <map>
#include <memory>
#include <string>

#include "platform/core/SceneObject.h"
#include "platform/headless/HeadlessEngine.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Graphic.h"
#include "uikit/ScreenFitting.h"
#include "uikit/SystemInfoAccess.h"

namespace tavlo {
namespace {

TEST(BackgroundControl, TheNameIsTheFileNameUpToItsFirstDot) {
  const std::pair<const char*, const char*> cases[] = {
      {"animals.png", "animals"}, {"sea.bg.png", "sea"}, {"arts", "arts"}, {"", ""}, {".png", ""}};
  for (const auto& [bgimg, name] : cases)
    EXPECT_EQ(BackgroundControl::SeriesBackgroundName(bgimg), name) << bgimg;
}

// A background image with the controller on it, and animated backgrounds that count how often they
// are built.
struct BackgroundFixture {
  HeadlessEngine h;
  Image* image = nullptr;
  BackgroundControl* control = nullptr;
  std::map<std::string, int> builds;

  explicit BackgroundFixture(bool highPerformance) {
    ResetScreenFitting();
    SystemInfoAccess::isDeviceHighPerformance = highPerformance;
    SceneObject* background = SceneObject::Create("background");
    image = background->AddComponent<Image>();
    control = background->AddComponent<BackgroundControl>();
    for (const char* name : {"animals", "sea"}) {
      Resources::RegisterTemplate(
          std::string(BackgroundControl::kAnimatedFolder) + name, [this, name](SceneObject* parent) {
            ++builds[name];
            SceneObject* root = SceneObject::Create(std::string("Dynamic_") + name, parent);
            root->transform()->localScale = {3, 3, 1};
            root->transform()->anchoredPosition = {40, 50};
            return root;
          });
    }
  }
  ~BackgroundFixture() {
    Resources::Reset();
    ResetScreenFitting();
    SystemInfoAccess::Reset();
    BackgroundControl::hooks = {};
  }
  int animatedChildren() const { return image->gameObject->childCount(); }
};

// The front end's series pictures are decoded on demand: one not decoded yet is decoded off the frame,
// the picture before stays until it is ready, and the next frame after shows it.
TEST(BackgroundControl, APictureNotDecodedYetIsDecodedOffTheFrameAndShownWhenReady) {
  BackgroundFixture f(false);
  std::promise<void> open;
  std::shared_future<void> opened = open.get_future().share();
  std::atomic<int> decodes{0};
  for (const char* name : {"bg/animals", "bg/sea"})
    Resources::RegisterSprite(name, 1080, 1920, [opened, &decodes]() -> std::shared_ptr<void> {
      opened.wait();
      ++decodes;
      return std::make_shared<int>(0);
    });
  f.image->spriteName = "bg/before";
  f.control->SetBackgrounImage("animals.png");
  EXPECT_EQ(f.control->pendingStill(), "bg/animals");
  f.h.Step();  // the decode is held: the picture before stays
  EXPECT_EQ(f.image->spriteName, "bg/before");
  f.control->SetBackgrounImage("animals.png");  // asked again while decoding: nothing new
  open.set_value();
  ASSERT_NE(Resources::LoadSprite("bg/animals"), nullptr);  // waits for the decode under way
  EXPECT_EQ(decodes, 1);
  f.h.Step();
  EXPECT_EQ(f.image->spriteName, "bg/animals");
  EXPECT_NE(f.image->sprite, nullptr);
  EXPECT_EQ(f.image->color, Color(1, 1, 1, 1));
  EXPECT_EQ(f.control->pendingStill(), "");
}

TEST(BackgroundControl, PublishesItselfAndUsesItsOwnImage) {
  BackgroundFixture f(false);
  EXPECT_EQ(BackgroundControl::Instance, f.control);
  EXPECT_EQ(f.control->backgroundImage.get(), f.image);
}

TEST(BackgroundControl, ALowEndDeviceShowsTheStillImageEvenWhenAnAnimatedOneExists) {
  BackgroundFixture f(false);
  f.image->color = {0.2f, 0.2f, 0.2f, 0};
  f.control->SetBackgrounImage("animals.png");
  EXPECT_EQ(f.image->spriteName, "bg/animals");
  EXPECT_EQ(f.image->color, Color(1, 1, 1, 1));
  EXPECT_EQ(f.builds["animals"], 0);
  EXPECT_EQ(f.control->lastSeriesName, "animals");

  f.image->spriteName = "untouched";  // a reload would write the name again
  f.control->SetBackgrounImage("animals.jpg");
  EXPECT_EQ(f.image->spriteName, "untouched") << "the same background loads nothing";

  f.control->SetBackgrounImage("body.png");
  EXPECT_EQ(f.image->spriteName, "bg/body");
}

TEST(BackgroundControl, AFastDeviceShowsTheAnimatedBackgroundOnceUnderTheImage) {
  BackgroundFixture f(true);
  f.image->SetSprite("bg/arts");
  f.control->SetBackgrounImage("animals.png");
  EXPECT_EQ(f.builds["animals"], 1);
  SceneObject* animated = f.control->lastSeriesBackgroundObject.get();
  ASSERT_NE(animated, nullptr);
  EXPECT_EQ(animated->parent(), f.image->gameObject);
  EXPECT_EQ(animated->transform()->localScale, Vector3(1, 1, 1));
  EXPECT_EQ(animated->transform()->localPosition(), Vector3(0, 0, 0));
  EXPECT_EQ(f.image->spriteName, "") << "the still image is cleared";
  EXPECT_EQ(f.image->color, Color(1, 1, 1, 0));

  f.control->SetBackgrounImage("animals.png");
  f.h.Step();
  EXPECT_EQ(f.builds["animals"], 1) << "the same background loads nothing";
  EXPECT_EQ(f.control->lastSeriesBackgroundObject.get(), animated);

  f.control->SetBackgrounImage("sea.png");
  f.h.Step();
  EXPECT_EQ(f.builds["sea"], 1);
  EXPECT_EQ(f.animatedChildren(), 1) << "the previous animated background is gone";
  EXPECT_EQ(f.image->gameObject->GetChild(0)->name, "Dynamic_sea");
}

TEST(BackgroundControl, WithoutAnAnimatedBackgroundAFastDeviceFallsBackToTheStillOne) {
  BackgroundFixture f(true);
  f.control->SetBackgrounImage("sea.png");
  f.control->SetBackgrounImage("travel.png");  // no animated one
  f.h.Step();
  EXPECT_EQ(f.image->spriteName, "bg/travel");
  EXPECT_EQ(f.image->color, Color(1, 1, 1, 1));
  EXPECT_EQ(f.animatedChildren(), 0) << "the sea's animation would cover the still image";
  EXPECT_FALSE(f.control->lastSeriesBackgroundObject);
}

TEST(BackgroundControl, TheCurrentSeriesComesThroughItsHook) {
  BackgroundFixture f(false);
  f.control->SetBackgrounImage();  // no hook: no series, nothing shown
  EXPECT_EQ(f.image->spriteName, "");
  std::string bgimg = "plants.png";
  BackgroundControl::hooks.currentSeriesBgimg = [&] { return bgimg; };
  f.control->SetBackgrounImage();
  EXPECT_EQ(f.image->spriteName, "bg/plants");
  bgimg = "sports.png";
  f.control->SetBackgrounImage();
  EXPECT_EQ(f.image->spriteName, "bg/sports");
}

}  // namespace
}  // namespace tavlo
