// Test helpers for the language service: interface texts and a language configuration under a temporary
// assets root, the locale variables cleared, and a service that starts as in a new process.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "content/ContentArchives.h"
#include "content/LanguageService.h"
#include "platform/store/PlayerPrefs.h"

namespace tavlo::testing {

// Sets (or unsets) the locale variables the device language is read from, and restores them.
class LocaleEnvironment {
 public:
  static constexpr const char* kVariables[] = {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"};
  LocaleEnvironment() {
    for (const char* name : kVariables) {
      const char* value = ::getenv(name);
      saved_[name] = value ? std::optional<std::string>(value) : std::nullopt;
      ::unsetenv(name);
    }
  }
  ~LocaleEnvironment() {
    for (const auto& [name, value] : saved_) {
      if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
      else
        ::unsetenv(name.c_str());
    }
  }
  LocaleEnvironment(const LocaleEnvironment&) = delete;
  LocaleEnvironment& operator=(const LocaleEnvironment&) = delete;
  void Set(const char* name, const char* value) { ::setenv(name, value, 1); }

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

// A temporary assets root with a language configuration (English, German, French; French has no
// text folder) and English and German interface texts.
class LanguageContent : public ContentRoot {
 public:
  LanguageContent() {
    WriteText("LocalizationConfig.json", R"({"EN": "English", "DE": "German", "FR": "French"})");
    WriteText("Localization/English/Game.json", R"({"Play": "play", "Level": "Level {0}"})");
    WriteText("Localization/English/Menu.json", R"({"Close": "Close", "Language": "Language"})");
    WriteText("Localization/German/Game.json", R"({"Play": "spielen", "Level": "Level {0}"})");
    WriteText("Localization/German/Menu.json", R"({"Close": "Schließen", "Language": "Über"})");
  }
  // Writes a text file under the root (the path includes the extension).
  void WriteText(const std::string& relative, const std::string& text) const {
    const std::filesystem::path file = root() / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
  }
};

}  // namespace tavlo::testing
