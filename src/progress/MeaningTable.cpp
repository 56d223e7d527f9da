// A scanner over the meaning document: it finds each entry's object and headword and skips the rest.
#include "progress/MeaningTable.h"

#include <algorithm>
#include <cctype>
#include <limits>

namespace tavlo {

namespace {

constexpr size_t kFail = std::string_view::npos;

// A walk over JSON text that checks its structure as far as the index needs: strings and their escapes,
// balanced objects and arrays with their separators, and the bare words and numbers between them.
class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}

  size_t SkipSpace(size_t at) const {
    while (at < text_.size() &&
           (text_[at] == ' ' || text_[at] == '\t' || text_[at] == '\n' || text_[at] == '\r'))
      ++at;
    return at;
  }
  bool At(size_t at, char c) const { return at < text_.size() && text_[at] == c; }

  // The string at `at` (its opening quote); its decoded text goes to `out` when given. The position
  // after the closing quote, or kFail.
  size_t String(size_t at, std::string* out) const {
    if (!At(at, '"')) return kFail;
    for (++at; at < text_.size(); ++at) {
      const char c = text_[at];
      if (c == '"') return at + 1;
      if (static_cast<unsigned char>(c) < 0x20) return kFail;
      if (c != '\\') {
        if (out) out->push_back(c);
        continue;
      }
      if (++at >= text_.size()) return kFail;
      switch (text_[at]) {
        case '"':
        case '\\':
        case '/':
          if (out) out->push_back(text_[at]);
          break;
        case 'b':
          if (out) out->push_back('\b');
          break;
        case 'f':
          if (out) out->push_back('\f');
          break;
        case 'n':
          if (out) out->push_back('\n');
          break;
        case 'r':
          if (out) out->push_back('\r');
          break;
        case 't':
          if (out) out->push_back('\t');
          break;
        case 'u': {
          uint32_t unit = 0;
          if (!Hex4(at + 1, unit)) return kFail;
          at += 4;
          if (unit >= 0xD800 && unit <= 0xDBFF) {
            uint32_t low = 0;
            if (!At(at + 1, '\\') || !At(at + 2, 'u') || !Hex4(at + 3, low) || low < 0xDC00 || low > 0xDFFF)
              return kFail;
            at += 6;
            unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
          } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            return kFail;
          }
          if (out) AppendUtf8(*out, unit);
          break;
        }
        default:
          return kFail;
      }
    }
    return kFail;
  }

  // Any value at `at`; the position after it, or kFail. Nesting is followed with a count, not recursion,
  // so a deeply nested value cannot run the stack out.
  size_t Value(size_t at) const {
    std::vector<char> open;  // the closing brackets still owed
    for (;;) {
      at = SkipSpace(at);
      if (at >= text_.size()) return kFail;
      const char c = text_[at];
      if (c == '{' || c == '[') {
        open.push_back(c == '{' ? '}' : ']');
        at = SkipSpace(at + 1);
        if (At(at, open.back())) {
          open.pop_back();
          ++at;
        } else {
          if (open.back() == '}') at = MemberKey(at);
          if (at == kFail) return kFail;
          continue;
        }
      } else if (c == '"') {
        at = String(at, nullptr);
      } else {
        const size_t start = at;
        while (at < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[at])) ||
                                     text_[at] == '-' || text_[at] == '+' || text_[at] == '.'))
          ++at;
        if (at == start) return kFail;
      }
      if (at == kFail) return kFail;
      // After a value: the next element or member, or the end of what holds it.
      for (;;) {
        if (open.empty()) return at;
        at = SkipSpace(at);
        if (At(at, ',')) {
          at = SkipSpace(at + 1);
          if (open.back() == '}') at = MemberKey(at);
          if (at == kFail) return kFail;
          break;
        }
        if (!At(at, open.back())) return kFail;
        open.pop_back();
        ++at;
      }
    }
  }

  // The members of the object at `at` (its opening brace): `member(key, valueAt)` reads or skips each
  // value and returns the position after it (or kFail). The position after the closing brace, or kFail.
  template <class Member>
  size_t Members(size_t at, Member member) const {
    at = SkipSpace(at + 1);
    if (At(at, '}')) return at + 1;
    for (;;) {
      std::string key;
      at = MemberKey(at, &key);
      if (at == kFail) return kFail;
      at = member(key, SkipSpace(at));
      if (at == kFail) return kFail;
      at = SkipSpace(at);
      if (At(at, ',')) {
        ++at;
        continue;
      }
      return At(at, '}') ? at + 1 : kFail;
    }
  }

  // A member's key and colon at `at`; the position of its value, or kFail.
  size_t MemberKey(size_t at, std::string* key = nullptr) const {
    at = String(SkipSpace(at), key);
    if (at == kFail) return kFail;
    at = SkipSpace(at);
    return At(at, ':') ? at + 1 : kFail;
  }

 private:
  bool Hex4(size_t at, uint32_t& value) const {
    if (at + 4 > text_.size()) return false;
    value = 0;
    for (size_t i = at; i < at + 4; ++i) {
      const char c = text_[i];
      const int digit = c >= '0' && c <= '9'   ? c - '0'
                        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                               : -1;
      if (digit < 0) return false;
      value = value * 16 + static_cast<uint32_t>(digit);
    }
    return true;
  }
  static void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }

  std::string_view text_;
};

