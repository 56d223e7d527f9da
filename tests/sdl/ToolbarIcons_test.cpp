// The toolbar icons as the window draws them: each white glyph on a round button, against a golden image.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GoldenImage.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/render/DrawListBuilder.h"
#include "platform/schedule/Engine.h"
#include "platform/sdl/Devices.h"
#include "platform/sdl/FrontEnd.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "uikit/GameArt.h"
#include "uikit/UiPalette.h"

namespace tavlo {
namespace {

// The engine's back arrow is drawn beside the game's own, so the two can be compared.
const std::vector<std::string> kIcons = {
    "icon/back",     "arrow/back",   "icon/language", "icon/plus",     "icon/bonus",
    "icon/share",    "icon/check",   "icon/close",    "icon/settings", "icon/dictionary",
    "icon/hint",     "icon/shuffle", "icon/reveal",   "icon/home",     "icon/play",
    "icon/calendar", "icon/gift",    "icon/music",    "icon/sound_on", "icon/sound_off"};

// Four columns of buttons 125 pixels across, each icon 85 pixels: the size the screens give them.
void BuildSheet() {
  SceneObject* root = SceneObject::Create("Sheet");
  root->AddComponent<Canvas>();
  root->rectTransform()->Stretch();
  root->AddComponent<Image>()->color = UiPalette::kBackground;
  for (size_t i = 0; i < kIcons.size(); ++i) {
    const float x = 135 + 270 * static_cast<float>(i % 4), y = -150 - 270 * static_cast<float>(i / 4);
    SceneObject* button = SceneObject::Create("Button", root);
    RectTransform* rt = button->rectTransform();
    rt->anchorMin = rt->anchorMax = {0, 1};
    rt->anchoredPosition = {x, y};
    rt->sizeDelta = {250, 250};
    Image* plate = button->AddComponent<Image>();
    plate->SetSprite("art:circle");
    plate->color = UiPalette::kAccentGreen;
    SceneObject* glyph = SceneObject::Create("Icon", button);
    glyph->rectTransform()->sizeDelta = {170, 170};
    glyph->AddComponent<Image>()->SetSprite("art:" + kIcons[i]);
  }
}

TEST(ToolbarIcons, EveryIconOnItsButtonMatchesTheGoldenImage) {
  Engine engine;
  RegisterGameArt();
  FitScreen(540, 960);
  SoftwareRenderDevice device(540, 960);
  ASSERT_TRUE(device.ok());
  BuildSheet();
  engine.Step(1.0 / 60);
  RenderFrame(device);
  const Pixmap frame = device.Capture();
  Screen::Reset();
  ExpectMatchesGolden(frame, "toolbar_icons.png");
}

}  // namespace
}  // namespace tavlo
