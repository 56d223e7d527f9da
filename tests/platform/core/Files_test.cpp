// Replacing a whole file: the new text or, when a step fails, the old file as it was and no leftovers;
// and an unreadable file moved aside.
#include "platform/core/Files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/store/StoreSandbox.h"

namespace tavlo {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(Files, AWriteReplacesTheWholeFileAndLeavesNoSiblingBehind) {
  testing::StoreSandbox box;
  const fs::path file = box.dir() / "calendar";
  ASSERT_TRUE(WriteFileAtomically(file, std::string(5000, 'x')));
  ASSERT_TRUE(WriteFileAtomically(file, "short"));
  EXPECT_EQ(ReadFileText(file).value_or(""), "short");
  EXPECT_EQ(Names(box.dir()), std::vector<std::string>{"calendar"});
}

TEST(Files, AWriteThatCannotFinishKeepsTheOldFileAndCleansUp) {
  testing::StoreSandbox box;
  // The target is a folder with something in it: the rename over it fails after the text was written.
  const fs::path occupied = box.dir() / "occupied";
  fs::create_directories(occupied / "inside");
  EXPECT_FALSE(WriteFileAtomically(occupied, "new"));
  EXPECT_TRUE(fs::is_directory(occupied / "inside"));
  // No folder to write into at all.
  EXPECT_FALSE(WriteFileAtomically(box.dir() / "missing" / "calendar", "new"));
  EXPECT_EQ(Names(box.dir()), std::vector<std::string>{"occupied"});
}

TEST(Files, AnUnreadableFileIsMovedAsideOverAnOlderOne) {
  testing::StoreSandbox box;
  const fs::path file = box.dir() / "calendar";
  ASSERT_TRUE(WriteFileAtomically(file, "first"));
  ASSERT_TRUE(KeepFileAside(file));
  ASSERT_TRUE(WriteFileAtomically(file, "second"));
  ASSERT_TRUE(KeepFileAside(file));
  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(ReadFileText(box.dir() / "calendar.bad").value_or(""), "second");
  EXPECT_FALSE(KeepFileAside(file)) << "nothing left to move";
}

}  // namespace
}  // namespace tavlo
