// The autoplayer: reads the screen as a player's eyes would, plays with the pointer, and keeps its own books.
#include "Autoplay.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <set>

#include "GameComposition.h"
#include "GameGlobals.h"
#include "board/LevelWord.h"
#include "board/RewardLetterManager.h"
#include "board/TavloLetter.h"
#include "board/TavloLetterLayout.h"
#include "board/WordLetters.h"
#include "content/DecryptLevelDataTool.h"
#include "content/LevelData.h"
#include "content/WordLevel.h"
#include "platform/core/Log.h"
#include "platform/core/RectTransform.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/core/TextCase.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "progress/ConfigClass.h"
#include "progress/GameConfig.h"
#include "progress/GameData.h"
#include "progress/WordDictionary.h"
#include "screens/ApplicationSceneManager.h"
#include "screens/BonusWordBtn.h"
#include "screens/CompleteGameView.h"
#include "screens/GameScenes.h"
#include "screens/HomeView.h"
#include "screens/UISceneStateMachine.h"
#include "screens/UIViewController.h"

namespace tavlo {
namespace {

constexpr const char* kLog = "[Autoplay] ";
// Words longer than this are not tried as bonus words: the search stays small.
constexpr size_t kLongestBonusWord = 6;
// The books are compared once the coins of the level-complete screen have landed.
constexpr double kPayoutSeconds = 1.0;
// The toolbar's back arrow (the slot table of the toolbar layout).
constexpr int kBackSlot = 2;

// One letter block as the screen shows it.
struct SeenBlock {
  TavloLetter* block = nullptr;
  Vector2 centre;
  std::string letter;
  bool found = false;
  bool coin = false;
};

// What the autoplayer believes the store must hold.
struct Ledger {
  float coins = 0;
  int unlock = 1;
  int playing = 1;
  int freeHints = 0, freeWholeWords = 0, freeShuffles = 0;
};

// The packaged bonus dictionary of a language, sorted, for word and prefix look-ups.
class BonusWords {
 public:
  explicit BonusWords(const std::string& language) : english_(language == "en") {
    std::string text;
    if (!DecryptLevelDataTool::UnzipFile(WordDictionary::BonusResourcePath(language), text)) return;
    size_t start = 0;
    while (start < text.size()) {
      size_t end = text.find_first_of("\r\n", start);
      if (end == std::string::npos) end = text.size();
      if (end > start) {
        std::string word = text.substr(start, end - start);
        if (Utf8ToCodePoints(word).size() <= kLongestBonusWord) words_.push_back(std::move(word));
      }
      start = end + 1;
    }
    std::sort(words_.begin(), words_.end());
  }
  // The board spells upper case; the dictionary keeps English in upper case and the rest in lower.
  std::string Key(const std::string& spelled) const {
    const std::string upper = ToUpperChars(spelled);
    return english_ ? upper : ToLowerChars(upper);
  }
  bool Contains(const std::string& key) const {
    return std::binary_search(words_.begin(), words_.end(), key);
  }
  bool HasPrefix(const std::string& key) const {
    auto at = std::lower_bound(words_.begin(), words_.end(), key);
    return at != words_.end() && at->compare(0, key.size(), key) == 0;
  }
  bool empty() const { return words_.empty(); }

 private:
  bool english_;
  std::vector<std::string> words_;
};

// Frame times in buckets of 10 microseconds: the percentiles of a long run without keeping every frame.
class FrameHistogram {
 public:
  FrameHistogram() : buckets_(kBuckets, 0) {}
  void Add(double seconds) {
    const double units = std::max(0.0, seconds / kBucketSeconds);
    ++buckets_[std::min(static_cast<size_t>(units), kBuckets - 1)];
    ++count_;
    longest_ = std::max(longest_, seconds);
  }
  // 1000 evenly spaced quantiles that stand for the whole run (the last one the longest frame).
  std::vector<double> Summary() const {
    std::vector<double> out;
    if (count_ == 0) return out;
    int64_t seen = 0;
    size_t bucket = 0;
    for (int q = 0; q < 1000; ++q) {
      const int64_t rank = static_cast<int64_t>(static_cast<double>(count_ - 1) * q / 999.0);
      while (seen + buckets_[bucket] <= rank) seen += buckets_[bucket++];
      out.push_back(static_cast<double>(bucket) * kBucketSeconds);
    }
    out.back() = longest_;
    return out;
  }

