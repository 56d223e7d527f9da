// The test card: one scene that uses every kind of drawing, the game's art, and text in all 17 languages.
#include "uikit/TestCard.h"

#include <cstdio>

#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LineRenderer.h"

namespace tavlo {
namespace {

// Builds a whole test scene in code, with no layout file. RegisterTestCardScene hands the builder
// to the scene manager, and BuildTestCard hangs the elements under one root canvas using Place,
// AddImage and AddText. The language codes here and the words of TestCardWords are matched by
// index, so both lists must keep the same order and length.
const char* kCodes[] = {"EN", "DE", "FR", "ES", "IT", "NL", "DA", "PT", "PL",
                        "SE", "CS", "HU", "JP", "FI", "NO", "RU", "TH"};

SceneObject* Place(const std::string& name, SceneObject* parent, Vector2 anchor, Vector2 position,
                   Vector2 size) {
  SceneObject* o = SceneObject::Create(name, parent);
  RectTransform* rt = o->rectTransform();
  // With both anchors at one point the element does not stretch with its parent, so sizeDelta is
  // its real size and the position is an offset from that point.
  rt->anchorMin = rt->anchorMax = anchor;
  rt->anchoredPosition = position;
  rt->sizeDelta = size;
  return o;
}

Image* AddImage(SceneObject* o, const std::string& sprite, Color color = Color::white()) {
  Image* im = o->AddComponent<Image>();
  // An empty name leaves the image without a sprite, which the background and the bars use for a
  // flat colour.
  if (!sprite.empty()) im->SetSprite(sprite);
  im->color = color;
  return im;
}

Text* AddText(SceneObject* o, const std::string& text, int size, Color color, TextAnchor alignment) {
  Text* t = o->AddComponent<Text>();
  t->text = text;
  t->fontSize = size;
  t->color = color;
  t->alignment = alignment;
  return t;
}

}  // namespace

// The list is built on the first call and lives until the program ends, so the reference stays
// valid. BuildTestCard loops over this list and indexes the codes with it, so a word added here
// without a code would read past their end.
const std::vector<std::string>& TestCardWords() {
  static const std::vector<std::string> words = {
      "GOOD!",    "Hervorragend!", "Super!",       "ESTUPENDO!",    "Molto Bene!", "PERFECT!",
      "PERFEKT!", "BOA!",          "Imponujący!",  "Imponerande!",  "Impozantní!", "Hatásos!",
      "印象的!",  "Vaikuttava!",   "Imponerende!", "Впечатляющий!", "ดี!"};
  return words;
}

SceneObject* BuildTestCard() {
  SceneObject* root = SceneObject::Create("TestCard");
  root->AddComponent<Canvas>();
  root->rectTransform()->Stretch();

  SceneObject* bg = SceneObject::Create("Background", root);
  bg->rectTransform()->Stretch();
  AddImage(bg, "", Color::FromBytes(38, 70, 83));

  // Drawn behind the background's layer: only visible where the background is not (never), so it
  // proves the order by being absent; a second one at the top shows its sorting on screen.
  SceneObject* behind = Place("Behind", root, {0.5f, 0.5f}, {0, 0}, {1000, 1000});
  Canvas* behindCanvas = behind->AddComponent<Canvas>();
  // The sorting order counts on a nested canvas only when it overrides its parent's sorting.
  behindCanvas->overrideSorting = true;
  behindCanvas->sortingOrder = -5;
  AddImage(behind, "art:circle?color=#FF00FF");

  // The anchor is the top edge, so the negative y moves the title down into the screen.
  SceneObject* title = Place("Title", root, {0.5f, 1}, {0, -110}, {1000, 140});
  AddText(title, "Tavlo <size=48>test card</size>", 96, Color::white(), TextAnchor::MiddleCenter);

  // The praise word of every language on its own plate, two columns.
  const auto& words = TestCardWords();
  for (size_t i = 0; i < words.size(); ++i) {
    // Even indices go left and odd ones right: index 5 lands in the right column of row 2, and the
    // 17th word stands alone on the left in row 8.
    int col = static_cast<int>(i % 2), row = static_cast<int>(i / 2);
    // Rows are 118 apart for plates 100 high, leaving gaps of 18, so row 2 is at y 464 and row 8
    // at -244. The columns at -262 and 262 leave 24 between plates 500 wide.
    Vector2 pos{col == 0 ? -262.f : 262.f, 700.f - row * 118.f};
    SceneObject* plate = Place(std::string("Plate_") + kCodes[i], root, {0.5f, 0.5f}, pos, {500, 100});
    AddImage(plate, "art:plate?color=#F4F1DE&radius=0.3");
    // The label is 40 narrower than its plate, so the left-aligned text starts 20 in from the
    // edge.
    SceneObject* label = Place("Label", plate, {0.5f, 0.5f}, {0, 0}, {460, 90});
    AddText(label, std::string("<size=26>") + kCodes[i] + "</size>  " + words[i], 46,
            Color::FromBytes(38, 50, 56), TextAnchor::MiddleLeft);
  }

  // A layer above everything else, sorted in front although it comes first among its siblings.
  SceneObject* front = Place("Front", root, {0.5f, 0}, {0, 330}, {1080, 520});
  Canvas* frontCanvas = front->AddComponent<Canvas>();
  frontCanvas->overrideSorting = true;
  frontCanvas->sortingOrder = 10;
  front->rectTransform()->SetAsFirstSibling();

  const char* blockColors[] = {"#F5B041", "#58D68D", "#5DADE2", "#EC7063"};
  for (int i = 0; i < 4; ++i) {
    // The centres fall at x -330, -190, -50 and 90, so blocks 120 wide have gaps of 20 and the
    // right side stays free for the turned block.
    SceneObject* b = Place("Block", front, {0.5f, 0.5f}, {-330.f + i * 140.f, 120}, {120, 120});
    AddImage(b, std::string("art:block?color=") + blockColors[i]);
    SceneObject* letter = Place("Letter", b, {0.5f, 0.5f}, {0, 0}, {120, 120});
    // Takes one character of the literal for each block; the loop's limit of 4 must match both
    // this word and the colour list.
    AddText(letter, std::string(1, "TAVL"[i]), 72, Color::white(), TextAnchor::MiddleCenter);
  }
  // Rotated block.
  SceneObject* turned = Place("Turned", front, {0.5f, 0.5f}, {330, 120}, {130, 130});
  turned->rectTransform()->localEulerAngles = {0, 0, 20};
  AddImage(turned, "art:block?color=#AF7AC5");

  // Half-alpha group of coins and stars.
  SceneObject* group = Place("Faded", front, {0.5f, 0.5f}, {-250, -110}, {400, 140});
  // The alpha is set once on the group and applies to the children below it, whose own colours
  // stay opaque.
  group->AddComponent<CanvasGroup>()->alpha = 0.5f;
  for (int i = 0; i < 3; ++i) {
    SceneObject* c = Place("Coin", group, {0.5f, 0.5f}, {-130.f + i * 130.f, 0}, {110, 110});
    // The middle one of the three is a star, so the group's fade is seen on two different
    // drawings.
    AddImage(c, i == 1 ? "art:star?color=#FFD23F" : "art:coin");
  }

  // Filled images: a radial ring at 70 % and a horizontal bar at 40 %.
  SceneObject* ring = Place("Ring", front, {0.5f, 0.5f}, {140, -110}, {150, 150});
  Image* ringImage = AddImage(ring, "art:ring?color=#FFFFFF&width=0.18");
  ringImage->type = Image::Type::Filled;
  ringImage->fillMethod = Image::FillMethod::Radial360;
  ringImage->fillOrigin = 2;
  ringImage->fillAmount = 0.7f;
  SceneObject* barBack = Place("BarBack", front, {0.5f, 0.5f}, {380, -110}, {240, 40});
  AddImage(barBack, "", Color::FromBytes(20, 30, 36));
  // The bar has the same size as its back, so a fill of 0.4 covers 96 of the 240 units and the
  // dark back shows through the rest.
  SceneObject* bar = Place("Bar", barBack, {0.5f, 0.5f}, {0, 0}, {240, 40});
  Image* barImage = AddImage(bar, "", Color::FromBytes(88, 214, 141));
  barImage->type = Image::Type::Filled;
  barImage->fillMethod = Image::FillMethod::Horizontal;
  barImage->fillAmount = 0.4f;

  // A line under the blocks.
  SceneObject* lineObject = SceneObject::Create("Line", front);
  LineRenderer* line = lineObject->AddComponent<LineRenderer>();
  line->positions = {{150, 150, 0}, {400, 200, 0}, {680, 150, 0}, {930, 200, 0}};
  // Different widths and colours at the two ends make the line show both its taper and its colour
  // blend.
  line->startWidth = 10;
  line->endWidth = 4;
  line->startColor = Color::FromBytes(255, 210, 63);
  line->endColor = Color::FromBytes(236, 112, 99);
  return root;
}

void RegisterTestCardScene() {
  // Nothing is built at registration; the card is made when the scene manager runs the callback.
  // The root that BuildTestCard returns is not needed here.
  SceneManager::RegisterScene(kTestCardScene, [] { BuildTestCard(); });
}

}  // namespace tavlo
