// Test helpers for the store: a private temporary folder and a PlayerPrefs reset around each test.
#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "platform/store/Application.h"
#include "platform/store/PlayerPrefs.h"

namespace tavlo::testing {

// A fresh folder under the system temp folder, removed with everything in it at the end.
// PlayerPrefs starts and ends closed, and the data folder override is cleared, so no test sees
// another's store.
class StoreSandbox {
 public:
  StoreSandbox() {
    static std::atomic<int> counter{0};
    std::random_device entropy;
    dir_ = std::filesystem::temp_directory_path() /
           ("tavlo-store-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + "-" +
            std::to_string(entropy()));
    std::filesystem::create_directories(dir_);
    PlayerPrefs::Close();
    Application::SetPersistentDataPath("");
  }
  ~StoreSandbox() {
    PlayerPrefs::Close();
    Application::SetPersistentDataPath("");
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  StoreSandbox(const StoreSandbox&) = delete;
  StoreSandbox& operator=(const StoreSandbox&) = delete;

  const std::filesystem::path& dir() const { return dir_; }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }

 private:
  std::filesystem::path dir_;
};

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

}  // namespace tavlo::testing
