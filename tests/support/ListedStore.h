// Test helper: an in-memory preference store the test can list, to prove which keys an operation touched.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/store/PlayerPrefs.h"
#include "platform/store/PrefsBackend.h"

namespace tavlo::testing {

// Installs itself as the store when created; the store keeps it until the next one is installed.
// It also keeps the keys of every transaction the store was given, one list a transaction.
class ListedStore {
 public:
  ListedStore() {
    auto backend = std::make_unique<Recorder>(writes_);
    backend_ = backend.get();
    PlayerPrefs::SetBackend(std::move(backend));
  }
  PrefsMap All() const { return backend_->All().value_or(PrefsMap{}); }
  const std::vector<std::vector<std::string>>& Writes() const { return *writes_; }
  void ClearWrites() { writes_->clear(); }

 private:
  using WriteLog = std::vector<std::vector<std::string>>;
  class Recorder : public MemoryPrefsBackend {
   public:
    explicit Recorder(std::shared_ptr<WriteLog> log) : log_(std::move(log)) {}
    PrefsWrite Write(const PrefsChanges& changes, std::chrono::steady_clock::time_point deadline) override {
      std::vector<std::string>& keys = log_->emplace_back();
      for (const auto& [key, value] : changes.keys) keys.push_back(key);
      return MemoryPrefsBackend::Write(changes, deadline);
    }

   private:
    std::shared_ptr<WriteLog> log_;
  };
  // Outlives the backend, which the store may drop first.
  std::shared_ptr<WriteLog> writes_ = std::make_shared<WriteLog>();
  MemoryPrefsBackend* backend_;
};

}  // namespace tavlo::testing
