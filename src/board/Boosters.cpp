// The three boosters on the board: the hint, the whole-word reveal and the shuffle, on both boards.
#include <algorithm>
#include <optional>

#include "audio/SoundManager.h"
#include "board/BoosterKeys.h"
#include "board/HintParticle.h"
#include "board/LetterVertex.h"
#include "board/LevelWord.h"
#include "board/MatchedWordHandler.h"
#include "board/PickupedLetterHandler.h"
#include "board/RewardLetterManager.h"
#include "board/TavloLetter.h"
#include "board/TavloLetterLayout.h"
#include "board/TestNewModeLayout.h"
#include "board/WordLetter.h"
#include "board/WordTray.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Graphic.h"
#include "progress/GameData.h"
#include "progress/PlayerCoinManager.h"
#include "uikit/GameEventController.h"

namespace tavlo {

namespace {

constexpr float kHintBurstAlpha = 0.5019608f;
constexpr float kWholeWordBurstAlpha = 0.78431374f;
constexpr Color kPanelRevealOrange{1, 0.48235294f, 0, kWholeWordBurstAlpha};
constexpr float kHintSucceedDelay = 0.8f;
constexpr float kShuffleLockSeconds = 1;

float Balance() { return GameData::Instance ? GameData::Instance->CoinBalance() : 0; }
float HintPrice() {
  return GameData::priceForHint() * (GameData::Instance ? GameData::Instance->HintCostMultiply() : 1);
}
bool CanHint() { return GameData::FreeHintCount() > 0 || Balance() >= HintPrice(); }
bool CanFan() { return GameData::FreeWholeWordCount() > 0 || Balance() >= GameData::priceForFan(); }
bool CanShuffle() { return GameData::FreeShuffleCount() > 0 || Balance() >= GameData::priceForShuffle(); }

// What tells the three boosters apart in their common flow.
struct Booster {
  const char* name;
  bool (*affordable)();
  void (GameEventController::*failed)();
  const char* sound;
  void (PlayerCoinManager::*charge)();
};
constexpr Booster kHint{"hint", CanHint, &GameEventController::FailToHint, "hint",
                        &PlayerCoinManager::PlayerUseAHint};
constexpr Booster kFan{"whole word", CanFan, &GameEventController::FailToFan, "hint",
                       &PlayerCoinManager::PlayerUseAFan};
constexpr Booster kShuffle{"shuffle", CanShuffle, &GameEventController::FailToShuffle, "shuffle",
                           &PlayerCoinManager::PlayerUseAShuffle};

// Every booster: when the player cannot pay, the hub hears of it and nothing else happens; else
// `act` starts it (false: there was nothing to do, nothing is charged), its sound plays, it is
// charged and `save` stores what it changed. The charge and everything stored meanwhile reach the
// store as one transaction, so a game killed at any moment has paid for exactly what it kept.
template <typename Act, typename Save>
bool UseBooster(const Booster& booster, Act&& act, Save&& save) {
  if (!booster.affordable()) {
    if (GameEventController* hub = GameEventController::Instance) (hub->*booster.failed)();
    return false;
  }
  PlayerPrefs::Batch together;
  if (!act()) return false;
  SoundManager::PlayAudioEffect(booster.sound);
  if (PlayerCoinManager* coins = PlayerCoinManager::Instance) {
    (coins->*booster.charge)();
  } else {
    // Without the coin manager a booster would be free; that is a set-up fault, so it is logged.
    Debug::LogError(std::string("[TavloLetterLayout] no coin manager: the ") + booster.name +
                    " was not charged");
  }
  save();
  return true;
}

// The letter a hint reveals in a word: its first block that is not hinted yet; none when the word
// is found or every letter is hinted.
std::optional<size_t> NextUnhintedLetter(const std::vector<TavloLetter*>& blocks) {
  for (size_t k = 0; k < blocks.size(); ++k) {
    if (blocks[k]->isRightWord) return std::nullopt;
    if (!blocks[k]->isHintWord) return k;
  }
  return std::nullopt;
}

Color WithAlpha(Color c, float a) {
  c.a = a;
  return c;
}

std::vector<TavloLetter*> DescendingReadingOrder(std::vector<TavloLetter*> blocks) {
  std::sort(blocks.begin(), blocks.end(), [](const TavloLetter* a, const TavloLetter* b) {
    return b->myLetterVertex->CompareLetterVertexPos(*a->myLetterVertex);
  });
  return blocks;
}

}  // namespace

// A flight starts from a booster button; without one (a board on its own) from the board's centre.
static Vector3 FlightStart(const TavloLetterLayout& board, RectTransform* button) {
  return button ? button->position() : board.gameObject->rectTransform()->position();
}

static HintParticle* NewHintParticle(TavloLetterLayout& board) {
  return HintParticle::Create(board.gameObject);
}

int TavloLetterLayout::HasAnyHintLetter() const {
  for (int w = 0; w < static_cast<int>(levelWords.size()); ++w) {
    const auto* blocks = wordLayoutDic.Find(w);
    if (!blocks) continue;
    for (const TavloLetter* block : *blocks)
      if (block->isHintWord) return w;
  }
  return -1;
}

std::vector<TavloLetter*> TavloLetterLayout::GetTavloLetters(int index) const {
  const auto* blocks = wordLayoutDic.Find(index);
  return blocks ? *blocks : std::vector<TavloLetter*>{};
}

void TavloLetterLayout::RandomRevealOneLetter() {
  if (isSceneInAnimPlay || hintButtonLocked || LayoutPending()) return;
  int w = -1;
  TavloLetter* block = nullptr;
  bool complete = false;
  auto reveal = [&] {
    int chosen = HasAnyHintLetter();
    if (chosen < 0 && HasStoredWholeWord()) {
      const int stored = PlayerPrefs::GetInt(GameData::TavloWholeWordKey());
      const auto* blocks = wordLayoutDic.Find(stored);
      // A shown word that has been found since gives way to the scan, so the hint never goes dead.
      if (stored >= 0 && blocks && !blocks->empty() && !blocks->front()->isRightWord) chosen = stored;
    }
    std::optional<size_t> k;
    if (chosen >= 0) {
      if (const auto* blocks = wordLayoutDic.Find(chosen)) k = NextUnhintedLetter(*blocks);
      w = chosen;
    } else {
      for (int i = 0; i < static_cast<int>(levelWords.size()) && !k; ++i) {
        if (const auto* blocks = wordLayoutDic.Find(i)) k = NextUnhintedLetter(*blocks);
        w = i;
      }
    }
    if (!k) return false;
    const std::vector<TavloLetter*>& blocks = *wordLayoutDic.Find(w);
    block = blocks[*k];
    complete = std::all_of(blocks.begin(), blocks.end(),
                           [&](const TavloLetter* b) { return b == block || b->isHintWord; });
    RevealOneLetterAction(w, static_cast<int>(*k), block, complete);
    return true;
  };
  // The letter is stored at the tap with its charge (and a coin on it with them), so a game killed
  // while the dot flies comes back with the letter it paid for; the flight only shows it.
  auto save = [&] {
    SaveLayout();
    RewardLetterManager::PayAhead(block);
  };
  if (UseBooster(kHint, reveal, save) && complete) StartCoroutine(HintSucceed(w));
}

// The caller charges the hint, stores the letter and completes the word.
void TavloLetterLayout::RevealOneLetterAction(int /*wordIndex*/, int /*letterIndex*/, TavloLetter* block,
                                              bool /*wordComplete*/) {
  if (GameEventController::Instance) GameEventController::Instance->PlayerUseHint();
  block->isHintWord = true;
  RectTransform* target = block->letterBG ? block->letterBG->rectTransform() : block->rectTransform();
  WeakRef<TavloLetter> landed = block;
  NewHintParticle(*this)->Hint(FlightStart(*this, hintRect), target->position(),
                               WithAlpha(GetCurrentColor(), kHintBurstAlpha), [landed] {
                                 TavloLetter* b = landed.get();
                                 // The word may have been completed while the dot flew.
                                 if (b && !b->isRightWord) b->SetHintState(true);
                               });
}

void TestNewModeLayout::RevealOneLetterAction(int wordIndex, int letterIndex, TavloLetter* block,
                                              bool wordComplete) {
  if (wordIndex >= 0 && wordIndex < static_cast<int>(levelWordObjList.size())) {
    LevelWord* slot = levelWordObjList[static_cast<size_t>(wordIndex)];
    if (letterIndex >= 0 && letterIndex < static_cast<int>(slot->wordLetterList.size())) {
      WeakRef<WordLetter> square = slot->wordLetterList[static_cast<size_t>(letterIndex)];
      NewHintParticle(*this)->Hint(FlightStart(*this, hintRect), square.get()->rectTransform()->position(),
                                   WithAlpha(GetCurrentColor(), kHintBurstAlpha), [square] {
                                     if (WordLetter* s = square.get()) s->SetRevealState();
                                   });
    }
  }
  TavloLetterLayout::RevealOneLetterAction(wordIndex, letterIndex, block, wordComplete);
}

Routine TavloLetterLayout::HintSucceed(int w) {
  hintButtonLocked = true;
  co_await WaitForSeconds(kHintSucceedDelay);
  hintButtonLocked = false;
  MatchedWordHandler* matched = MatchedWordHandler::Instance;
  const auto* found = wordLayoutDic.Find(w);
  if (w < 0 || w >= static_cast<int>(levelWords.size()) || !found || found->empty() || !matched) co_return;
  const std::string word = levelWords[static_cast<size_t>(w)];
  const bool answer =
      std::find(matched->levelWord.begin(), matched->levelWord.end(), word) != matched->levelWord.end();
  const bool already = std::find(matched->matchedLevelWord.begin(), matched->matchedLevelWord.end(), word) !=
                       matched->matchedLevelWord.end();
  if (!answer || already) co_return;
  const std::vector<TavloLetter*> blocks = *found;

  SoundManager::PlayAudioEffect("word_right");
  AddColorIndex();
  lineRectStack.push_back(blocks[blocks.size() / 2]);
  if (createMarker) createMarker(word);
  if (isWholeWordShow && revealIndex == w) {
    isWholeWordShow = false;
    PlayerPrefs::DeleteKey(GameData::TavloWholeWordKey());
    PickupedLetterHandler* picked = PickupedLetterHandler::Instance;
    if (picked && picked->onPickupWordChange.HasListeners()) picked->onPickupWordChange("");
  } else if (isWholeWordShow && PickupLetterTextController::Instance) {
    // Another word: the tray keeps showing the revealed one, in the colour the counter moved on to.
    PickupLetterTextController::Instance->ColourTray();
  }
  for (TavloLetter* block : DescendingReadingOrder(blocks)) {
    block->isRightWord = true;
    block->Cancel();
  }
  // The current colour moved on: hinted letters of the other words follow it, as after a swipe.
  for (const auto& [other, otherBlocks] : wordLayoutDic)
    if (other != w)
      for (TavloLetter* block : otherBlocks) block->UpdateHintColor(word);
  LevelWordMatchAction(word, colorIndex, true);
  if (HasStoredWholeWord() && PlayerPrefs::GetInt(GameData::TavloWholeWordKey()) == w) {
    isWholeWordShow = false;
    PlayerPrefs::DeleteKey(GameData::TavloWholeWordKey());
  }
  SaveLayout();
  SaveWordColor(w);
  matched->AddWord(word);
  PlayWordAnimation();
}

Routine TavloLetterLayout::FinishHintedWords() {
  // The letters and their charge were stored at the taps; only the 0.8 s wait was lost with the game.
  WaitWhile entering([this] { return IsEntering(); });
  co_await entering;
  for (int w = 0; w < static_cast<int>(levelWords.size()); ++w) {
    const auto* blocks = wordLayoutDic.Find(w);
    if (!blocks || blocks->empty()) continue;
    const bool allHinted = std::all_of(blocks->begin(), blocks->end(),
                                       [](const TavloLetter* b) { return b->isHintWord && !b->isRightWord; });
    if (allHinted) StartCoroutine(HintSucceed(w));
  }
}

int TavloLetterLayout::NextMissingWordIndex() const {
  const int count = static_cast<int>(levelWords.size());
  const int from = revealIndex + 1 < count ? revealIndex : -1;
  for (int w = from + 1; w < count; ++w) {
    const auto* blocks = wordLayoutDic.Find(w);
    if (!blocks || blocks->empty()) continue;
    // Judged by the second block; a one-letter word by its only block.
    if (!(*blocks)[std::min<size_t>(1, blocks->size() - 1)]->isRightWord) return w;
  }
  return -1;
}

void TavloLetterLayout::RandomRevealOneWord() {
  if (isSceneInAnimPlay || LayoutPending()) return;
  if (isWholeWordShow) {
    int missing = 0;
    for (int w = 0; w < static_cast<int>(levelWords.size()); ++w) {
      const auto* blocks = wordLayoutDic.Find(w);
      if (blocks && !blocks->empty() && !(*blocks)[std::min<size_t>(1, blocks->size() - 1)]->isRightWord)
        ++missing;
    }
    if (missing <= 1) return;
  }
  auto reveal = [this] {
    const int next = NextMissingWordIndex();
    if (next < 0) {
      Debug::LogError("未找到单词");
      return false;
    }
    revealIndex = next;
    isWholeWordShow = true;
    const std::string word = GetRevealWord();
    const Vector3 end = pickUpBGRect ? pickUpBGRect->position() : FlightStart(*this, nullptr);
    NewHintParticle(*this)->WholeWordHint(FlightStart(*this, wholeWordRect), end,
                                          WithAlpha(GetCurrentColor(), kWholeWordBurstAlpha), [word] {
                                            PickupedLetterHandler* picked = PickupedLetterHandler::Instance;
                                            if (picked && picked->onPickupWordChange.HasListeners())
                                              picked->onPickupWordChange(word);
                                          });
    return true;
  };
  UseBooster(kFan, reveal, [this] { SaveRevalWord(); });
}

void TestNewModeLayout::RandomRevealOneWord() {
  if (isSceneInAnimPlay || LayoutPending() || IsAllWordRevealed()) return;
  int next = -1;
  auto reveal = [&] {
    next = NextMissingWordIndex();
    if (next < 0 || next >= static_cast<int>(levelWordObjList.size())) {
      Debug::LogError("未找到单词");
      return false;
    }
    revealIndex = next;
    PreRevealLevelWord(next);
    LevelWord* slot = levelWordObjList[static_cast<size_t>(next)];
    RectTransform* target = slot->hintRoot ? slot->hintRoot : slot->rectTransform();
    WeakRef<TestNewModeLayout> self = this;
    NewHintParticle(*this)->NewModeWholeWordHint(FlightStart(*this, wholeWordRect), target->position(),
                                                 kPanelRevealOrange, [self, next] {
                                                   if (TestNewModeLayout* board = self.get())
                                                     board->RevealLevelWord(next);
                                                 });
    return true;
  };
  UseBooster(kFan, reveal, [&] {
    SaveRevalWord();
    SaveRevealLevelWord(next);
  });
}

void TavloLetterLayout::OnShuffleBtnClick() {
  if (isSceneInAnimPlay || LayoutPending()) return;
  auto shuffle = [this] {
    if (isShuffleAnimPlaying) return false;
    isShuffleAnimPlaying = true;
    Shuffle();
    return true;
  };
  // Shuffle() stores the new layout itself.
  if (UseBooster(kShuffle, shuffle, [] {}))
    Invoke("UpdateShufflePlayFlag", kShuffleLockSeconds, [this] { UpdateShufflePlayFlag(); });
}

void BoosterKeys::Update() {
  if (!board) return;
  if (Input::GetKeyDown(KeyCode::H)) board->RandomRevealOneLetter();
  if (Input::GetKeyDown(KeyCode::W)) board->RandomRevealOneWord();
  if (Input::GetKeyDown(KeyCode::S)) board->OnShuffleBtnClick();
}

}  // namespace tavlo
