// Opening the content archives with libzip: entry lookup, full reads with CRC check, UTF-8 decoding.
#include "content/DecryptLevelDataTool.h"

#include <zip.h>

#include <stdexcept>

#include "platform/core/Log.h"
#include "platform/resources/Resources.h"
#include "platform/resources/Settings.h"

namespace tavlo {

namespace {

// A read-only archive over a caller-owned buffer; every libzip failure becomes a runtime_error.
class ZipArchive {
 public:
  explicit ZipArchive(std::span<const uint8_t> bytes) {
    zip_error_t error;
    zip_error_init(&error);
    // libzip refuses a null pointer even for an empty buffer; an empty archive is still refused below.
    static const uint8_t kEmpty = 0;
    const void* data = bytes.empty() ? &kEmpty : bytes.data();
    zip_source_t* source = zip_source_buffer_create(data, bytes.size(), 0, &error);
    if (source) {
      archive_ = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
      if (!archive_) zip_source_free(source);
    }
    if (!archive_) {
      std::string text = zip_error_strerror(&error);
      zip_error_fini(&error);
      throw std::runtime_error("cannot open archive: " + text);
    }
    zip_error_fini(&error);
  }
  ~ZipArchive() { zip_discard(archive_); }
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;

  zip_int64_t EntryCount() const { return zip_get_num_entries(archive_, 0); }

  std::string EntryName(zip_uint64_t index) const {
    const char* name = zip_get_name(archive_, index, 0);
    if (!name) throw std::runtime_error(std::string("cannot read entry name: ") + zip_strerror(archive_));
    return name;
  }

  // Reads the entry to its end: libzip verifies the CRC only once the last byte has been read, and
  // that check is what catches a wrong password that slipped past the classic one-byte check.
  std::vector<uint8_t> ReadAll(zip_uint64_t index, const std::string& password) const {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive_, index, 0, &stat) != 0)
      throw std::runtime_error(std::string("cannot stat entry: ") + zip_strerror(archive_));
    if ((stat.valid & ZIP_STAT_SIZE) && stat.size > DecryptLevelDataTool::kMaxEntryBytes)
      throw std::runtime_error("entry '" + std::string(stat.name ? stat.name : "") + "' declares " +
                               std::to_string(stat.size) + " bytes, more than the content limit");
    // libzip leaks the reading layers it built when it then fails to open an entry whose method it
    // does not know, so such an entry is refused before it is opened.
    if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) &&
        !zip_encryption_method_supported(stat.encryption_method, 0))
      throw std::runtime_error("entry '" + std::string(stat.name ? stat.name : "") +
                               "' uses an encryption method this reader does not support");
    if ((stat.valid & ZIP_STAT_COMP_METHOD) && !zip_compression_method_supported(stat.comp_method, 0))
      throw std::runtime_error("entry '" + std::string(stat.name ? stat.name : "") +
                               "' uses a compression method this reader does not support");
    zip_file_t* file =
        zip_fopen_index_encrypted(archive_, index, 0, password.empty() ? nullptr : password.c_str());
    if (!file) throw std::runtime_error(std::string("cannot open entry: ") + zip_strerror(archive_));
    std::vector<uint8_t> bytes;
    if (stat.valid & ZIP_STAT_SIZE) bytes.reserve(static_cast<size_t>(stat.size));
    uint8_t chunk[64 * 1024];
    for (;;) {
      zip_int64_t n = zip_fread(file, chunk, sizeof chunk);
      if (n < 0) {
        std::string text = zip_file_strerror(file);
        zip_fclose(file);
        throw std::runtime_error("cannot read entry: " + text);
      }
      if (n == 0) break;
      if (bytes.size() + static_cast<size_t>(n) > DecryptLevelDataTool::kMaxEntryBytes) {
        zip_fclose(file);
        throw std::runtime_error("entry inflates beyond the content limit");
      }
      bytes.insert(bytes.end(), chunk, chunk + n);
    }
    // A short entry (fewer bytes than declared) is reported here by libzip's consistency check.
    if (int rc = zip_fclose(file); rc != 0) {
      zip_error_t error;
      zip_error_init_with_code(&error, rc);
      std::string text = zip_error_strerror(&error);
      zip_error_fini(&error);
      throw std::runtime_error("cannot read entry: " + text);
    }
    return bytes;
  }

 private:
  zip_t* archive_ = nullptr;
};

}  // namespace

