// The language picker as the window draws it, its chosen row marked, against a golden image.
#include <gtest/gtest.h>

#include "GoldenImage.h"
#include "content/LanguageService.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/render/DrawListBuilder.h"
#include "platform/schedule/Engine.h"
#include "platform/sdl/Devices.h"
#include "platform/sdl/FrontEnd.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "screens/LanguageDilogController.h"
#include "uikit/GameArt.h"
#include "uikit/UiPalette.h"

namespace tavlo {
namespace {

TEST(LanguagePickerPicture, TheChosenRowStandsOutAndReadsAsTheGoldenImage) {
  Engine engine;
  PlayerPrefs::UseInMemory();
  LanguageService::ResetToFirstUse();
  LanguageService::SetCurrentLanguage(LanguageType::FR);  // the third row: rows above and below show
  RegisterGameArt();
  FitScreen(540, 960);
  SoftwareRenderDevice device(540, 960);
  ASSERT_TRUE(device.ok());
  SceneObject* screen = SceneObject::Create("Screen");
  screen->AddComponent<Canvas>();
  screen->rectTransform()->Stretch();
  screen->AddComponent<Image>()->color = UiPalette::kBackground;
  LanguageDilogController* picker = LanguageDilogController::Build(screen);
  picker->gameObject->SetActive(true);
  for (int frame = 0; frame < 30; ++frame) engine.Step(1.0 / 60);  // past the shadow's fade
  RenderFrame(device);
  const Pixmap picture = device.Capture();
  Screen::Reset();
  LanguageService::ResetToFirstUse();
  ExpectMatchesGolden(picture, "language_picker.png");
}

}  // namespace
}  // namespace tavlo
