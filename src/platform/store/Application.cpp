// Where the player's files live: the --data-dir override or the XDG data folder.
#include "platform/store/Application.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "platform/core/Log.h"

namespace tavlo {
namespace {

namespace fs = std::filesystem;

// Shared by all callers of Application, on whatever thread; the mutex guards both fields. An empty
// overridePath means no override is set, and warnedNoHome limits the fallback warning to one per
// run.
struct DataPathState {
  std::mutex mutex;
  std::string overridePath;
  bool warnedNoHome = false;
};

// A function-local static is built on first use, so the state is ready even for a call made while
// other globals are still being initialised.
DataPathState& State() {
  static DataPathState state;
  return state;
}

// Keeps a lone "/" because of the size check: "/data//" becomes "/data", while "/" stays as it is.
std::string WithoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// An unset variable and an empty one both come back as "", so callers need only one test.
std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::string HomeFolder() {
  std::string home = Env("HOME");
  if (!home.empty()) return home;
  // Services and some sandboxes start without HOME; the password database still knows it.
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && pw->pw_dir[0]) return pw->pw_dir;
  return "";
}

}  // namespace

std::string Application::persistentDataPath() {
  DataPathState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  if (!state.overridePath.empty()) return state.overridePath;

  // The XDG rules say a relative XDG_DATA_HOME is invalid and must be ignored.
  const std::string xdg = Env("XDG_DATA_HOME");
  // With XDG_DATA_HOME=/srv/share/ the slash is stripped first, giving /srv/share/tavlo.
  if (!xdg.empty() && xdg.front() == '/') return WithoutTrailingSlash(xdg) + "/tavlo";

  const std::string home = HomeFolder();
  if (!home.empty() && home.front() == '/') return WithoutTrailingSlash(home) + "/.local/share/tavlo";

  std::error_code ec;
  std::string fallback = (fs::temp_directory_path(ec) / "tavlo").string();
  // On error temp_directory_path returns an empty path, which would leave the relative name
  // "tavlo" here.
  if (ec) fallback = "/tmp/tavlo";
  if (!state.warnedNoHome) {
    state.warnedNoHome = true;
    Debug::LogWarning("Application: neither XDG_DATA_HOME nor HOME is usable; keeping player data in " +
                      fallback);
  }
  return WithoutTrailingSlash(fallback);
}

void Application::SetPersistentDataPath(const std::string& dir) {
  std::string path;
  if (!dir.empty()) {
    std::error_code ec;
    fs::path absolute = fs::absolute(dir, ec);
    // lexically_normal works on the text alone, so the folder need not exist yet. From /opt,
    // "saves/../data/" becomes "/opt/data/", and the slash it keeps is then stripped.
    path = WithoutTrailingSlash((ec ? fs::path(dir) : absolute).lexically_normal().string());
  }
  DataPathState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  state.overridePath = std::move(path);
}

bool Application::EnsurePersistentDataPath() {
  const std::string path = persistentDataPath();
  std::error_code ec;
  fs::create_directories(path, ec);
  // The short circuit preserves the error from create_directories for the log line; is_directory
  // would overwrite ec.
  if (ec || !fs::is_directory(path, ec)) {
    Debug::LogError("Application: cannot create the data folder " + path +
                    (ec ? ": " + ec.message() : ": a file of that name is in the way"));
    return false;
  }
  return true;
}

}  // namespace tavlo