std::string DecryptLevelDataTool::ArchivePassword() { return Settings::GetString("archivePassword"); }

std::optional<std::string> DecryptLevelDataTool::DecryptFile(std::span<const uint8_t> inputStream,
                                                             const std::string& curLanguageType,
                                                             const std::string& Key) {
  ZipArchive archive(inputStream);
  const zip_int64_t count = archive.EntryCount();
  for (zip_int64_t i = 0; i < count; ++i) {
    auto index = static_cast<zip_uint64_t>(i);
    if (archive.EntryName(index) != curLanguageType) continue;
    return detail::DecodeUtf8(archive.ReadAll(index, Key));
  }
  return std::nullopt;
}

bool DecryptLevelDataTool::UnzipFile(const std::string& _filePathName, std::string& backStr) {
  if (_filePathName.empty()) {
    Debug::LogError(std::string(kLogPrefix) + "no resource path given");
    return false;
  }
  // Quiet lookup first: content-less builds have no archives, and that is a warning, not a fault.
  if (!Resources::Exists(_filePathName)) {
    Debug::LogWarning(std::string(kLogPrefix) + "resource '" + _filePathName + "' not found");
    return false;
  }
  std::optional<std::vector<uint8_t>> bytes = Resources::LoadBytes(_filePathName);
  if (!bytes) {
    Debug::LogError(std::string(kLogPrefix) + "cannot load resource '" + _filePathName + "'");
    return false;
  }
  return UnzipFile(&*bytes, backStr);
}

bool DecryptLevelDataTool::UnzipFile(const std::vector<uint8_t>* _fileBytes, std::string& backStr) {
  if (!_fileBytes) {
    Debug::LogError(std::string(kLogPrefix) + "no archive bytes given");
    return false;
  }
  return UnzipFile(std::span<const uint8_t>(*_fileBytes), backStr);
}

bool DecryptLevelDataTool::UnzipFile(std::span<const uint8_t> _inputStream, std::string& backStr) {
  try {
    ZipArchive archive(_inputStream);
    if (archive.EntryCount() <= 0) {
      Debug::LogError(std::string(kLogPrefix) + "archive has no entries");
      return false;
    }
    if (archive.EntryName(0).empty()) {
      Debug::LogError(std::string(kLogPrefix) + "first entry has an empty name");
      return false;
    }
    std::vector<uint8_t> bytes = archive.ReadAll(0, ArchivePassword());
    if (bytes.empty()) return false;
    backStr = detail::DecodeUtf8(bytes);
    return true;
  } catch (const std::exception& e) {
    Debug::LogError(std::string(kLogPrefix) + e.what());
    return false;
  }
}

namespace detail {

std::string DecodeUtf8(std::span<const uint8_t> bytes) {
  static constexpr char kReplacement[] = "\xEF\xBF\xBD";
  std::string out;
  out.reserve(bytes.size());
  size_t i = 0;
  const size_t n = bytes.size();
  while (i < n) {
    const uint8_t lead = bytes[i];
    if (lead < 0x80) {
      out.push_back(static_cast<char>(lead));
      ++i;
      continue;
    }
    size_t length = 0;
    uint8_t low = 0x80, high = 0xBF;  // allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      if (lead == 0xE0) low = 0xA0;   // no overlong forms
      if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
    }
    if (length == 0) {
      out += kReplacement;
      ++i;
      continue;
    }
    // Take as many bytes as form a valid prefix; an incomplete sequence becomes one replacement.
    size_t taken = 1;
    while (taken < length && i + taken < n) {
      const uint8_t b = bytes[i + taken];
      const uint8_t lo = taken == 1 ? low : 0x80;
      const uint8_t hi = taken == 1 ? high : 0xBF;
      if (b < lo || b > hi) break;
      ++taken;
    }
    if (taken == length)
      out.append(reinterpret_cast<const char*>(&bytes[i]), length);
    else
      out += kReplacement;
    i += taken;
  }
  return out;
}

}  // namespace detail

}  // namespace tavlo