 private:
  static constexpr double kBucketSeconds = 10e-6;
  static constexpr size_t kBuckets = 100'000;  // up to one second; longer frames share the last
  std::vector<int64_t> buckets_;
  int64_t count_ = 0;
  double longest_ = 0;
};

// Warnings every new player's game logs today because a part it asks for is not there yet: the loading
// page has no waterfall decorations, and without the tutorial the first level has no fixed layout. Each
// goes from this list when its part arrives.
bool KnownForNow(const std::string& message) {
  static const char* const known[] = {
      "[TavloLetterLayout] first-level layout not used: no layout table",
  };
  for (const char* fragment : known)
    if (message.find(fragment) != std::string::npos) return true;
  return false;
}

bool Near(float a, float b, float tolerance) { return std::fabs(a - b) <= tolerance; }

class Session {
 public:
  Session(const AutoplayHost& host, const AutoplaySettings& settings)
      : host_(host), settings_(settings), random_(settings.seed) {}

  AutoplayResult Run() {
    result_.residentMemory.emplace_back(0, ResidentMemoryBytes());
    PlayAll();
    if (result_.residentMemory.back().first != result_.levelsFinished)
      result_.residentMemory.emplace_back(result_.levelsFinished, ResidentMemoryBytes());
    result_.frameSeconds = frames_.Summary();
    result_.ok = failure_.empty();
    result_.failure = failure_;
    return result_;
  }

 private:
  // ---- frames and the pointer ----

  bool Fail(const std::string& message) {
    if (failure_.empty()) {
      char where[96];
      std::snprintf(where, sizeof where, " (at %.2f s of game time, screen %d)", Time::unscaledTimeAsDouble,
                    static_cast<int>(Presenting()));
      failure_ = "level " + std::to_string(level_) + ": " + message + where;
    }
    return false;
  }

  // One frame, then the checks every frame must pass.
  bool Frame() {
    if (!failure_.empty()) return false;
    const double start = host_.clock();
    const bool going = host_.frame();
    const double spent = host_.clock() - start;
    frames_.Add(spent);
    if (!going) return Fail("the game stopped before the run was over");
    // The main scene is built in one frame behind the loading page; the limit holds from the home screen on.
    if (playing_ && settings_.frameLimitSeconds > 0 && spent > settings_.frameLimitSeconds)
      return Fail("a frame took " + std::to_string(spent * 1000) + " ms, over the limit of " +
                  std::to_string(settings_.frameLimitSeconds * 1000) + " ms");
    for (const LogEntry& entry : log_.entries()) {
      if (entry.level == LogLevel::Info) continue;
      const std::string line =
          std::string(entry.level == LogLevel::Error ? "error" : "warning") + " logged: " + entry.message;
      if (KnownForNow(entry.message)) {
        if (knownSeen_.insert(entry.message).second)
          std::printf("autoplay: known, not held against the run (said once): %s\n", line.c_str());
        continue;
      }
      log_.Clear();
      return Fail(line);
    }
    log_.Clear();
    if (UIViewController::Instance && UIViewController::Instance->Count() > 0) {
      SceneObject* top = UIViewController::Instance->currentPresendingViewObjectStack.back().get();
      return Fail("a pop-up (" + (top ? top->name : std::string("gone")) +
                  ") came up that the autoplayer does not know how to close");
    }
    return true;
  }
  bool Wait(double seconds) {
    const int frames = std::max(1, static_cast<int>(std::ceil(seconds / host_.frameSeconds)));
    for (int i = 0; i < frames; ++i)
      if (!Frame()) return false;
    return true;
  }
  template <class Pred>
  bool WaitUntil(Pred pred, double seconds, const std::string& what) {
    const int frames = std::max(1, static_cast<int>(std::ceil(seconds / host_.frameSeconds)));
    for (int i = 0; i < frames; ++i) {
      if (pred()) return true;
      if (!Frame()) return false;
    }
    return pred() ||
           Fail(what + " did not happen within " + std::to_string(static_cast<int>(seconds)) + " s");
  }
  bool Press(Vector2 p) {
    Input::FeedPointer(true, p);
    pointer_ = p;
    return Frame();
  }
  bool MoveTo(Vector2 p) {
    Input::FeedPointer(true, p);
    pointer_ = p;
    return Frame();
  }
  bool Release() {
    Input::FeedPointer(false, pointer_);
    return Frame();
  }
  bool Tap(Vector2 p) { return Press(p) && Release(); }
  bool Swipe(const std::vector<Vector2>& points) {
    if (!Press(points.front())) return false;
    for (size_t i = 1; i < points.size(); ++i)
      if (!MoveTo(points[i])) return false;
    return Release();
  }

