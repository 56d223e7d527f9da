// Reading and writing a whole file that is not a packaged resource (tools, level files given on the
// command line, the cached configuration download, the files the game keeps in its data folder).
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace tavlo {

// The file's bytes; nullopt when it cannot be opened or read.
std::optional<std::string> ReadFileText(const std::filesystem::path& path);

// Replaces the file with `text` so that a crash or a full disk leaves either the old file or the new
// one, never a torn one: the text goes to a sibling file, is flushed to the disk, and that file is
// renamed over `path`. False (the old file untouched, the sibling removed) when any step fails.
bool WriteFileAtomically(const std::filesystem::path& path, const std::string& text);

// Moves an unreadable file out of the way to "<path>.bad" (replacing an older one), so the next write
// does not destroy what may still be mended by hand. False when it could not be moved.
bool KeepFileAside(const std::filesystem::path& path);

}  // namespace tavlo
