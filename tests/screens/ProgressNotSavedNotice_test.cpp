// The notice telling the player, once, that their progress cannot be saved.
#include "screens/ProgressNotSavedNotice.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "content/LanguageService.h"
#include "platform/core/SceneObject.h"
#include "platform/headless/HeadlessEngine.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/PrefsBackend.h"
#include "platform/ui/Graphic.h"

namespace tavlo {
namespace {

// A store whose writes are refused while `refusing` is set, as on a full disk.
class RefusingStore : public MemoryPrefsBackend {
 public:
  // The flag is shared, not owned, because the store is handed over to PlayerPrefs while the
  // fixture keeps its own pointer for switching refusal on and off. Being atomic, it may be
  // flipped even while a write is attempted on another thread.
  explicit RefusingStore(std::shared_ptr<std::atomic<bool>> refusing) : refusing_(std::move(refusing)) {}
  bool Set(std::string_view key, const PrefValue& value) override {
    // A refusal returns false before the base class is reached, so the value stored earlier stays
    // as it was.
    return !*refusing_ && MemoryPrefsBackend::Set(key, value);
  }
  bool Delete(std::string_view key) override { return !*refusing_ && MemoryPrefsBackend::Delete(key); }
  bool DeleteAll() override { return !*refusing_ && MemoryPrefsBackend::DeleteAll(); }

 private:
  std::shared_ptr<std::atomic<bool>> refusing_;
};

class ProgressNotSavedNoticeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The store goes in before the language is written, and refusal is still off, so the German
    // setting is kept and decides the text the test expects.
    PlayerPrefs::SetBackend(std::make_unique<RefusingStore>(refusing));
    PlayerPrefs::SetInt("language", static_cast<int>(LanguageType::DE));
    LanguageService::ResetToFirstUse();
    LanguageService::Instance();
    notice = BuildProgressNotSavedNotice();
    h.Step();
  }
  void TearDown() override {
    *refusing = false;
    PlayerPrefs::UseInMemory();
    LanguageService::Reset();
  }
  // False both when there is no banner and when it is inactive. The ASSERT_TRUE on it in the test
  // is what makes following `banner` valid there.
  bool Shown() const { return notice->banner && notice->banner->activeSelf(); }

  std::shared_ptr<std::atomic<bool>> refusing = std::make_shared<std::atomic<bool>>(false);
  HeadlessEngine h;
  ProgressNotSavedNotice* notice = nullptr;
};

TEST_F(ProgressNotSavedNoticeTest, ShowsOnceWhenSavingBecomesImpossible) {
  h.RunFor(2);
  EXPECT_FALSE(Shown()) << "nothing to tell while the store saves";

  *refusing = true;
  PlayerPrefs::SetInt("level", 3);
  ASSERT_FALSE(PlayerPrefs::CanSave());
  h.RunFor(0.1);
  ASSERT_TRUE(Shown());
  Text* label = notice->banner->GetComponentInChildren<Text>();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text, "Dein Fortschritt kann gerade nicht gespeichert werden.");

  h.RunFor(ProgressNotSavedNotice::kShowSeconds + 0.5);
  EXPECT_FALSE(Shown()) << "a short notice, not a permanent banner";

  // Saving works again and fails again: the player has been told.
  *refusing = false;
  // Saving has to recover fully here. Otherwise the next refusal would just prolong the first
  // failure, and the last check would not prove that a second one stays silent.
  ASSERT_TRUE(PlayerPrefs::Flush(std::chrono::seconds(10)));
  ASSERT_TRUE(PlayerPrefs::CanSave());
  *refusing = true;
  PlayerPrefs::SetInt("level", 4);
  ASSERT_FALSE(PlayerPrefs::CanSave());
  h.RunFor(1);
  EXPECT_FALSE(Shown());
}

}  // namespace
}  // namespace tavlo
