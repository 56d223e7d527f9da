// Test helper: builds password-protected content archives in memory and installs them under a temporary
// assets root.
//
// Use it wherever a test needs packaged levels or a catalogue:
//
//   tavlo::testing::ContentRoot content;                    // temp assets root + archive password
//   content.WriteLevels("en", "CAT;ACT#One\nDOG;GOD#Two");  // Data/Level/en_level
//   content.WriteCatalogue({{"en", R"([{"package_name":"A","chapters":[{"levels":2}]}])"}});
//
// Archives use the zip format's classic (PKWARE) encryption, as the packaged ones do.
#pragma once

#include <unistd.h>
#include <zip.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "platform/resources/Resources.h"
#include "platform/resources/Settings.h"

namespace tavlo::testing {

struct ArchiveEntry {
  std::string name;
  std::string data;
};

struct ArchiveOptions {
  std::string password;  // empty: entries are not encrypted
  bool deflate = false;  // stored entries by default, so a wrong password is caught by the CRC alone
};

// A zip archive holding `entries` in order.
inline std::vector<uint8_t> MakeZip(const std::vector<ArchiveEntry>& entries,
                                    const ArchiveOptions& options = {}) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  if (!buffer) throw std::runtime_error("MakeZip: no buffer source");
  zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
  if (!archive) {
    zip_source_free(buffer);
    throw std::runtime_error(std::string("MakeZip: ") + zip_error_strerror(&error));
  }
  zip_error_fini(&error);
  zip_source_keep(buffer);  // read the result back after zip_close
  for (const auto& entry : entries) {
    zip_source_t* data = zip_source_buffer(archive, entry.data.data(), entry.data.size(), 0);
    zip_int64_t index = data ? zip_file_add(archive, entry.name.c_str(), data, ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0) {
      if (data) zip_source_free(data);
      std::string text = zip_strerror(archive);
      zip_discard(archive);
      zip_source_free(buffer);
      throw std::runtime_error("MakeZip: cannot add '" + entry.name + "': " + text);
    }
    auto i = static_cast<zip_uint64_t>(index);
    zip_set_file_compression(archive, i, options.deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0);
    if (!options.password.empty() &&
        zip_file_set_encryption(archive, i, ZIP_EM_TRAD_PKWARE, options.password.c_str()) != 0) {
      std::string text = zip_strerror(archive);
      zip_discard(archive);
      zip_source_free(buffer);
      throw std::runtime_error("MakeZip: cannot encrypt: " + text);
    }
  }
  if (zip_close(archive) != 0) {
    std::string text = zip_strerror(archive);
    zip_discard(archive);
    zip_source_free(buffer);
    throw std::runtime_error("MakeZip: " + text);
  }
  std::vector<uint8_t> bytes;
  if (zip_source_open(buffer) == 0) {
    zip_source_seek(buffer, 0, SEEK_END);
    bytes.resize(static_cast<size_t>(zip_source_tell(buffer)));
    zip_source_seek(buffer, 0, SEEK_SET);
    if (!bytes.empty()) zip_source_read(buffer, bytes.data(), bytes.size());
    zip_source_close(buffer);
  }
  zip_source_free(buffer);
  return bytes;
}

// A valid archive without any entry (libzip writes nothing for one): just the end-of-directory record.
inline std::vector<uint8_t> EmptyZip() {
  std::vector<uint8_t> bytes = {'P', 'K', 5, 6};
  bytes.resize(22, 0);
  return bytes;
}

// A temporary assets root holding content archives, with the archive password in the settings. Restores
// the default root and clears the settings when it goes away.
class ContentRoot {
 public:
  // The tests' own password, in the packaged form (ten digits, two letters); never the packaged one.
  static constexpr const char* kPassword = "3067152948tz";

  explicit ContentRoot(std::string password = kPassword) : password_(std::move(password)) {
    static std::atomic<int> counter{0};
    root_ = std::filesystem::temp_directory_path() /
            ("tavlo-content-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    Resources::SetRoot(root_);
    Settings::Set("archivePassword", password_);
  }
  ~ContentRoot() {
    Resources::Reset();
    Settings::Reset();
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  ContentRoot(const ContentRoot&) = delete;
  ContentRoot& operator=(const ContentRoot&) = delete;

  const std::filesystem::path& root() const { return root_; }
  const std::string& password() const { return password_; }

  // Writes `bytes` as the resource `resourcePath` (stored with a ".bytes" extension, as packaged).
  void WriteResource(const std::string& resourcePath, const std::vector<uint8_t>& bytes) const {
    std::filesystem::path file = root_ / (resourcePath + ".bytes");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("ContentRoot: cannot write " + file.string());
  }

  // "Data/Level/{language}_level" (or "_level_Trivia"), one entry holding `text`.
  void WriteLevels(const std::string& language, const std::string& text, bool trivia = false) const {
    const std::string name = language + (trivia ? "_level_Trivia" : "_level");
    WriteResource("Data/Level/" + name, MakeZip({{name + (trivia ? ".json" : ".txt"), text}}, {password_}));
  }

  // "Data/chapters", one entry "chapters_{language}.json" per language.
  void WriteCatalogue(const std::map<std::string, std::string>& byLanguage) const {
    std::vector<ArchiveEntry> entries;
    for (const auto& [language, json] : byLanguage)
      entries.push_back({"chapters_" + language + ".json", json});
    WriteResource("Data/chapters", MakeZip(entries, {password_}));
  }

  // `count` numbered levels in the normal format: "W1A;W1B#Level 1" and so on.
  static std::string NumberedLevels(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i)
      text += "W" + std::to_string(i) + "A;W" + std::to_string(i) + "B#Level " + std::to_string(i) + "\n";
    return text;
  }

 private:
  std::string password_;
  std::filesystem::path root_;
};

}  // namespace tavlo::testing
