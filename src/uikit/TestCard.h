// The test card: one scene that uses every kind of drawing, the game's art, and text in all 17 languages.
#pragma once

#include <string>
#include <vector>

namespace tavlo {

class SceneObject;

// The first praise word of each language, in LanguageType order (EN, DE, … RU, TH).
const std::vector<std::string>& TestCardWords();

// Builds the card under a new root canvas and returns the root: a background, nested canvases with
// their own sorting orders (one drawn behind its parent, one in front), a canvas group at half alpha,
// rotated and filled images, a line, and one plate per language with its praise word. Deterministic.
SceneObject* BuildTestCard();

// Registers the card as the scene "FrontEndTestCard" (what the window shows when the game builds none).
void RegisterTestCardScene();
inline constexpr const char* kTestCardScene = "FrontEndTestCard";

}  // namespace tavlo
