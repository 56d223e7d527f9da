// Development log: prints to stderr and feeds the active captures.
#include "platform/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace tavlo {
namespace {

// Delivers each log line to every live capture and then, if the print settings allow, to stderr.
// The three level functions funnel into Write, which holds the LogState lock for the whole
// delivery, so lines from different threads do not interleave. Captures enter and leave the shared
// list under that same lock. Each capture guards its own entries with a second lock, which Write
// takes inside the first, so reading a capture does not hold up other logging for long.
struct LogState {
  std::mutex mutex;
  std::vector<LogCapture*> captures;
  LogLevel printLevel = LogLevel::Info;
  bool quiet = false;
};

// Built on first use, so logging during another static's initialisation already finds a ready
// state.
LogState& State() {
  static LogState state;
  return state;
}

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "[log] ";
    case LogLevel::Warning:
      return "[warning] ";
    case LogLevel::Error:
      return "[error] ";
  }
  return "";
}

}  // namespace

void Debug::Log(std::string_view message) { Write(LogLevel::Info, message); }
void Debug::LogWarning(std::string_view message) { Write(LogLevel::Warning, message); }
void Debug::LogError(std::string_view message) { Write(LogLevel::Error, message); }

void Debug::Write(LogLevel level, std::string_view message) {
  LogState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  // The lock keeps these pointers valid: a capture being destroyed on another thread waits in its
  // destructor until this loop is done.
  for (LogCapture* capture : state.captures) capture->Add(level, message);
  if (!state.quiet && level >= state.printLevel) {
    // A string_view need not end in a null byte, so its length is passed as the precision.
    std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(message.size()), message.data());
  }
}

void Debug::SetPrintLevel(LogLevel level) {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().printLevel = level;
}

void Debug::SetQuiet(bool quiet) {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().quiet = quiet;
}

LogCapture::LogCapture() {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().captures.push_back(this);
}

LogCapture::~LogCapture() {
  std::lock_guard<std::mutex> lock(State().mutex);
  auto& captures = State().captures;
  captures.erase(std::remove(captures.begin(), captures.end(), this), captures.end());
}

void LogCapture::Add(LogLevel level, std::string_view message) {
  std::lock_guard<std::mutex> lock(mutex_);
  entries_.push_back({level, std::string(message)});
}

// Returns a copy, so the caller can walk it while other threads keep logging.
std::vector<LogEntry> LogCapture::entries() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return entries_;
}

bool LogCapture::Contains(std::string_view fragment, LogLevel level) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return std::any_of(entries_.begin(), entries_.end(), [&](const LogEntry& e) {
    return e.level == level && e.message.find(fragment) != std::string::npos;
  });
}

bool LogCapture::Contains(std::string_view fragment) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const LogEntry& e) { return e.message.find(fragment) != std::string::npos; });
}

size_t LogCapture::Count(LogLevel level) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return static_cast<size_t>(
      std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) { return e.level == level; }));
}

void LogCapture::Clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  entries_.clear();
}

}  // namespace tavlo
