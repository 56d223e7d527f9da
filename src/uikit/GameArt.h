// Registers the game's own art (coins, stars, locks, chests, the icons) with the engine's art kit.
#pragma once

namespace tavlo {

// Adds "coin", "star", "lock", "chest", "gradient" and the "icon/..." shapes to ArtKit. Called at start-up,
// before anything is drawn; calling it again registers the same art again.
void RegisterGameArt();

}  // namespace tavlo
