// Test helper: an in-memory preference store the test can list, to prove which keys an operation touched.
#pragma once

#include <memory>

#include "platform/store/PlayerPrefs.h"
#include "platform/store/PrefsBackend.h"

namespace tavlo::testing {

// Installs itself as the store when created; the store keeps it until the next one is installed.
class ListedStore {
 public:
  ListedStore() {
    auto backend = std::make_unique<MemoryPrefsBackend>();
    backend_ = backend.get();
    PlayerPrefs::SetBackend(std::move(backend));
  }
  PrefsMap All() const { return backend_->All().value_or(PrefsMap{}); }

 private:
  MemoryPrefsBackend* backend_;
};

}  // namespace tavlo::testing
