// An immutable value shared between threads: readers take the current snapshot, writers replace it.
#pragma once

#include <memory>
#include <mutex>
#include <utility>

namespace tavlo {

// The lock guards only the pointer, never the work on a snapshot, so readers and writers hold each
// other up for a pointer copy at most. A snapshot stays valid for as long as its reader keeps it; a
// replaced value is released outside the lock.
template <class T>
class SharedSnapshot {
 public:
  explicit SharedSnapshot(std::shared_ptr<const T> value = nullptr) : value_(std::move(value)) {}
  SharedSnapshot(const SharedSnapshot&) = delete;
  SharedSnapshot& operator=(const SharedSnapshot&) = delete;

  std::shared_ptr<const T> load() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return value_;
  }

  void store(std::shared_ptr<const T> value) {
    std::shared_ptr<const T> previous;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      previous = std::exchange(value_, std::move(value));
    }
  }

  // Replaces the value with update(current), with no other writer in between.
  template <class Update>
  void Modify(Update update) {
    std::shared_ptr<const T> previous;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      std::shared_ptr<const T> next = update(value_);
      previous = std::exchange(value_, std::move(next));
    }
  }

 private:
  mutable std::mutex mutex_;
  std::shared_ptr<const T> value_;
};

}  // namespace tavlo