struct Found {
  std::string word;
  size_t entryOffset;
  size_t entryLength;
};

// The entries of the array at `at`; the position after it, or kFail.
size_t ScanItems(const Scanner& scan, size_t at, std::vector<Found>& found, MeaningTable::Report& report) {
  at = scan.SkipSpace(at + 1);  // past '['
  if (scan.At(at, ']')) return at + 1;
  for (;;) {
    at = scan.SkipSpace(at);
    const size_t start = at;
    if (!scan.At(at, '{')) {
      ++report.notEntries;
      at = scan.Value(at);
    } else {
      std::string word;
      at = scan.Members(at, [&](const std::string& key, size_t value) {
        if (key == "Word" && scan.At(value, '"')) {
          word.clear();
          return scan.String(value, &word);
        }
        if (key == "Word" && !scan.At(value, 'n')) ++report.notEntries;  // null keeps the default
        return scan.Value(value);
      });
      if (at == kFail) return kFail;
      found.push_back({std::move(word), start, at - start});
    }
    if (at == kFail) return kFail;
    at = scan.SkipSpace(at);
    if (scan.At(at, ']')) return at + 1;
    if (!scan.At(at, ',')) return kFail;
    ++at;
  }
}

}  // namespace

bool MeaningTable::Load(std::string text, Report* reportOut) {
  text_.clear();
  words_.clear();
  entries_.clear();
  Report report;
  if (text.size() >= std::numeric_limits<uint32_t>::max()) return false;
  const Scanner scan(text);
  std::vector<Found> found;
  size_t at = scan.SkipSpace(0);
  if (!scan.At(at, '{')) return false;
  at = scan.Members(at, [&](const std::string& key, size_t value) {
    if (key == "meaningItems" && scan.At(value, '[')) {
      found.clear();  // of two such members the last one counts, as in a JSON object
      return ScanItems(scan, value, found, report);
    }
    if (key == "meaningItems" && !scan.At(value, 'n')) ++report.notEntries;
    return scan.Value(value);
  });
  if (at == kFail) return false;
  if (scan.SkipSpace(at) != text.size()) return false;

  // Sorted by headword and, within one headword, by place in the file, so the first entry is kept.
  std::vector<uint32_t> order(found.size());
  for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](uint32_t a, uint32_t b) { return found[a].word < found[b].word; });
  entries_.reserve(order.size());
  for (uint32_t i : order) {
    const Found& f = found[i];
    if (!entries_.empty() && Word(entries_.back()) == f.word) {
      ++report.duplicates;
      continue;
    }
    entries_.push_back({static_cast<uint32_t>(words_.size()), static_cast<uint32_t>(f.word.size()),
                        static_cast<uint32_t>(f.entryOffset), static_cast<uint32_t>(f.entryLength)});
    words_ += f.word;
  }
  text_ = std::move(text);
  if (reportOut) *reportOut = report;
  return true;
}

std::string_view MeaningTable::Find(std::string_view headword) const {
  const auto it =
      std::lower_bound(entries_.begin(), entries_.end(), headword,
                       [&](const Entry& entry, std::string_view word) { return Word(entry) < word; });
  if (it == entries_.end() || Word(*it) != headword) return {};
  return std::string_view(text_).substr(it->entryOffset, it->entryLength);
}

}  // namespace tavlo
