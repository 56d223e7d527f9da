// The game's interface colours that more than one screen paints with.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/Math.h"

namespace tavlo::UiPalette {

// The pale blue-grey behind the board, the loading screen and every screen of the main scene.
inline constexpr Color kBackground = Color::FromBytes(236, 240, 243);
// The green of confirming controls: the loading bar and the language list's OK button.
inline constexpr Color kAccentGreen = Color::FromBytes(72, 160, 120);
// The plate of the chosen row of a list: the accent green a shade deeper, so white bold text on it
// stays easy to read.
inline constexpr Color kSelectedRowPlate = Color::FromBytes(46, 128, 92);
// The plate of every other row of a list, under dark text.
inline constexpr Color kRowPlate = Color::FromBytes(226, 232, 238);

// The round buttons of the boosters and the coin counter's add button.
inline constexpr Color kBooster = Color::FromBytes(245, 166, 35);
// The bonus-words button.
inline constexpr Color kBonus = Color::FromBytes(91, 141, 239);
// Dark text on light plates (the coin balance, list rows).
inline constexpr Color kInk = Color::FromBytes(46, 59, 67);
// The dark plates of price badges, a little see-through.
inline constexpr Color kBadge = Color::FromBytes(46, 59, 67, 230);
// Light plates (the coin counter).
inline constexpr Color kPlate = Color::FromBytes(255, 255, 255, 238);
// The red of a refused word (the word tray's mark for a word that is not one); the accent green marks
// a word that is one.
inline constexpr Color kWrong = Color::FromBytes(222, 64, 58);

// The colours layout files may name ("@accent"), so every screen paints from this one palette.
struct NamedColour {
  std::string_view name;
  Color color;
};
inline constexpr NamedColour kNamed[] = {
    {"background", kBackground},
    {"accent", kAccentGreen},
    {"selectedRow", kSelectedRowPlate},
    {"row", kRowPlate},
    {"booster", kBooster},
    {"bonus", kBonus},
    {"ink", kInk},
    {"badge", kBadge},
    {"plate", kPlate},
    {"wrong", kWrong},
};

// The colour named `name` (without its "@"); false when the palette has no such colour.
bool Find(std::string_view name, Color& out);
// `text` with every "@name" of a palette colour replaced by its "#RRGGBBAA" (the art keys of sprite
// names take colours that way); an unknown name is left as it stands and reported in `unknown`.
std::string Substitute(std::string_view text, std::string* unknown = nullptr);

}  // namespace tavlo::UiPalette