  // ---- what the screen shows ----

  static SceneType Presenting() {
    ApplicationSceneManager* manager = ApplicationSceneManager::Instance;
    UISceneStateMachine* machine = manager ? manager->PresentingSceneFSM() : nullptr;
    return machine ? machine->type : SceneType::Undefined;
  }
  static bool Changing() {
    return ApplicationSceneManager::Instance && ApplicationSceneManager::Instance->isChangingScene;
  }
  static bool OnPlayScreen() {
    const SceneType t = Presenting();
    return t == SceneType::GamePlay || t == SceneType::NewGamePlay;
  }
  // A button that a tap would press now: shown, interactable, at rest.
  static bool Tappable(SceneObject* element) {
    if (!element || !element->activeInHierarchy()) return false;
    if (Button* button = element->GetComponent<Button>()) return button->IsInteractable();
    return true;
  }
  // Waits until `find` gives a tappable element that has stopped moving, then taps its centre.
  template <class Find>
  bool TapWhenReady(Find find, const std::string& what, double seconds = 8) {
    Vector2 last{1e9f, 1e9f};
    int still = 0;
    auto ready = [&] {
      SceneObject* element = find();
      if (!Tappable(element) || Changing()) {
        still = 0;
        return false;
      }
      const Vector2 at = element->rectTransform()->position().xy();
      still = Near(at.x, last.x, 0.01f) && Near(at.y, last.y, 0.01f) ? still + 1 : 0;
      last = at;
      return still >= 3;
    };
    if (!WaitUntil(ready, seconds, what + " to be ready for a tap")) return false;
    return Tap(last);
  }
  static SceneObject* ToolbarFace(int slot) {
    UIViewAnimatableButton* button =
        UIViewController::Instance
            ? UIViewController::Instance->ButtonAnimationController[static_cast<size_t>(slot)].get()
            : nullptr;
    if (!button || !button->gameObject->activeInHierarchy()) return nullptr;
    return button->gameObject->FindChild("Face");
  }
  static SceneObject* HomePlay() {
    HomeViewManager* home = SceneObject::FindObjectOfType<HomeViewManager>();
    return home ? home->gameObject->FindChild("Buttons/Play") : nullptr;
  }
  static SceneObject* CompleteButton(const char* path) {
    CompleteGameView* view = SceneObject::FindObjectOfType<CompleteGameView>();
    return view ? view->gameObject->FindChild(path) : nullptr;
  }

  // The blocks of the board, when none of them moves or animates.
  static std::vector<SeenBlock> ReadBoard() {
    std::vector<SeenBlock> blocks;
    for (TavloLetter* block : SceneObject::FindObjectsOfType<TavloLetter>()) {
      SeenBlock seen;
      seen.block = block;
      seen.centre = block->rectTransform()->position().xy();
      seen.letter = block->Letter();
      seen.found = block->isRightWord;
      seen.coin = block->isRewardLetter && !block->rewardLetterPrepaid;
      blocks.push_back(std::move(seen));
    }
    return blocks;
  }
  static bool Animating(const std::vector<SeenBlock>& blocks) {
    if (TavloLetterLayout::isSceneInAnimPlay || TavloLetter::isPickedWordBack) return true;
    for (const SeenBlock& b : blocks)
      if (b.block->isSceneAnimPlay || b.block->isShuffleAnimPlay || b.block->isShakeAnimPlay) return true;
    return false;
  }
  // The board at rest: as many blocks as the level has letters, all in the window, none moving for a
  // few frames.
  bool WaitForBoard(size_t letters) {
    std::vector<Vector2> last;
    int still = 0;
    auto ready = [&] {
      if (!OnPlayScreen() || Changing()) return false;
      std::vector<SeenBlock> blocks = ReadBoard();
      if (blocks.size() != letters || Animating(blocks)) {
        still = 0;
        return false;
      }
      // Blocks waiting outside the window for their entry are not there yet for a player.
      const Vector2 canvas = Screen::canvasSize();
      std::vector<Vector2> at;
      for (const SeenBlock& b : blocks) {
        if (b.centre.x < 0 || b.centre.y < 0 || b.centre.x > canvas.x || b.centre.y > canvas.y) {
          still = 0;
          return false;
        }
        at.push_back(b.centre);
      }
      bool same = at.size() == last.size();
      for (size_t i = 0; same && i < at.size(); ++i)
        same = Near(at[i].x, last[i].x, 0.01f) && Near(at[i].y, last[i].y, 0.01f);
      still = same ? still + 1 : 0;
      last = std::move(at);
      return still >= 3;
    };
    return WaitUntil(ready, 10, "the board of " + std::to_string(letters) + " letters to come to rest");
  }
  // The answer words the panel shows as found.
  static std::set<std::string> FoundOnPanel() {
    std::set<std::string> found;
    for (LevelWord* slot : SceneObject::FindObjectsOfType<LevelWord>())
      if (slot->myState == LevelWordState::Right) found.insert(slot->word);
    return found;
  }

