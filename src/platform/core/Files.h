// Reading a whole file that is not a packaged resource (tools, level files given on the command line,
// the cached configuration download).
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace tavlo {

// The file's bytes; nullopt when it cannot be opened or read.
std::optional<std::string> ReadFileText(const std::filesystem::path& path);

}  // namespace tavlo
