// The bonus-word seam and its stand-in that knows no words.
#include "content/BonusWordCheck.h"

#include <algorithm>

#include "uikit/GameEventController.h"

namespace tavlo {

namespace {
// Routes dictionary requests to the installed object, or else to one NoBonusWords created on first
// use. The installed pointer is not owned, so a dictionary must be uninstalled before it is
// destroyed.
NoBonusWords& StandIn() {
  static NoBonusWords standIn;
  return standIn;
}
IBonusWordDictionary* installed = nullptr;
}  // namespace

bool NoBonusWords::Match(const std::string& word) {
  return std::find(knownWords.begin(), knownWords.end(), word) != knownWords.end();
}

bool NoBonusWords::isNewMatchWord(const std::string& word) {
  return std::find(playerDiscoveredBonusWord.begin(), playerDiscoveredBonusWord.end(), word) ==
         playerDiscoveredBonusWord.end();
}

void NoBonusWords::AddWord(const std::string& word) {
  // Stored before the event is raised, so a listener asking isNewMatchWord already gets false.
  playerDiscoveredBonusWord.push_back(word);
  if (GameEventController::Instance) GameEventController::Instance->BonusWordReveal();
}

IBonusWordDictionary& BonusWordCheck::Dictionary() { return installed ? *installed : StandIn(); }

void BonusWordCheck::Install(IBonusWordDictionary* dictionary) { installed = dictionary; }

void BonusWordCheck::Uninstall(IBonusWordDictionary* dictionary) {
  // An old dictionary leaving after its successor was installed must not remove the successor.
  if (installed == dictionary) installed = nullptr;
}

void BonusWordCheck::Reset() {
  installed = nullptr;
  StandIn() = NoBonusWords{};
}

}  // namespace tavlo