  // Neighbours by where the blocks stand: one block's pitch apart in a row or a column.
  static std::vector<std::vector<size_t>> Neighbours(const std::vector<SeenBlock>& blocks) {
    float pitch = 0;
    for (size_t i = 0; i < blocks.size(); ++i)
      for (size_t j = i + 1; j < blocks.size(); ++j) {
        const float dx = std::fabs(blocks[i].centre.x - blocks[j].centre.x);
        const float dy = std::fabs(blocks[i].centre.y - blocks[j].centre.y);
        const float d = std::max(dx, dy);
        if (std::min(dx, dy) < 1 && d > 1 && (pitch == 0 || d < pitch)) pitch = d;
      }
    std::vector<std::vector<size_t>> next(blocks.size());
    const float slack = pitch * 0.2f;
    for (size_t i = 0; i < blocks.size(); ++i)
      for (size_t j = 0; j < blocks.size(); ++j) {
        if (i == j) continue;
        const float dx = std::fabs(blocks[i].centre.x - blocks[j].centre.x);
        const float dy = std::fabs(blocks[i].centre.y - blocks[j].centre.y);
        if ((dx < slack && Near(dy, pitch, slack)) || (dy < slack && Near(dx, pitch, slack)))
          next[i].push_back(j);
      }
    return next;
  }
  // What a path so far comes to: a dead end, worth going on from, or the one wanted.
  enum class Step { Dead, More, Done };
  // Paths over blocks not yet found, from every start and through the neighbours in a shuffled order,
  // until `judge` calls one done.
  std::vector<size_t> Walk(const std::vector<SeenBlock>& blocks, const std::vector<std::vector<size_t>>& next,
                           const std::function<Step(const std::vector<size_t>&)>& judge) {
    std::vector<size_t> path;
    std::vector<bool> used(blocks.size(), false);
    std::function<bool(size_t)> visit = [&](size_t at) {
      used[at] = true;
      path.push_back(at);
      const Step step = judge(path);
      if (step == Step::Done) return true;
      if (step == Step::More) {
        std::vector<size_t> options = next[at];
        std::shuffle(options.begin(), options.end(), random_);
        for (size_t n : options)
          if (!used[n] && !blocks[n].found && visit(n)) return true;
      }
      path.pop_back();
      used[at] = false;
      return false;
    };
    std::vector<size_t> starts(blocks.size());
    for (size_t i = 0; i < starts.size(); ++i) starts[i] = i;
    std::shuffle(starts.begin(), starts.end(), random_);
    for (size_t start : starts)
      if (!blocks[start].found && visit(start)) return path;
    return {};
  }
  // A path that spells `letters`.
  std::vector<size_t> FindPath(const std::vector<std::string>& letters, const std::vector<SeenBlock>& blocks,
                               const std::vector<std::vector<size_t>>& next) {
    return Walk(blocks, next, [&](const std::vector<size_t>& path) {
      if (blocks[path.back()].letter != letters[path.size() - 1]) return Step::Dead;
      return path.size() == letters.size() ? Step::Done : Step::More;
    });
  }
  // A dictionary word the board spells that is neither an answer nor found already.
  std::vector<size_t> FindBonusPath(const std::vector<SeenBlock>& blocks,
                                    const std::vector<std::vector<size_t>>& next,
                                    const std::vector<std::string>& answers, std::string& word) {
    const size_t shortest = language_ == "jp" ? 2 : 3;
    return Walk(blocks, next, [&](const std::vector<size_t>& path) {
      std::string spelled;
      for (size_t i : path) spelled += blocks[i].letter;
      const std::string key = bonus_->Key(spelled);
      if (!bonus_->HasPrefix(key)) return Step::Dead;
      const std::string upper = ToUpperChars(spelled);
      if (path.size() >= shortest && bonus_->Contains(key) && !bonusFound_.count(upper) &&
          std::find(answers.begin(), answers.end(), upper) == answers.end()) {
        word = upper;
        return Step::Done;
      }
      return path.size() < kLongestBonusWord ? Step::More : Step::Dead;
    });
  }
  bool SwipeBlocks(const std::vector<size_t>& path, const std::vector<SeenBlock>& blocks) {
    std::vector<Vector2> points;
    for (size_t i : path) points.push_back(blocks[i].centre);
    return Swipe(points);
  }

