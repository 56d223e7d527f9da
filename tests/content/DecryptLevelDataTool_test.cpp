// Tests of reading content archives: entry lookup, every failure giving no text with its log line, UTF-8.
#include "content/DecryptLevelDataTool.h"

#include <gtest/gtest.h>
#include <zip.h>

#include "content/ContentArchives.h"
#include "platform/core/Log.h"
#include "platform/resources/Settings.h"

namespace tavlo {
namespace {

using testing::ArchiveEntry;
using testing::ContentRoot;
using testing::MakeZip;

// A view, not a copy: the vector must live until the call that takes the span has returned.
std::span<const uint8_t> Bytes(const std::vector<uint8_t>& v) { return v; }

// A password other than `real` that passes the classic one-byte check of entry 0 (about one in 256 do).
std::string PasswordPassingTheCheck(const std::vector<uint8_t>& archiveBytes, const std::string& real) {
  // Tries ten-digit numbers followed by "zz". At about one hit in 256, a hundred thousand tries
  // are very unlikely to run out; if they do, the empty result tells the caller.
  for (int i = 0; i < 100000; ++i) {
    std::string candidate = std::to_string(1000000000 + i) + "zz";
    if (candidate == real) continue;
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(archiveBytes.data(), archiveBytes.size(), 0, &error);
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    zip_error_fini(&error);
    // After a failed open the source still belongs to the caller; once opened, the archive owns it
    // and zip_discard frees both.
    if (!archive) {
      zip_source_free(source);
      return "";
    }
    // Opening the entry tests the password against the encryption header alone. The data is not
    // read to its end, so a wrong password can get this far.
    zip_file_t* file = zip_fopen_index_encrypted(archive, 0, 0, candidate.c_str());
    bool passes = file != nullptr;
    if (file) zip_fclose(file);
    zip_discard(archive);
    if (passes) return candidate;
  }
  return "";
}

TEST(DecryptLevelDataTool, UnzipFileReadsTheFirstEntryWhateverItsName) {
  ContentRoot content;
  auto bytes = MakeZip({{"anything.txt", "CAT;ACT#One"}, {"second", "DOG#Two"}}, {content.password()});
  std::string text;
  EXPECT_TRUE(DecryptLevelDataTool::UnzipFile(Bytes(bytes), text));
  EXPECT_EQ(text, "CAT;ACT#One");

  // The same through a packaged resource path, and compressed.
  content.WriteResource("Data/Level/en_level", MakeZip({{"x", "DOG;GOD#Two"}}, {content.password(), true}));
  text.clear();
  EXPECT_TRUE(DecryptLevelDataTool::UnzipFile(std::string("Data/Level/en_level"), text));
  EXPECT_EQ(text, "DOG;GOD#Two");
}

TEST(DecryptLevelDataTool, EveryFailureGivesNoTextAndTheZipUtilityLogLine) {
  ContentRoot content;
  const std::string pw = content.password();
  auto good = MakeZip({{"en_level", "CAT;ACT#One"}}, {pw});
  auto truncated = std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
  auto garbled = good;
  // The first and last 30 bytes stay as they were, so the archive still starts and ends like a zip
  // and fails on what lies between. The unsigned bound needs more than 30 bytes.
  for (size_t i = 30; i < garbled.size() - 30; ++i) garbled[i] ^= 0x5A;
  auto wrongDeflated = MakeZip({{"en_level", std::string(4000, 'A')}}, {"0000000000aa", true});
  auto stored = MakeZip({{"en_level", "CAT;ACT#One"}}, {"0000000000aa"});
  // Searched for at run time in these very bytes, because whether a password passes depends on the
  // archive's encryption header. The entry is stored, so no decompression error can reveal the
  // wrong password before the CRC does.
  auto slipping = PasswordPassingTheCheck(stored, "0000000000aa");
  ASSERT_FALSE(slipping.empty());
  auto emptyEntry = MakeZip({{"en_level", ""}}, {pw});

  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    std::string password;
    bool logged = true;  // an entry without bytes is no failure of the archive, just no text
  };
  const Case cases[] = {
      {"not a zip at all", {'h', 'e', 'l', 'l', 'o'}, pw},
      {"truncated archive", truncated, pw},
      {"garbled archive", garbled, pw},
      {"no entry in the archive", testing::EmptyZip(), pw},
      {"wrong password (compressed)", wrongDeflated, pw},
      // Passes the classic check; only reading to the end and checking the CRC catches it.
      {"wrong password that passes the check", stored, slipping},
      {"no password configured", good, ""},
      {"entry without bytes", emptyEntry, pw, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Settings::Set("archivePassword", c.password);
    LogCapture log;
    // A preset value shows that a failed call leaves the output alone instead of clearing it.
    std::string text = "untouched";
    EXPECT_FALSE(DecryptLevelDataTool::UnzipFile(Bytes(c.bytes), text));
    EXPECT_EQ(text, "untouched");
    EXPECT_EQ(log.Contains("[ZipUtility.UnzipFile]: ", LogLevel::Error), c.logged);
  }
}

TEST(DecryptLevelDataTool, MissingOrUnnamedInputIsRefusedWithALogLine) {
  ContentRoot content;
  std::string text;
  {
    LogCapture log;
    EXPECT_FALSE(DecryptLevelDataTool::UnzipFile(std::string("Data/Level/xx_level"), text));
    EXPECT_TRUE(log.Contains("[ZipUtility.UnzipFile]: resource 'Data/Level/xx_level' not found"));
  }
  {
    LogCapture log;
    EXPECT_FALSE(DecryptLevelDataTool::UnzipFile(std::string(), text));
    // The cast picks the overload taking a vector pointer. An empty path and a null pointer must
    // log one error apiece.
    EXPECT_FALSE(DecryptLevelDataTool::UnzipFile(static_cast<const std::vector<uint8_t>*>(nullptr), text));
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
  }
  EXPECT_TRUE(text.empty());
}

TEST(DecryptLevelDataTool, FirstEntryWithAnEmptyNameGivesNoText) {
  ContentRoot content;
  std::vector<uint8_t> bytes;
  // MakeZip throws when libzip refuses the entry; the test then skips, since there is no archive
  // to read.
  try {
    bytes = MakeZip({{"", "CAT#One"}}, {content.password()});
  } catch (const std::exception& e) {
    GTEST_SKIP() << "this libzip cannot write an unnamed entry: " << e.what();
  }
  LogCapture log;
  std::string text;
  EXPECT_FALSE(DecryptLevelDataTool::UnzipFile(Bytes(bytes), text));
  EXPECT_TRUE(text.empty());
  EXPECT_TRUE(log.Contains("[ZipUtility.UnzipFile]: first entry has an empty name"));
}

// DecryptFile takes its password as an argument, so no ContentRoot is needed. "Chapters_en.json"
// comes before the wanted entry: a lookup that ignored case would return "[2]".
TEST(DecryptLevelDataTool, DecryptFileFindsTheEntryByExactName) {
  const std::string pw = ContentRoot::kPassword;
  auto bytes = MakeZip(
      {{"chapters_de.json", "[1]"}, {"Chapters_en.json", "[2]"}, {"chapters_en.json", "[3]"}}, {pw, true});
  EXPECT_EQ(DecryptLevelDataTool::DecryptFile(bytes, "chapters_en.json", pw), "[3]");
  EXPECT_EQ(DecryptLevelDataTool::DecryptFile(bytes, "chapters_de.json", pw), "[1]");
  // A missing entry gives nullopt, whereas a wrong password or bytes that are no archive throw, so
  // a caller can tell the two apart.
  EXPECT_EQ(DecryptLevelDataTool::DecryptFile(bytes, "chapters_fr.json", pw), std::nullopt);
  EXPECT_THROW(DecryptLevelDataTool::DecryptFile(bytes, "chapters_en.json", "1111111111xx"),
               std::runtime_error);
  std::vector<uint8_t> junk = {1, 2, 3};
  EXPECT_THROW(DecryptLevelDataTool::DecryptFile(junk, "chapters_en.json", pw), std::runtime_error);
}

TEST(DecryptLevelDataTool, DecodesUtf8AndReplacesInvalidSequences) {
  struct Case {
    std::string in;
    std::string out;
  };
  // One replacement character stands for each longest run that could still begin a valid sequence.
  // E2 82 is such a start and gives one; in ED A0 80 the second byte may not follow ED, so the
  // three bytes fail one by one. Some literals are split because a hex escape would swallow a
  // following "b" or "A" as another digit.
  const Case cases[] = {
      {"K\xC3\xB6nig \xE0\xB8\x81 \xF0\x9F\x98\x80", "K\xC3\xB6nig \xE0\xB8\x81 \xF0\x9F\x98\x80"},
      {"a\xFF"
       "b",
       "a\xEF\xBF\xBD"
       "b"},
      {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                  // overlong '/'
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // surrogate
      {"x\xE2\x82", "x\xEF\xBF\xBD"},                            // truncated at the end
      {"\xE2\x82"
       "A",
       "\xEF\xBF\xBD"
       "A"},  // truncated before ASCII, which survives
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> bytes(c.in.begin(), c.in.end());
    EXPECT_EQ(detail::DecodeUtf8(bytes), c.out) << c.in;
  }
}

}  // namespace
}  // namespace tavlo
