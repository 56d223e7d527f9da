// Log levels reach nested captures.
#include "platform/core/Log.h"

#include <gtest/gtest.h>

namespace tavlo {
namespace {

// Nests one log capture inside another and checks that the outer one records what is logged during
// and after the inner one's life, one message per level, until Clear empties it.
TEST(Log, CapturesSeeEveryLevelWhileTheyLive) {
  LogCapture outer;
  {
    LogCapture inner;
    Debug::Log("[ZipUtility.UnzipFile]: bad entry");
    Debug::LogWarning("careful");
    EXPECT_TRUE(inner.Contains("[ZipUtility.UnzipFile]: ", LogLevel::Info));
    EXPECT_FALSE(inner.Contains("careful", LogLevel::Error));
  }
  Debug::LogError("after");
  EXPECT_EQ(outer.Count(LogLevel::Info), 1u);
  EXPECT_EQ(outer.Count(LogLevel::Warning), 1u);
  EXPECT_EQ(outer.Count(LogLevel::Error), 1u);
  outer.Clear();
  EXPECT_TRUE(outer.entries().empty());
}

}  // namespace
}  // namespace tavlo