  // ---- the books ----

  static float Config(float ConfigClass::*member) {
    return GameConfig::config ? (*GameConfig::config).*member : 0.0f;
  }
  // Coin letters still on blocks not found: each pays when its word is found or its letter hinted.
  static int CoinLettersShown() {
    int shown = 0;
    for (const SeenBlock& b : ReadBoard()) shown += b.coin && !b.found ? 1 : 0;
    return shown;
  }
  // What the coin letters gone from the board since the level started have paid.
  float CoinLettersPaid() const {
    const int gone = OnPlayScreen() ? coinLetters_ - CoinLettersShown() : coinLetters_;
    return RewardLetterManager::kCoinsPerLetter * static_cast<float>(gone);
  }
  // `midLevel`: the coin letters paid so far in the level count too.
  bool CheckBooks(const std::string& when, bool midLevel = false) {
    const float stored = PlayerPrefs::GetFloat(GameConfig::kCoinBalanceKey, NAN);
    const float expected = ledger_.coins + (midLevel ? CoinLettersPaid() : 0.0f);
    if (!Near(stored, expected, 0.01f))
      return Fail(when + ": the stored coin balance is " + std::to_string(stored) + ", the ledger has " +
                  std::to_string(expected) + " (this level: " + std::to_string(coinLetters_) +
                  " coin letters at its start, " + std::to_string(bonusFound_.size()) +
                  " bonus words, boosters" +
                  (levelBoosters_.empty() ? std::string(" none") : levelBoosters_) + ")");
    if (GameData::UnlockLevel() != ledger_.unlock)
      return Fail(when + ": the stored unlocked level is " + std::to_string(GameData::UnlockLevel()) +
                  ", the ledger has " + std::to_string(ledger_.unlock));
    if (GameData::LastPlayingLevelOrder() != ledger_.playing)
      return Fail(when + ": the stored level in progress is " +
                  std::to_string(GameData::LastPlayingLevelOrder()) + ", the ledger has " +
                  std::to_string(ledger_.playing));
    return true;
  }

  // ---- the road ----

  void PlayAll() {
    auto homeReady = [] { return Presenting() == SceneType::Home && Tappable(HomePlay()); };
    if (!WaitUntil(homeReady, 20, "the home screen's PLAY button to show")) return;
    playing_ = true;
    language_ = LanguageService::GetLanguageName();
    std::string text;
    if (!DecryptLevelDataTool::UnzipFile(LevelData::LevelResourcePath(language_, false), text) ||
        !LevelData::ParseNormalLevels(text, packaged_) || packaged_.empty()) {
      Fail("the packaged levels of '" + language_ + "' cannot be read");
      return;
    }
    bonus_ = std::make_unique<BonusWords>(language_);
    ledger_.coins = PlayerPrefs::GetFloat(GameConfig::kCoinBalanceKey, 0);
    ledger_.unlock = GameData::UnlockLevel();
    ledger_.playing = GameData::LastPlayingLevelOrder();
    ledger_.freeHints = GameData::FreeHintCount();
    ledger_.freeWholeWords = GameData::FreeWholeWordCount();
    ledger_.freeShuffles = GameData::FreeShuffleCount();
    level_ = ledger_.playing;
    std::printf("autoplay: %s from level %d (unlocked %d), %.0f coins, seed %llu\n", language_.c_str(),
                ledger_.playing, ledger_.unlock, ledger_.coins,
                static_cast<unsigned long long>(settings_.seed));
    const int last = static_cast<int>(packaged_.size());
    if (!TapWhenReady(HomePlay, "the home screen's PLAY")) return;
    for (int n = 0; settings_.levels <= 0 || n < settings_.levels; ++n) {
      const bool lastLevel = ledger_.playing >= last;
      const double start = host_.clock();
      const double gameStart = Time::unscaledTimeAsDouble;
      if (!PlayLevel(n == 0)) return;
      result_.levelSeconds.push_back(host_.clock() - start);
      ++result_.levelsFinished;
      std::printf("autoplay: %s level %d finished in %.3f s (%.1f s of game time)\n", language_.c_str(),
                  level_, result_.levelSeconds.back(), Time::unscaledTimeAsDouble - gameStart);
      if (settings_.afterLevel) settings_.afterLevel(level_);
      if (result_.levelsFinished % 100 == 0)
        result_.residentMemory.emplace_back(result_.levelsFinished, ResidentMemoryBytes());
      if (!Wait(kPayoutSeconds) || !CheckBooks("after the level")) return;
      if (lastLevel) {
        std::printf("autoplay: %s has no level after %d\n", language_.c_str(), level_);
        return;
      }
      level_ = ledger_.playing;
      const bool more = settings_.levels <= 0 || n + 1 < settings_.levels;
      if (more && !OnPlayScreen()) {
        // A finished series leads to the chapters; the way back to play is home and PLAY.
        if (!BackToHome()) return;
        if (!TapWhenReady(HomePlay, "the home screen's PLAY")) return;
      }
    }
  }

