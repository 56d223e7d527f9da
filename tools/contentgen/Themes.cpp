// Themes: a title and the words that belong under it, from WordNet categories or hand-written lists.
#include "Themes.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

namespace tavlo::contentgen {

namespace {

// Reads hand-edited theme and trivia texts into specs, then turns the specs into scored, sorted
// word lists. The parsers and BuildThemes report problems in a shared error list and carry on, so
// one mistake does not stop the rest. Each source of a spec is either a WordNet category, walked
// down through its hyponyms, or a plain word list; candidates of both kinds must pass
// WordFilter::Accept and IsTitleForm. They meet in a map keyed by the upper-case word, where
// scores settle duplicates, and themes left with too few words are dropped.
std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return {};
  size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

// An empty field between separators is kept, but one after the last separator is not: "a||b" gives
// three fields, "a|" only one. An empty line gives none.
std::vector<std::string> SplitFields(const std::string& line, char sep) {
  std::vector<std::string> out;
  std::string cur;
  std::istringstream in(line);
  while (std::getline(in, cur, sep)) out.push_back(Trim(cur));
  return out;
}

std::string LowerAscii(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

// Text from '#' on is a remark, and a line that starts with '[' is skipped. Entries are lowered,
// so lookups must use lower case.
std::set<std::string> ParseWordSet(const std::string& text) {
  std::set<std::string> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    line = Trim(line.substr(0, line.find('#')));
    if (line.empty() || line.front() == '[') continue;
    out.insert(ToUtf8(ToLower(FromUtf8(line))));
  }
  return out;
}

// A '==' line opens a theme and the word lines below fill it. Accepted words are joined with
// commas into one source string, which BuildThemes splits again, while their clues go into a map
// under the same word.
std::vector<ThemeSpec> ParseTriviaSpecs(const std::string& text, std::vector<std::string>& errors) {
  std::vector<ThemeSpec> specs;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  auto where = [&] { return "trivia line " + std::to_string(number) + ": "; };
  while (std::getline(in, line)) {
    ++number;
    line = Trim(line);
    // Here '#' makes a remark only at the start of a line, so a clue may contain one.
    if (line.empty() || line.front() == '#') continue;
    if (line.rfind("==", 0) == 0) {
      auto fields = SplitFields(line.substr(2), '|');
      if (fields.size() != 2 || fields[0].empty() || fields[1].empty()) {
        errors.push_back(where() + "want '== family | Title'");
        specs.push_back({});  // its words are dropped with it, not added to the theme before
        continue;
      }
      ThemeSpec spec;
      spec.family = fields[0];
      spec.title = fields[1];
      spec.line = number;
      // The word lines append to sources[0], so it has to exist from the start.
      spec.sources.emplace_back();
      specs.push_back(std::move(spec));
      continue;
    }
    // Only the first colon separates: a clue may hold more, and a word never holds one, which
    // BuildThemes could otherwise take for a category.
    const size_t colon = line.find(':');
    if (specs.empty() || colon == std::string::npos) {
      errors.push_back(where() + "want 'word: clue' under a '== family | Title' line");
      continue;
    }
    ThemeSpec& spec = specs.back();
    // The header was already reported as faulty, so the lines under it are passed over without
    // more errors.
    if (spec.title.empty()) continue;
    // Lowered before it becomes a map key, so "Apple" and "apple" count as one word. A comma is
    // refused below because it would split the word when the source is read back.
    const std::string word = ToUtf8(ToLower(FromUtf8(Trim(line.substr(0, colon)))));
    const std::string clue = Trim(line.substr(colon + 1));
    // The card has room for one short line, and a note in brackets reads as a dictionary's, not ours.
    if (word.empty() || clue.empty() || FromUtf8(clue).size() > kMaxClueLetters ||
        clue.find_first_of("()[]") != std::string::npos || word.find(',') != std::string::npos) {
      errors.push_back(where() + "'" + word + "' needs one clue of at most " +
                       std::to_string(kMaxClueLetters) + " letters without brackets; left out");
      continue;
    }
    if (!spec.clues.emplace(word, clue).second) {
      errors.push_back(where() + "'" + word + "' is listed twice in '" + spec.title +
                       "'; the first clue stays");
      continue;
    }
    spec.sources[0] += (spec.sources[0].empty() ? "" : ",") + word;
  }
  // The title is tested first: the placeholder of a faulty header has no sources, so sources[0]
  // would be out of bounds. A theme whose words were all refused goes too.
  std::erase_if(specs, [](const ThemeSpec& s) { return s.title.empty() || s.sources[0].empty(); });
  return specs;
}

namespace {

// Past ASCII only the no-break space, the ideographic space and the katakana middle dot separate,
// so accented letters stay inside their word. The range test also keeps larger code points from
// the cast, which would cut them to one byte.
bool IsTitleSeparator(char32_t ch) {
  return ch < 0x80 ? !std::isalnum(static_cast<unsigned char>(ch))
                   : ch == 0xA0 || ch == 0x3000 || ch == 0x30FB;
}

// Equal words match at any length. Otherwise the answer must begin with the title word's stem, a
// share of its length rounded up and at least kMinStem, and the two lengths may differ by
// kMaxFormExtraLetters at most, in either direction.
bool IsFormOf(const std::u32string& answer, const std::u32string& titleWord) {
  using namespace titleform;
  if (answer == titleWord) return true;
  const int length = static_cast<int>(titleWord.size());
  if (length < kMinStemWord) return false;
  const size_t stem =
      static_cast<size_t>(std::max(kMinStem, static_cast<int>(std::ceil(kStemShare * length))));
  const int extra = std::abs(static_cast<int>(answer.size()) - length);
  return answer.size() >= stem && extra <= kMaxFormExtraLetters &&
         answer.compare(0, stem, titleWord, 0, stem) == 0;
}

}  // namespace

bool IsTitleForm(const std::string& title, const std::string& answer) {
  const std::u32string word = ToUpper(FromUtf8(answer));
  std::u32string current;
  // Both sides are in upper case, so case never hides a match. The added space ends the last word,
  // which would otherwise not be compared.
  for (char32_t ch : ToUpper(FromUtf8(title)) + U" ") {
    if (!IsTitleSeparator(ch)) {
      current += ch;
      continue;
    }
    if (static_cast<int>(current.size()) >= titleform::kMinTitleWord && IsFormOf(word, current)) return true;
    current.clear();
  }
  return false;
}

// Unlike in trivia texts, '#' starts a remark anywhere in the line. Sources split at white space,
// not at inner commas: "noun:fruit:1 apple,pear" gives two, the second still holding two words.
std::vector<ThemeSpec> ParseThemeSpecs(const std::string& text, std::vector<std::string>& errors) {
  std::vector<ThemeSpec> specs;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    line = Trim(line.substr(0, line.find('#')));
    if (line.empty()) continue;
    auto fields = SplitFields(line, '|');
    if (fields.size() < 3 || fields[0].empty() || fields[1].empty() || fields[2].empty()) {
      errors.push_back("themes line " + std::to_string(number) + ": want 'family | Title | sources'");
      continue;
    }
    ThemeSpec spec;
    spec.family = fields[0];
    spec.title = fields[1];
    spec.line = number;
    std::istringstream sources(fields[2]);
    std::string token;
    while (sources >> token) {
      if (token.back() == ',') token.pop_back();
      if (!token.empty()) spec.sources.push_back(token);
    }
    if (fields.size() > 3) {
      std::istringstream ex(fields[3]);
      // The leading '-' is optional. Words are lowered because BuildThemes compares them with
      // lower-case lemmas.
      while (ex >> token)
        spec.excluded.insert(ToUtf8(ToLower(FromUtf8(token[0] == '-' ? token.substr(1) : token))));
    }
    specs.push_back(std::move(spec));
  }
  return specs;
}

// The rules pointer must be set, while an empty common set or an unset spell function switches
// that test off. The output is written only on success. A WordNet lemma of several words fails the
// alphabet test unless the alphabet holds the underscore.
bool WordFilter::Accept(const std::string& lower, std::string& upper) const {
  std::u32string wide = FromUtf8(lower);
  const int letters = LetterCount(lower);
  if (letters < rules->minWordLength || letters > maxLength) return false;
  if (ToLower(wide) != wide) return false;  // a capital marks a name
  std::u32string up = ToUpper(wide);
  if (!rules->IsAlphabetWord(up)) return false;
  if (blocked.count(lower)) return false;
  if (!common.empty() && !common.count(lower)) return false;
  if (spell && !spell(lower)) return false;
  upper = ToUtf8(up);  // the board shows and compares answer words in upper case
  return true;
}

// Without WordNet, categories are reported and skipped, and listed words are taken without the
// check for a meaning. Themes keep the order of their specs.
std::vector<Theme> BuildThemes(const std::vector<ThemeSpec>& specs, const WordNet* wordnet,
                               const WordFilter& filter, size_t minWords, std::vector<std::string>& errors) {
  std::vector<Theme> themes;
  for (const ThemeSpec& spec : specs) {
    Theme theme;
    theme.family = spec.family;
    theme.title = spec.title;
    std::map<std::string, ThemeWord> byWord;
    // A word reached in several ways keeps its best-scored entry; on a tie the first stays.
    auto offer = [&](ThemeWord w) {
      if (spec.excluded.count(w.lemma)) return;
      auto it = byWord.find(w.word);
      if (it == byWord.end() || it->second.score < w.score) byWord[w.word] = std::move(w);
    };
    for (const std::string& source : spec.sources) {
      auto parts = SplitFields(source, ':');
      if (parts.size() == 3 && (parts[0] == "noun" || parts[0] == "verb")) {
        if (!wordnet) {
          errors.push_back("themes line " + std::to_string(spec.line) + ": WordNet source without WordNet");
          continue;
        }
        char pos = parts[0][0];
        int depth = 3;
        std::string senseText = parts[2];
        // "noun:fruit:1/2" means sense 1, walked two levels down; without the slash the depth is
        // 3.
        if (size_t slash = senseText.find('/'); slash != std::string::npos) {
          depth = std::atoi(senseText.c_str() + slash + 1);
          senseText.resize(slash);
        }
        // atoi gives 0 for text that is no number, and the range check then refuses it.
        int sense = std::atoi(senseText.c_str());
        const auto& senses = wordnet->Senses(pos, parts[1]);
        if (sense < 1 || sense > static_cast<int>(senses.size())) {
          errors.push_back("themes line " + std::to_string(spec.line) + ": no sense " + source);
          continue;
        }
        // Breadth-first over hyponyms; the category's own lemmas do not count as members.
        std::vector<std::pair<uint32_t, int>> queue = {{senses[sense - 1], 0}};
        // A synset can hang under several parents but is queued once. Breadth-first order makes
        // that its lowest level, and so its smallest score penalty.
        std::set<uint32_t> seen = {senses[sense - 1]};
        for (size_t q = 0; q < queue.size(); ++q) {
          // Copied rather than referenced, since push_back below may move the queue's storage.
          auto [offset, level] = queue[q];
          const Synset* s = wordnet->Get(pos, offset);
          if (!s) continue;
          if (level > 0) {
            for (const std::string& lemma : s->lemmas) {
              std::string lower = LowerAscii(lemma);
              if (lower != lemma) continue;  // names keep their capitals in WordNet
              std::string upper;
              if (!filter.Accept(lower, upper) || IsTitleForm(spec.title, upper)) continue;
              int rank = wordnet->SenseRank(lower, pos, offset);
              int tags = wordnet->TagCount(lower, pos, offset);
              // Only in the sense the category means, and only when that sense is a common one: the
              // word's first sense of a word that is used at all, or a sense seen in the corpus.
              const int total = wordnet->TotalTagCount(lower);
              size_t allSenses = 0;
              for (char p : WordNet::kPos) allSenses += wordnet->Senses(p, lower).size();
              // With rank 2, one tag fails and two pass. With rank 1 and no tags, one tag on
              // another sense is enough; if the lemma has none at all, it passes with two senses
              // and fails with three.
              if (!(tags >= 2 || (rank == 1 && (total >= 1 || allSenses <= 2)))) continue;
              ThemeWord w;
              w.word = upper;
              w.lemma = lower;
              w.pos = pos;
              w.synset = offset;
              w.gloss = s->gloss;
              // The logarithm keeps very frequent words from swamping the rest. An untagged first
              // sense scores 1.5 - 0.3 = 1.2 one level down; with two tags, all on that sense, it
              // gets about 4.5.
              w.score = std::log1p(wordnet->TotalTagCount(lower)) + 2.0 * std::log1p(tags) +
                        (rank == 1 ? 1.5 : 0) - 0.3 * level;
              offer(std::move(w));
            }
          }
          if (level < depth)
            for (uint32_t child : s->hyponyms)
              if (seen.insert(child).second) queue.push_back({child, level + 1});
        }
      } else {
        // A hand-written word list: "apple,pear,plum" or single words; "colour/color" are two forms
        // of one word.
        for (const auto& entry : SplitFields(source, ',')) {
          if (entry.empty()) continue;
          const std::vector<std::string> forms = SplitFields(entry, '/');
          const std::string clue = spec.clues.count(entry) ? spec.clues.at(entry) : "";
          for (const auto& raw : forms) {
            if (raw.empty()) continue;
            // Lowered before Accept, so its test for capitals does not turn away a listed word
            // written with one.
            std::string lower = ToUtf8(ToLower(FromUtf8(raw)));
            std::string upper;
            if (!filter.Accept(lower, upper)) {
              errors.push_back("themes line " + std::to_string(spec.line) + ": '" + raw +
                               "' is not a common word");
              continue;
            }
            // Where the game shows meanings from WordNet, a word it has none for would show nothing.
            if (wordnet && wordnet->MeaningLemma(lower).empty()) {
              errors.push_back("themes line " + std::to_string(spec.line) + ": '" + raw +
                               "' has no meaning to show; left out");
              continue;
            }
            if (IsTitleForm(spec.title, upper)) {
              errors.push_back("themes line " + std::to_string(spec.line) + ": '" + raw +
                               "' is a form of a word of '" + spec.title + "'; left out");
              continue;
            }
            ThemeWord w;
            w.word = upper;
            w.lemma = lower;
            w.clue = clue;
            if (forms.size() > 1) {
              // One key for the group however a list orders its forms.
              std::vector<std::string> sorted = forms;
              std::sort(sorted.begin(), sorted.end());
              // "colour/color" and "color/colour" both give "COLOR/COLOUR". Each form is still
              // offered as a word of its own, tied to the others by this key.
              for (const auto& form : sorted) w.variant += (w.variant.empty() ? "" : "/") + form;
              w.variant = ToUtf8(ToUpper(FromUtf8(w.variant)));
            }
            // The listed order becomes the ranking: the first word gets 10, and one that arrives
            // when four are held gets 9.96.
            w.score = 10.0 - 0.01 * static_cast<double>(byWord.size());
            // Named beside a category: the category's sense stays, the word only counts as common.
            if (auto it = byWord.find(upper); it != byWord.end()) {
              it->second.score = std::max(it->second.score, w.score);
              continue;
            }
            // A word the category does not hold has no sense we can be sure of, so no clue either;
            // a pure word list takes the word's first sense.
            const bool hasCategory =
                std::any_of(spec.sources.begin(), spec.sources.end(), [](const std::string& src) {
                  return src.rfind("noun:", 0) == 0 || src.rfind("verb:", 0) == 0;
                });
            // Only noun senses are asked, so a word known just as another part of speech, or
            // through its singular, gets no gloss here.
            if (wordnet && !hasCategory) {
              const auto& senses = wordnet->Senses('n', lower);
              if (!senses.empty()) {
                w.synset = senses[0];
                if (const Synset* s = wordnet->Get('n', senses[0])) w.gloss = s->gloss;
              }
            }
            offer(std::move(w));
          }
        }
      }
    }
    for (auto& [word, w] : byWord) theme.words.push_back(std::move(w));
    // Words are unique by now, so the tie-break on spelling fixes the order completely.
    std::stable_sort(theme.words.begin(), theme.words.end(), [](const ThemeWord& a, const ThemeWord& b) {
      if (a.score != b.score) return a.score > b.score;
      return a.word < b.word;
    });
    // Counted after filtering and merging; two forms of one word count as two.
    if (theme.words.size() < minWords) {
      errors.push_back("theme '" + spec.title + "' (line " + std::to_string(spec.line) + ") has only " +
                       std::to_string(theme.words.size()) + " words; left out");
      continue;
    }
    themes.push_back(std::move(theme));
  }
  return themes;
}

}  // namespace tavlo::contentgen
