// Drawing cost: building the draw list of a busy screen and drawing it with the software device, and a
// laid-out board as the window's software renderer draws it.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "board/BoardScene.h"
#include "board/TestNewModeLayout.h"
#include "content/BonusWordCheck.h"
#include "content/WordLevel.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/headless/HeadlessEngine.h"
#include "platform/render/DrawListBuilder.h"
#include "platform/resources/Resources.h"
#include "platform/schedule/Engine.h"
#include "platform/sdl/Devices.h"
#include "platform/sdl/FrontEnd.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "uikit/AmbientDecorations.h"
#include "uikit/EngineLayoutComponents.h"
#include "uikit/GameArt.h"
#include "uikit/LayoutLoader.h"
#include "uikit/ScreenFitting.h"
#include "uikit/SequenceAnimationLayout.h"

namespace tavlo {
namespace {

// A board-sized screen: a grid of 120 art images (blocks, coins, plates) and 30 texts.
void BuildBusyScene() {
  RegisterGameArt();
  SceneObject* root = SceneObject::Create("Busy");
  root->AddComponent<Canvas>();
  root->rectTransform()->Stretch();
  const char* art[] = {"art:block?color=#F5B041", "art:coin", "art:plate?color=#FFFFFF",
                       "art:circle?color=#5DADE2"};
  for (int i = 0; i < 120; ++i) {
    SceneObject* o = SceneObject::Create("Image", root);
    RectTransform* rt = o->rectTransform();
    rt->anchoredPosition = {-450.f + (i % 10) * 100.f, -700.f + (i / 10) * 110.f};
    rt->sizeDelta = {90, 90};
    rt->localEulerAngles = {0, 0, (i % 7 == 0) ? 15.f : 0.f};
    o->AddComponent<Image>()->SetSprite(art[i % 4]);
  }
  for (int i = 0; i < 30; ++i) {
    SceneObject* o = SceneObject::Create("Text", root);
    RectTransform* rt = o->rectTransform();
    rt->anchoredPosition = {-270.f + (i % 3) * 270.f, -650.f + (i / 3) * 140.f};
    rt->sizeDelta = {260, 60};
    Text* t = o->AddComponent<Text>();
    t->text = i % 3 == 0   ? "Впечатляющий!"
              : i % 3 == 1 ? "印象的! 良い!"
                           : "<size=30>Level</size> " + std::to_string(i + 1);
    t->fontSize = 40;
    t->alignment = TextAnchor::MiddleCenter;
  }
}

void BM_DrawBusyFrame(benchmark::State& state) {
  Debug::SetQuiet(true);
  Engine engine;
  Screen::width = 540;
  Screen::height = 960;
  BuildBusyScene();
  engine.Step(1.0 / 60);
  SoftwareRenderDevice device(540, 960);
  RenderFrame(device);  // the first frame makes the textures; the loop measures steady frames
  for (auto _ : state) {
    RenderFrame(device);
    benchmark::DoNotOptimize(device.framesPresented);
  }
  state.counters["texts_rasterised"] = device.painter().textRasterizations();
  Screen::Reset();
}
BENCHMARK(BM_DrawBusyFrame)->Unit(benchmark::kMillisecond);

// The packaged home screen as the frames go by, its sky in parts: argument bit 1 turns the narrow
// stream and its mist on, bit 2 the clouds and the lights (0: the still screen, 3: all of it).
void BM_DrawHomeFrame(benchmark::State& state) {
  Debug::SetQuiet(true);
  Engine engine;
  Screen::width = 540;
  Screen::height = 960;
  RegisterGameArt();
  RegisterEngineLayoutComponents();
  RegisterScreenFittingLayoutComponents();
  RegisterSequenceAnimationLayoutComponents();
  RegisterAmbientDecorationLayoutComponents();
  LayoutLoader::RegisterPackagedLayouts();
  SceneObject* canvas = SceneObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  canvas->rectTransform()->Stretch();
  SceneObject* home = Instantiate(std::string("UI/Home"), canvas);
  if (!home) {
    state.SkipWithError("no packaged home layout");
    return;
  }
  home->GetComponent<CanvasGroup>()->alpha = 1;
  const bool stream = (state.range(0) & 1) != 0, sky = (state.range(0) & 2) != 0;
  for (auto* cloud : SceneObject::FindObjectsOfType<DynamicCloud>(true)) cloud->gameObject->SetActive(sky);
  for (auto* light : SceneObject::FindObjectsOfType<TwinkleLight>(true)) light->gameObject->SetActive(sky);
  for (auto* image : SceneObject::FindObjectsOfType<Image>(true))
    if (image->spriteName.rfind("art:stream", 0) == 0 || image->spriteName.rfind("art:mist", 0) == 0)
      image->gameObject->SetActive(stream && image->gameObject->name != "StreamWide");
  for (int i = 0; i < 120; ++i) engine.Step(1.0 / 60);  // past the entrances
  // Clouds enter from out of sight; put them in view, where they cost the most.
  for (auto* cloud : SceneObject::FindObjectsOfType<DynamicCloud>()) {
    Vector3 p = cloud->rectTransform()->localPosition();
    p.x = 0;
    cloud->rectTransform()->SetLocalPosition(p);
  }
  SoftwareRenderDevice device(540, 960);
  RenderFrame(device);
  for (auto _ : state) {
    engine.Step(1.0 / 60);
    RenderFrame(device);
    benchmark::DoNotOptimize(device.framesPresented);
  }
  Screen::Reset();
}
BENCHMARK(BM_DrawHomeFrame)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

// The same frame when every text changes each frame (a counting score, say): no cache hits for text.
void BM_DrawBusyFrameChangingTexts(benchmark::State& state) {
  Debug::SetQuiet(true);
  Engine engine;
  Screen::width = 540;
  Screen::height = 960;
  BuildBusyScene();
  engine.Step(1.0 / 60);
  SoftwareRenderDevice device(540, 960);
  int n = 0;
  for (auto _ : state) {
    for (Text* t : SceneObject::FindObjectsOfType<Text>()) t->text = std::to_string(n++);
    RenderFrame(device);
  }
  Screen::Reset();
}
BENCHMARK(BM_DrawBusyFrameChangingTexts)->Unit(benchmark::kMillisecond);

// One steady frame of the stand-alone board of a five-word level at 540 x 960, past its entry: the
// background, the blocks with their shadows and letters, and the answer panel.
void BM_DrawBoardFrame(benchmark::State& state) {
  Debug::SetQuiet(true);
  HeadlessEngine h;
  FitScreen(540, 960);
  PlayerPrefs::UseInMemory();
  PlayerPrefs::SetInt("First_Play_Level_1", 1);
  BonusWordCheck::Reset();
  Random::InitState(20240611);
  RegisterGameArt();
  auto level = std::make_shared<WordLevel>();
  level->order = 12;
  level->LevelName = "Level 12";
  level->puzzleItems = {"PUZZLE", "LETTER", "BLOCK", "WORD", "GAME"};
  const BoardScene scene = BuildBoardScene(level);
  h.RunFor(4.5);
  if (!scene.board || !scene.board->wordLayoutDic.Find(4)) {
    state.SkipWithError("the board was not laid out");
    return;
  }
  SoftwareRenderDevice device(540, 960);
  RenderFrame(device);  // the first frame makes the textures
  for (auto _ : state) {
    RenderFrame(device);
    benchmark::DoNotOptimize(device.framesPresented);
  }
  PlayerPrefs::Close();
  Screen::Reset();
  Debug::SetQuiet(false);
}
BENCHMARK(BM_DrawBoardFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavlo
