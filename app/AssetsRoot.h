// Where the game finds its packaged content when --assets does not say.
#pragma once

#include <filesystem>

namespace tavlo {

// The first folder holding "settings.json" of: "assets" beside the executable (a binary moved
// together with its content), the share folder of an installed binary ("../share/tavlo" from its
// bin folder), and `builtIn`, the source folder the binary was built from. `builtIn` when none has it.
std::filesystem::path FindAssetsRoot(const std::filesystem::path& executable,
                                     const std::filesystem::path& builtIn);

// The running executable's path ("" when the system does not tell).
std::filesystem::path ExecutablePath();

}  // namespace tavlo
