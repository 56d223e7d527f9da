// One reset for everything the game keeps process-wide outside its scenes (tests start from it).
#pragma once

namespace tavlo {

// Puts back what the game's layers keep in statics: the language service and the bonus-word check,
// the configuration in force and the progress store's source of it, the game mode and the screens'
// flags, and every hook between the subsystems (unwired until ComposeGame runs again). The engine's
// own state that a test sets up as its surroundings (the store, the resources root, the packaged
// settings, the clocks) is left to whoever set it up.
void ResetGameGlobals();

}  // namespace tavlo