  // The toolbar's back arrow from the chapters. It does nothing while the toolbar is locked after a
  // screen change, so, like a player, the autoplayer taps again while the chapters stay.
  bool BackToHome() {
    for (int attempt = 0; attempt < 5; ++attempt) {
      if (!TapWhenReady([] { return ToolbarFace(kBackSlot); }, "the back button")) return false;
      for (int i = 0; i < 60; ++i) {
        if (Presenting() == SceneType::Home) return true;
        if (!Frame()) return false;
      }
      if (Presenting() != SceneType::ChapterSelect) break;
    }
    return WaitUntil([] { return Presenting() == SceneType::Home; }, 3, "the home screen after back");
  }

  // Plays the level in progress to its end and leaves its level-complete screen.
  bool PlayLevel(bool restored) {
    const std::shared_ptr<WordLevel>& record = packaged_[static_cast<size_t>(level_ - 1)];
    const std::vector<std::string> answers = record->LevelWords();
    size_t letters = 0;
    for (const std::string& w : answers) letters += SplitWordLetters(w).size();
    if (!WaitUntil(OnPlayScreen, 8, "the play screen") || !WaitForBoard(letters)) return false;
    const double deadline = Time::unscaledTimeAsDouble + settings_.levelTimeoutSeconds;
    const bool frontier = ledger_.playing == ledger_.unlock && !GameData::AllLevelsComplete();
    coinLetters_ = CoinLettersShown();
    bonusFound_.clear();
    levelBoosters_.clear();
    // A level left half-played may hold bonus words and boosters used before this run: only levels
    // this run starts get the extras, whose payouts the ledger can know.
    std::uniform_real_distribution<double> chance(0, 1);
    bool wantBonus = !restored && frontier && !bonus_->empty() && chance(random_) < 0.4;
    bool wantHint = !restored && chance(random_) < 0.3;
    bool wantFan = !restored && chance(random_) < 0.2;
    bool wantShuffle = !restored && chance(random_) < 0.2;
    std::vector<std::string> order = answers;
    std::shuffle(order.begin(), order.end(), random_);
    int spelled = 0;
    for (;;) {
      if (Time::unscaledTimeAsDouble > deadline) return Fail("not finished within the level's time");
      const std::set<std::string> found = FoundOnPanel();
      if (found.size() == answers.size()) break;
      if (!WaitForBoard(letters)) return false;
      if (spelled >= 1 && (wantBonus || wantHint || wantFan || wantShuffle)) {
        if (wantBonus && !SpellBonusWord(answers, letters)) return false;
        if (wantShuffle && !UseBooster(UIViewController::kShuffleSlot, letters)) return false;
        if (wantHint && !UseBooster(UIViewController::kHintSlot, letters)) return false;
        if (wantFan && !UseBooster(UIViewController::kFanSlot, letters)) return false;
        wantBonus = wantHint = wantFan = wantShuffle = false;
        continue;
      }
      std::string word;
      for (const std::string& w : order)
        if (!found.count(w)) {
          word = w;
          break;
        }
      if (word.empty()) return Fail("the panel shows words found that are not the level's answers");
      if (!SpellAnswer(word, letters)) return false;
      ++spelled;
    }
    return LeaveCompleteScreen(frontier);
  }

