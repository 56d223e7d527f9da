// Fuzz target: any bytes as a layout file build a scene without crashing, and always give a root.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "content/ContentLayout.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/headless/HeadlessEngine.h"
#include "platform/resources/Resources.h"
#include "screens/ScreenKitLayout.h"
#include "uikit/EngineLayoutComponents.h"
#include "uikit/LayoutLoader.h"
#include "uikit/ScreenFitting.h"
#include "uikit/SequenceAnimationLayout.h"

namespace {

// The input under test, also reachable as the templates "UI/Fuzz" and "UI/Other", so that an input
// naming either includes itself (directly or through the other).
std::string& Input() {
  static std::string input;
  return input;
}

tavlo::HeadlessEngine& Engine() {
  static tavlo::HeadlessEngine engine;
  return engine;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tavlo::Debug::SetQuiet(true);  // every fault is logged by design; keep the fuzzer's output readable
  tavlo::RegisterEngineLayoutComponents();
  tavlo::RegisterContentLayoutComponents();
  tavlo::RegisterScreenFittingLayoutComponents();
  tavlo::RegisterSequenceAnimationLayoutComponents();
  tavlo::RegisterScreenKitLayoutComponents();
  for (const char* path : {"UI/Fuzz", "UI/Other"}) {
    const std::string file = path;
    tavlo::Resources::RegisterTemplate(file, [file](tavlo::SceneObject* parent) {
      return tavlo::LayoutLoader::Build(file, Input(), parent);
    });
  }
  Engine();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Input().assign(reinterpret_cast<const char*>(data), size);
  tavlo::SceneObject* root = tavlo::Instantiate(std::string("UI/Fuzz"));
  if (!root || !root->GetComponent<tavlo::LayoutSource>()) __builtin_trap();
  // A frame wakes, starts and lays out what was built.
  Engine().Step();
  tavlo::World::Get().Clear();
  return 0;
}
