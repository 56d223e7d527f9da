// Fuzz target: opening a damaged or hostile preference file must never crash; an unreadable file is
// moved aside exactly as found, and whatever store results keeps what is written to it.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/core/Log.h"
#include "platform/store/PlayerPrefs.h"

namespace {

namespace fs = std::filesystem;

// One private folder per fuzzing process, emptied before every input.
fs::path& Folder() {
  static fs::path folder;
  return folder;
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The copies the store made of unreadable files, without SQLite's sidecar journals.
std::vector<fs::path> MovedAside() {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(Folder())) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(std::string(tavlo::PlayerPrefs::kDefaultFileName) + ".corrupt-", 0) != 0) continue;
    if (name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal")) continue;
    found.push_back(entry.path());
  }
  return found;
}

void Empty(const fs::path& folder) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) fs::remove_all(entry.path(), ec);
}

void RemoveFolder() {
  tavlo::PlayerPrefs::Close();
  std::error_code ec;
  if (!Folder().empty()) fs::remove_all(Folder(), ec);
}

// Reads a few keys the game uses in every type; a malformed stored value must read as the default.
void ReadSome() {
  for (std::string_view key : {"current_unlock_level", "en_last_playing_order", "player_own_coins",
                               "en_matched_level_word", "k", ""}) {
    (void)tavlo::PlayerPrefs::HasKey(key);
    (void)tavlo::PlayerPrefs::GetInt(key, -1);
    (void)tavlo::PlayerPrefs::GetFloat(key, -1);
    (void)tavlo::PlayerPrefs::GetString(key, "default");
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tavlo::Debug::SetQuiet(true);  // unreadable files are logged by design
  std::string pattern = (fs::temp_directory_path() / "tavlo-fuzz-prefs-XXXXXX").string();
  if (!mkdtemp(pattern.data())) __builtin_trap();
  Folder() = pattern;
  atexit(RemoveFolder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tavlo::PlayerPrefs::Close();
  Empty(Folder());
  const std::string found(reinterpret_cast<const char*>(data), size);
  const fs::path path = Folder() / tavlo::PlayerPrefs::kDefaultFileName;
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << found;
    if (!out) __builtin_trap();
  }

  // A regular file in a writable folder always ends up as a store on disk: the file itself, or a fresh
  // one after the file was moved aside.
  if (!tavlo::PlayerPrefs::Open(path.string())) __builtin_trap();
  std::vector<fs::path> aside = MovedAside();
  if (aside.size() > 1) __builtin_trap();
  if (aside.size() == 1 && ReadAll(aside[0]) != found) __builtin_trap();  // kept exactly as it was
  ReadSome();

  // What is written now is there after reopening, and the store is not judged unreadable again.
  tavlo::PlayerPrefs::SetInt("fuzz_int", 7);
  tavlo::PlayerPrefs::SetString("fuzz_text", "seven");
  tavlo::PlayerPrefs::SetFloat("k", 2.5f);
  tavlo::PlayerPrefs::DeleteKey("en_matched_level_word");
  if (tavlo::PlayerPrefs::GetInt("fuzz_int") != 7) __builtin_trap();
  tavlo::PlayerPrefs::Close();

  if (!tavlo::PlayerPrefs::Open(path.string())) __builtin_trap();
  if (MovedAside().size() != aside.size()) __builtin_trap();
  if (tavlo::PlayerPrefs::GetInt("fuzz_int") != 7) __builtin_trap();
  if (tavlo::PlayerPrefs::GetString("fuzz_text") != "seven") __builtin_trap();
  if (tavlo::PlayerPrefs::GetFloat("k") != 2.5f) __builtin_trap();
  if (tavlo::PlayerPrefs::HasKey("en_matched_level_word")) __builtin_trap();
  ReadSome();
  tavlo::PlayerPrefs::Close();
  return 0;
}
