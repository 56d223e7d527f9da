// The game's interface colours that more than one screen paints with.
#pragma once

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

}  // namespace tavlo::UiPalette