  // Spells an answer word. A swipe the board does not take (the praise ribbon can lie over it for a
  // moment) is made again once the board is at rest, as a player would; the third miss ends the run.
  bool SpellAnswer(const std::string& word, size_t letters) {
    for (int attempt = 1;; ++attempt) {
      const std::vector<SeenBlock> blocks = ReadBoard();
      const std::vector<size_t> path = FindPath(SplitWordLetters(word), blocks, Neighbours(blocks));
      if (path.empty()) return Fail("the answer " + word + " cannot be spelled on the board");
      if (!SwipeBlocks(path, blocks)) return false;
      for (int i = 0; i < 60; ++i) {
        if (FoundOnPanel().count(word)) return true;
        if (!Frame()) return false;
      }
      if (attempt == 3) return Fail("the board took none of three swipes of the answer " + word);
      std::printf("autoplay: %s level %d: the swipe of %s was not taken; once more\n", language_.c_str(),
                  level_, word.c_str());
      if (!WaitForBoard(letters)) return false;
    }
  }

  bool SpellBonusWord(const std::vector<std::string>& answers, size_t letters) {
    const std::vector<SeenBlock> blocks = ReadBoard();
    std::string word;
    const std::vector<size_t> path = FindBonusPath(blocks, Neighbours(blocks), answers, word);
    if (path.empty()) return true;  // the board spells no bonus word: nothing to try
    // The bonus button's counter goes up once the word's letters have flown into it.
    auto counter = [] { return BonusWordBtn::Instance ? BonusWordBtn::Instance->BonusWordNumber : -1; };
    const int before = counter();
    for (int attempt = 1;; ++attempt) {
      if (!SwipeBlocks(path, blocks)) return false;
      for (int i = 0; i < 90 && counter() == before; ++i)
        if (!Frame()) return false;
      if (counter() == before + 1) break;
      if (attempt == 3) return Fail("the board took none of three swipes of the bonus word " + word);
      std::printf("autoplay: %s level %d: the swipe of the bonus word %s was not taken; once more\n",
                  language_.c_str(), level_, word.c_str());
      if (!WaitForBoard(letters)) return false;
    }
    bonusFound_.insert(word);
    ++result_.bonusWords;
    return WaitForBoard(letters);
  }

  // Taps a booster when its button shows and the ledger says it can be paid.
  bool UseBooster(int slot, size_t letters) {
    if (!ToolbarFace(slot)) return true;
    int* free = nullptr;
    float price = 0;
    int* count = nullptr;
    if (slot == UIViewController::kHintSlot) {
      free = &ledger_.freeHints, price = Config(&ConfigClass::hint_coins), count = &result_.hints;
    } else if (slot == UIViewController::kFanSlot) {
      free = &ledger_.freeWholeWords, price = Config(&ConfigClass::wholeword_coins),
      count = &result_.wholeWords;
    } else {
      free = &ledger_.freeShuffles, price = Config(&ConfigClass::shuffle_coins), count = &result_.shuffles;
    }
    if (*free <= 0 && ledger_.coins < price) return true;
    if (!TapWhenReady([slot] { return ToolbarFace(slot); }, "booster button " + std::to_string(slot)))
      return false;
    if (*free > 0)
      --*free;
    else
      ledger_.coins -= price;
    ++*count;
    levelBoosters_ += slot == UIViewController::kHintSlot  ? " hint"
                      : slot == UIViewController::kFanSlot ? " whole word"
                                                           : " shuffle";
    return Wait(1.5) && WaitForBoard(letters) && CheckBooks("after booster " + std::to_string(slot), true);
  }

  // The level-complete screen: its payouts go into the ledger, then Next or Collect.
  bool LeaveCompleteScreen(bool frontier) {
    auto shown = [] {
      return Presenting() == SceneType::GameComplete && CompleteLevelViewController::Instance &&
             CompleteLevelViewController::Instance->shown;
    };
    if (!WaitUntil(shown, 6, "the level-complete screen")) return false;
    const std::shared_ptr<WordSeries> series =
        LevelData::Instance && level_ <= static_cast<int>(LevelData::Instance->allLevelsData.size())
            ? LevelData::Instance->allLevelsData[static_cast<size_t>(level_ - 1)]->Series()
            : nullptr;
    const bool seriesEnd = series && series->lastLevelAtSet == level_;
    const bool collect = frontier && seriesEnd;
    const char* button = collect ? "Tools/Buttons/Collect/Button" : "Tools/Buttons/Next/Button";
    ledger_.coins += CoinLettersPaid();
    if (frontier) ledger_.coins += Config(&ConfigClass::bonus_coins) * static_cast<float>(bonusFound_.size());
    if (collect) ledger_.coins += Config(&ConfigClass::chapter_reward_coins);
    const int last = static_cast<int>(packaged_.size());
    ledger_.playing = std::min(ledger_.playing + 1, last);
    ledger_.unlock = std::max(ledger_.unlock, ledger_.playing);
    if (!TapWhenReady([button] { return CompleteButton(button); }, std::string("the button ") + button, 10))
      return false;
    if (seriesEnd)
      return WaitUntil([] { return Presenting() == SceneType::ChapterSelect; }, 5, "the chapter screen");
    return WaitUntil([] { return OnPlayScreen() && !Changing(); }, 5, "the next level's play screen");
  }

