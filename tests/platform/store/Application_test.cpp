// Tests of Application's data folder: where it is by default, the override, and creating it.
#include "platform/store/Application.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "platform/core/Log.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/StoreSandbox.h"

namespace tavlo {
namespace {

namespace fs = std::filesystem;
using testing::StoreSandbox;

// Sets (or with nullopt, removes) an environment variable and restores it afterwards.
class EnvOverride {
 public:
  EnvOverride(const char* name, std::optional<std::string> value) : name_(name) {
    // Copied before the variable is changed, since the pointer from getenv may not stay valid
    // after that.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  ~EnvOverride() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  // Only the pointer is kept, so the name must outlive this object; the tests pass string
  // literals.
  const char* name_;
  // Empty when the variable was not set, which the destructor restores by removing it.
  std::optional<std::string> old_;
};

TEST(Application, PersistentDataPathFollowsXdgThenHome) {
  struct Case {
    const char* name;
    std::optional<std::string> xdg;
    std::optional<std::string> home;
    std::string expected;
  };
  // XDG_DATA_HOME counts only when it holds an absolute path; in the other cases the folder comes
  // from HOME with .local/share added. Either way a trailing slash must not lead to a double one.
  const Case cases[] = {
      {"xdg set", "/data/xdg", "/home/p", "/data/xdg/tavlo"},
      {"xdg with trailing slash", "/data/xdg/", "/home/p", "/data/xdg/tavlo"},
      {"xdg empty falls back to home", "", "/home/p", "/home/p/.local/share/tavlo"},
      {"xdg relative is ignored", "rel/dir", "/home/p", "/home/p/.local/share/tavlo"},
      {"xdg unset", std::nullopt, "/home/p", "/home/p/.local/share/tavlo"},
      {"home with trailing slash", std::nullopt, "/home/p/", "/home/p/.local/share/tavlo"},
  };
  StoreSandbox sandbox;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both overrides end with each pass, so every case starts from the original environment.
    EnvOverride xdg("XDG_DATA_HOME", c.xdg);
    EnvOverride home("HOME", c.home);
    // The same call gives a new answer for each case, so the path must not be cached from an
    // earlier call.
    EXPECT_EQ(Application::persistentDataPath(), c.expected);
  }
}

TEST(Application, OverrideWinsIsAbsoluteAndCanBeCleared) {
  StoreSandbox sandbox;
  // Gives the default a known value for the last check, after the override is cleared.
  EnvOverride xdg("XDG_DATA_HOME", "/data/xdg");
  Application::SetPersistentDataPath(sandbox.path("custom") + "//");
  EXPECT_EQ(Application::persistentDataPath(), sandbox.path("custom"));

  Application::SetPersistentDataPath("relative/data");
  const std::string expected = (fs::current_path() / "relative/data").string();
  EXPECT_EQ(Application::persistentDataPath(), expected);
  // The last letter of "relative/data": no slash is added at the end.
  EXPECT_EQ(Application::persistentDataPath().back(), 'a');

  // An empty path removes the override and does not stand for the current directory.
  Application::SetPersistentDataPath("");
  EXPECT_EQ(Application::persistentDataPath(), "/data/xdg/tavlo");
}

TEST(Application, EnsurePersistentDataPathCreatesParentsOrReportsWhyNot) {
  StoreSandbox sandbox;
  Application::SetPersistentDataPath(sandbox.path("a/b/c"));
  EXPECT_TRUE(Application::EnsurePersistentDataPath());
  EXPECT_TRUE(fs::is_directory(sandbox.path("a/b/c")));
  EXPECT_TRUE(Application::EnsurePersistentDataPath());  // already there is fine

  // A plain file where the folder should be makes creation fail even for root, whom permission
  // bits would not stop.
  testing::WriteFile(sandbox.path("file"), "in the way");
  Application::SetPersistentDataPath(sandbox.path("file"));
  LogCapture log;
  EXPECT_FALSE(Application::EnsurePersistentDataPath());
  EXPECT_TRUE(log.Contains(sandbox.path("file"), LogLevel::Error));
}

TEST(Application, OpenDefaultKeepsPrefsInTheDataFolder) {
  StoreSandbox sandbox;
  // The space in the name checks that the path reaches the database unchanged.
  Application::SetPersistentDataPath(sandbox.path("data dir"));
  ASSERT_TRUE(PlayerPrefs::OpenDefault());
  PlayerPrefs::SetInt("Complete_Game_Count", 3);
  // Closed before the folder changes, so the next OpenDefault opens the database at the new path.
  PlayerPrefs::Close();
  EXPECT_TRUE(fs::is_regular_file(sandbox.path("data dir/prefs.sqlite")));

  // The XDG default, with nothing overridden.
  Application::SetPersistentDataPath("");
  EnvOverride xdg("XDG_DATA_HOME", sandbox.path("xdg"));
  ASSERT_TRUE(PlayerPrefs::OpenDefault());
  // The key was written to the other folder, so finding it here would mean the old database was
  // still in use.
  EXPECT_FALSE(PlayerPrefs::HasKey("Complete_Game_Count"));
  PlayerPrefs::Close();
  EXPECT_TRUE(fs::is_regular_file(sandbox.path("xdg/tavlo/prefs.sqlite")));

  Application::SetPersistentDataPath(sandbox.path("data dir"));
  ASSERT_TRUE(PlayerPrefs::OpenDefault());
  // Reading 3 back shows that the value was saved to disk and that the second database left the
  // first one alone.
  EXPECT_EQ(PlayerPrefs::GetInt("Complete_Game_Count"), 3);
}

}  // namespace
}  // namespace tavlo
