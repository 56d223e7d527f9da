// The layout readers of the content layer: labels bound to the current language's interface texts.
#pragma once

namespace tavlo {

// Registers "LanguageText" (File, Key, isToUpper) and extends the engine's "Text" reader: a Text entry
// with a "key" (and optionally "file" and "isToUpper") gets a LanguageText, so its words follow the
// player's language and its "text" is what shows where the language has no such key. Call it after the
// engine's readers are registered.
void RegisterContentLayoutComponents();

}  // namespace tavlo
