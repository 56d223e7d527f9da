// Development log with Debug.Log / LogWarning / LogError levels and a capture tests can read.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace tavlo {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
  LogLevel level;
  std::string message;
};

class Debug {
 public:
  static void Log(std::string_view message);
  static void LogWarning(std::string_view message);
  static void LogError(std::string_view message);
  static void Write(LogLevel level, std::string_view message);

  // Lines below this level are not printed to stderr (they still reach captures).
  static void SetPrintLevel(LogLevel level);
  // Silences stderr entirely (captures still receive everything).
  static void SetQuiet(bool quiet);
};

// Records every log line written while it lives. Captures nest; each sees every line.
// Thread-safe: worker threads (downloads, dictionary building) may log.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogEntry> entries() const;
  // True when some line of this level contains `fragment`.
  bool Contains(std::string_view fragment, LogLevel level) const;
  bool Contains(std::string_view fragment) const;
  size_t Count(LogLevel level) const;
  void Clear();

 private:
  friend class Debug;
  void Add(LogLevel level, std::string_view message);
  mutable std::mutex mutex_;
  std::vector<LogEntry> entries_;
};

}  // namespace tavlo
