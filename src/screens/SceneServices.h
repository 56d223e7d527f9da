// The scene singletons the board and the screens charge, credit and colour through.
#pragma once

namespace tavlo {

class SceneObject;

// The UI event hub (videos, ratings), the coin manager and the series colours, under `parent`. The
// main scene builds them; so does a scene that plays a board without the main scene.
void BuildSceneServices(SceneObject* parent);

}  // namespace tavlo
