// The seam through which the word check asks the bonus-word dictionary about a spelled word.
#pragma once

#include <string>
#include <vector>

namespace tavlo {

// What the swipe's word check needs of the word dictionary: whether a spelled word (upper case, as the
// board forms it) is a bonus word, whether the player has found it in this level before, and
// recording a new one (which stores it and raises the hub's bonus-word event).
class IBonusWordDictionary {
 public:
  virtual ~IBonusWordDictionary() = default;
  virtual bool Match(const std::string& word) = 0;
  virtual bool isNewMatchWord(const std::string& word) = 0;
  virtual void AddWord(const std::string& word) = 0;
};

// Stands in until the real dictionary installs itself: it knows no bonus words, so every spelled word
// that is not an answer word is a wrong word. It keeps a found list anyway, so a test that installs
// words through `knownWords` sees the whole bonus branch (new, then already found).
class NoBonusWords : public IBonusWordDictionary {
 public:
  std::vector<std::string> knownWords;  // empty: no word is a bonus word
  std::vector<std::string> playerDiscoveredBonusWord;

  bool Match(const std::string& word) override;
  bool isNewMatchWord(const std::string& word) override;
  // Records the word and raises the hub's BonusWordReveal, as the real dictionary does.
  void AddWord(const std::string& word) override;
};

// The dictionary the word check uses. The word dictionary sets itself here when its object is
// created and clears itself when it goes; without one the built-in stand-in answers.
class BonusWordCheck {
 public:
  static IBonusWordDictionary& Dictionary();
  static void Install(IBonusWordDictionary* dictionary);
  // Removes `dictionary` if it is the installed one (a dictionary going away).
  static void Uninstall(IBonusWordDictionary* dictionary);
  // A fresh stand-in with no words and nothing found (tests, a new engine).
  static void Reset();
};

}  // namespace tavlo
