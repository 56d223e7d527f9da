// Reads text entries out of the password-protected content archives (level files and the catalogue).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tavlo {

// Stateless. The archives use the zip format's classic password protection with one password for all
// of them, taken from the deployment settings ("archivePassword"), never from code.
//
// The classic check accepts about one wrong password in 256; such a password still fails, because an
// entry is always read to its end and its CRC (and, for compressed entries, the inflater) rejects the
// garbage. A failure is never returned as text.
class DecryptLevelDataTool {
 public:
  // The shared archive password.
  static std::string ArchivePassword();

  // Opens `inputStream` as a zip archive with password `Key` and returns the UTF-8 text of the first
  // entry whose name equals `curLanguageType` exactly (case-sensitive), or nullopt when no entry has
  // that name. A damaged archive or a wrong password throws std::runtime_error with libzip's text.
  static std::optional<std::string> DecryptFile(std::span<const uint8_t> inputStream,
                                                const std::string& curLanguageType, const std::string& Key);

  // The level reader: reads the first entry of the archive with the archive password into `backStr`.
  // True exactly when text was stored; `backStr` is left untouched otherwise. Every failure (missing
  // resource, damaged archive, wrong password, an empty first entry name) is logged with the prefix
  // "[ZipUtility.UnzipFile]: ".
  //
  // From a packaged resource path ("Data/Level/en_level"); false for an empty path.
  static bool UnzipFile(const std::string& _filePathName, std::string& backStr);
  // From bytes; false for null.
  static bool UnzipFile(const std::vector<uint8_t>* _fileBytes, std::string& backStr);
  // From an in-memory archive, read from its start.
  static bool UnzipFile(std::span<const uint8_t> _inputStream, std::string& backStr);

  // An entry that inflates beyond this is refused: level texts are a few hundred kilobytes, and the
  // limit keeps a damaged or hostile size field from exhausting memory.
  static constexpr uint64_t kMaxEntryBytes = uint64_t{64} << 20;

  static constexpr const char* kLogPrefix = "[ZipUtility.UnzipFile]: ";
};

namespace detail {
// Decodes bytes as UTF-8, replacing each invalid sequence with U+FFFD, so that nothing downstream sees
// malformed text.
std::string DecodeUtf8(std::span<const uint8_t> bytes);
}  // namespace detail

}  // namespace tavlo