  const AutoplayHost& host_;
  const AutoplaySettings& settings_;
  std::mt19937_64 random_;
  LogCapture log_;
  FrameHistogram frames_;
  AutoplayResult result_;
  std::string failure_;
  std::string language_;
  WordLevelList packaged_;
  std::unique_ptr<BonusWords> bonus_;
  std::set<std::string> bonusFound_;
  // Coin letters the board showed when the level began.
  int coinLetters_ = 0;
  std::set<std::string> knownSeen_;
  // From the home screen on: the frame limit holds.
  bool playing_ = false;
  // The boosters used on this level, for the failure message.
  std::string levelBoosters_;
  Ledger ledger_;
  int level_ = 0;
  Vector2 pointer_;
};

}  // namespace

AutoplayResult Autoplay(const AutoplayHost& host, const AutoplaySettings& settings) {
  Session session(host, settings);
  AutoplayResult result = session.Run();
  if (!result.ok) Debug::Log(std::string(kLog) + result.failure);
  return result;
}

void StartGameForAutoplay(std::optional<LanguageType> language) {
  ResetGameGlobals();
  if (language) PlayerPrefs::SetInt(GameConfig::LANGUAGE, static_cast<int>(*language));
  LanguageService::ResetToFirstUse();
  ComposeGame();
  SceneManager::LoadScene(kLoadingSceneName);
}

void PrintAutoplaySummary(const AutoplayResult& r) {
  const std::string language = LanguageService::GetLanguageName();
  std::printf("autoplay: %s %s: %d levels, %d bonus words, %d hints, %d whole words, %d shuffles\n",
              language.c_str(), r.ok ? "passed" : "FAILED", r.levelsFinished, r.bonusWords, r.hints,
              r.wholeWords, r.shuffles);
  if (!r.levelSeconds.empty())
    std::printf("autoplay: %s time per level: p50 %.3f s, p99 %.3f s, max %.3f s\n", language.c_str(),
                Percentile(r.levelSeconds, 0.5), Percentile(r.levelSeconds, 0.99),
                Percentile(r.levelSeconds, 1));
  if (!r.frameSeconds.empty())
    std::printf("autoplay: %s frame time: p50 %.3f ms, p99 %.3f ms, max %.3f ms\n", language.c_str(),
                Percentile(r.frameSeconds, 0.5) * 1000, Percentile(r.frameSeconds, 0.99) * 1000,
                Percentile(r.frameSeconds, 1) * 1000);
  for (const auto& [levels, bytes] : r.residentMemory)
    std::printf("autoplay: %s resident memory after %d levels: %.1f MiB\n", language.c_str(), levels,
                static_cast<double>(bytes) / (1024.0 * 1024.0));
  if (!r.ok) std::printf("autoplay: %s failure: %s\n", language.c_str(), r.failure.c_str());
}

int64_t ResidentMemoryBytes() {
  std::ifstream statm("/proc/self/statm");
  int64_t size = 0, resident = 0;
  if (!(statm >> size >> resident)) return 0;
  return resident * static_cast<int64_t>(sysconf(_SC_PAGESIZE));
}

double Percentile(std::vector<double> values, double share) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const double rank = std::clamp(share, 0.0, 1.0) * static_cast<double>(values.size() - 1);
  return values[static_cast<size_t>(std::lround(rank))];
}

std::optional<std::vector<LanguageType>> ParseAutoplayLanguages(const std::string& text, std::string& error) {
  std::vector<LanguageType> languages;
  if (text == "all") {
    for (int i = 0; i < LanguageService::kLanguageCount; ++i)
      languages.push_back(static_cast<LanguageType>(i));
    return languages;
  }
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    const std::string name = text.substr(start, end - start);
    std::optional<LanguageType> language = LanguageService::LanguageFromName(name);
    if (!language) {
      error = "unknown language '" + name + "' in --autoplay-lang";
      return std::nullopt;
    }
    languages.push_back(*language);
    start = end + 1;
  }
  return languages;
}

}  // namespace tavlo
