// Resources: extension lookup in a temporary assets root, path checks, and the name registries.
#include "platform/resources/Resources.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Log.h"

namespace tavlo {
namespace {

namespace fs = std::filesystem;

// A temporary folder holding `assets/` (the root) and, beside it, a file that only a path
// escaping the root could reach.
class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tavlo-resources-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    base_ = pattern;
    root_ = base_ / "assets";
    Write("Data/exact", "exact-no-extension");
    Write("Data/exact.json", "exact-json");
    Write("Data/config.json", "config-json");
    Write("Data/config.txt", "config-txt");
    Write("Data/config.bytes", "config-bytes");
    Write("Data/notes.txt", "notes-txt");
    Write("Data/notes.bytes", "notes-bytes");
    Write("Data/blob.bytes", std::string("a\0b\xff", 4));
    Write("Data/theme.ogg", "theme-ogg");
    Write("Data/twice.png", "png");
    Write("Data/twice.jpg", "jpg");
    Write("Data/level.1.json", "dotted-name");
    Write("Data/Deep/Nested/leaf.txt", "leaf");
    Write("top.txt", "top-level");
    fs::create_directories(root_ / "Data/folder.json");  // a folder is never a resource
    std::ofstream(base_ / "outside.txt") << "outside-the-root";
    Resources::Reset();
    Resources::SetRoot(root_);
  }

  void TearDown() override {
    Resources::Reset();
    std::error_code ec;
    fs::remove_all(base_, ec);
  }

  void Write(const std::string& relative, const std::string& content) {
    fs::create_directories((root_ / relative).parent_path());
    std::ofstream(root_ / relative, std::ios::binary) << content;
  }

  fs::path base_;
  fs::path root_;
};

TEST_F(ResourcesTest, FindsFileByStemInExtensionOrder) {
  const std::pair<const char*, const char*> cases[] = {
      {"Data/exact", "exact-no-extension"},  // the exact name beats every extension
      {"Data/exact.json", "exact-json"},     // a full file name also works
      {"Data/config", "config-json"},        // .json before .txt and .bytes
      {"Data/notes", "notes-txt"},           // .txt before .bytes
      {"Data/theme", "theme-ogg"},           // any other extension when it is the only one
      {"Data/level.1", "dotted-name"},       // only the last extension is dropped
      {"Data/Deep/Nested/leaf", "leaf"},    {"top", "top-level"},
  };
  for (const auto& [path, expected] : cases) {
    SCOPED_TRACE(path);
    LogCapture log;
    const auto text = Resources::LoadText(path);
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, expected);
    EXPECT_TRUE(Resources::Exists(path));
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0u);
  }
  EXPECT_EQ(Resources::ResolvePath("Data/theme"), root_ / "Data/theme.ogg");
}

TEST_F(ResourcesTest, BytesAreReadExactly) {
  const auto bytes = Resources::LoadBytes("Data/blob");
  ASSERT_TRUE(bytes.has_value());
  EXPECT_EQ(*bytes, (std::vector<uint8_t>{'a', 0, 'b', 0xff}));
}

TEST_F(ResourcesTest, MissingOrAmbiguousResourcesWarnAndYieldNothing) {
  struct Case {
    const char* path;
    const char* warning;
    bool packagingFault;  // Exists stays quiet about a plain miss, not about a packaging fault
  };
  const Case cases[] = {
      {"Data/absent", "not found", false},
      {"Nowhere/absent", "not found", false},
      {"Data/folder", "not found", false},
      {"Data/twice", "ambiguous", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    LogCapture log;
    EXPECT_FALSE(Resources::LoadText(c.path).has_value());
    EXPECT_FALSE(Resources::LoadBytes(c.path).has_value());
    EXPECT_FALSE(Resources::ResolvePath(c.path).has_value());
    EXPECT_TRUE(log.Contains(c.warning, LogLevel::Warning));
    log.Clear();
    EXPECT_FALSE(Resources::Exists(c.path));
    EXPECT_EQ(log.Count(LogLevel::Warning), c.packagingFault ? 1u : 0u);
  }
}

TEST_F(ResourcesTest, RefusesPathsThatLeaveTheRootOrAreMalformed) {
  const std::string outside = (base_ / "outside").string();
  const std::string cases[] = {
      "../outside",
      "Data/../../outside",
      outside,
      "/etc/passwd",
      "Data\\config",
      "..\\outside",
      "Data//config",
      "Data/",
      "/Data/config",
      "",
      "./Data/config",
      "Data/./config",
      std::string("Data/config\0x", 13),
  };
  for (const std::string& path : cases) {
    SCOPED_TRACE(path);
    LogCapture log;
    EXPECT_FALSE(Resources::LoadText(path).has_value());
    EXPECT_FALSE(Resources::Exists(path));
    EXPECT_FALSE(Resources::ResolvePath(path).has_value());
    EXPECT_FALSE(Resources::IsValidPath(path));
    EXPECT_EQ(log.Count(LogLevel::Error), 3u);
    EXPECT_TRUE(log.Contains("refused resource path", LogLevel::Error));
  }
}

TEST_F(ResourcesTest, ListsTheFilesOfAFolderSortedWithThePathChecks) {
  Write("Texts/b.json", "{}");
  Write("Texts/A.json", "{}");
  Write("Texts/a.txt", "x");
  Write("Texts/.hidden.json", "{}");
  Write("Texts/Sub/inner.json", "{}");
  LogCapture log;
  EXPECT_EQ(Resources::ListFolder("Texts"), (std::vector<std::string>{"A.json", "a.txt", "b.json"}));
  EXPECT_EQ(Resources::ListFolder("Data/Deep/Nested"), (std::vector<std::string>{"leaf.txt"}));
  // Missing folders and files are questions, answered quietly.
  EXPECT_TRUE(Resources::ListFolder("Missing").empty());
  EXPECT_TRUE(Resources::ListFolder("top.txt").empty());
  EXPECT_EQ(log.entries().size(), 0u);

  for (const std::string path : {"..", "Texts/..", "/tmp", "Texts/", "", "Texts\\Sub"}) {
    SCOPED_TRACE(path);
    LogCapture refused;
    EXPECT_TRUE(Resources::ListFolder(path).empty());
    EXPECT_TRUE(refused.Contains("refused folder path", LogLevel::Error));
  }
}

TEST_F(ResourcesTest, SpritesArePlaceholdersUntilTheFrontEndRegistersAny) {
  const auto placeholder = Resources::LoadSprite("UI/coin");
  ASSERT_NE(placeholder, nullptr);
  EXPECT_EQ(placeholder->name, "UI/coin");
  EXPECT_EQ(placeholder->native, nullptr);
  EXPECT_EQ(Resources::LoadSprite("UI/coin"), placeholder);

  auto texture = std::make_shared<int>(7);
  Sprite sprite;
  sprite.width = 64;
  sprite.height = 32;
  sprite.native = texture;
  Resources::RegisterSprite("UI/coin", sprite);
  const auto coin = Resources::LoadSprite("UI/coin");
  ASSERT_NE(coin, nullptr);
  EXPECT_EQ(coin->name, "UI/coin");
  EXPECT_EQ(coin->width, 64);
  EXPECT_EQ(coin->height, 32);
  EXPECT_EQ(coin->native, texture);

  LogCapture log;
  EXPECT_EQ(Resources::LoadSprite("UI/unknown"), nullptr);
  EXPECT_TRUE(log.Contains("UI/unknown", LogLevel::Warning));
  // Procedural art is drawn by the front end at any size, so it never needs registering.
  const auto art = Resources::LoadSprite("art:coin");
  ASSERT_NE(art, nullptr);
  EXPECT_EQ(art->name, "art:coin");
  EXPECT_FALSE(log.Contains("art:coin"));
  // Clips have their own registry: registering a sprite does not end clip placeholders.
  EXPECT_NE(Resources::LoadAudioClip("Sounds/pop"), nullptr);
}

TEST_F(ResourcesTest, SpritesWithADecoderAreDecodedWhenLoadedAndFreedOnceNotHeldAndNotRecent) {
  // Five large images; each decode makes new native data, watched through a weak pointer.
  std::map<std::string, int> decodes;
  std::map<std::string, std::weak_ptr<void>> natives;
  for (int i = 0; i < 5; ++i) {
    const std::string name = "bg/" + std::to_string(i);
    Resources::RegisterSprite(name, 1080, 1920, [&, name]() -> std::shared_ptr<void> {
      ++decodes[name];
      auto native = std::make_shared<int>(0);
      natives[name] = native;
      return native;
    });
  }
  EXPECT_TRUE(decodes.empty());  // registering decodes nothing
  auto decoded = [&](int i) { return !natives["bg/" + std::to_string(i)].expired(); };

  std::shared_ptr<const Sprite> held = Resources::LoadSprite("bg/0");
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(held->name, "bg/0");
  EXPECT_EQ(held->width, 1080);
  EXPECT_EQ(held->height, 1920);
  EXPECT_NE(held->native, nullptr);
  EXPECT_EQ(Resources::LoadSprite("bg/0"), held);  // the one decoded image while it is held
  held.reset();
  // Among the last few decoded: kept.
  EXPECT_NE(Resources::LoadSprite("bg/0"), nullptr);
  EXPECT_EQ(decodes["bg/0"], 1);
  ASSERT_EQ(Resources::kDecodedSpritesKept, 3u);

  // Held images outlast newer ones; images neither held nor recent are freed.
  std::shared_ptr<const Sprite> shown = Resources::LoadSprite("bg/1");
  for (int i : {2, 3, 4}) EXPECT_NE(Resources::LoadSprite("bg/" + std::to_string(i)), nullptr);
  EXPECT_FALSE(decoded(0));
  EXPECT_TRUE(decoded(1));
  EXPECT_TRUE(decoded(2) && decoded(3) && decoded(4));
  EXPECT_NE(Resources::LoadSprite("bg/0"), nullptr);
  EXPECT_EQ(decodes["bg/0"], 2);
  EXPECT_EQ(decodes["bg/1"], 1);
  EXPECT_FALSE(decoded(2));  // pushed out by bg/0
}

TEST_F(ResourcesTest, APrefetchedSpriteIsDecodedOnceOffTheCallersThread) {
  std::promise<void> open;
  std::shared_future<void> opened = open.get_future().share();
  std::atomic<int> decodes{0};
  Resources::RegisterSprite("bg/sea", 1080, 1920, [opened, &decodes]() -> std::shared_ptr<void> {
    opened.wait();
    ++decodes;
    return std::make_shared<int>(0);
  });
  EXPECT_TRUE(Resources::SpriteDecoded("UI/other"));  // not decoded on demand: always ready
  EXPECT_FALSE(Resources::SpriteDecoded("bg/sea"));
  Resources::PrefetchSprite("bg/sea");  // returns while its decode is held
  Resources::PrefetchSprite("bg/sea");
  EXPECT_FALSE(Resources::SpriteDecoded("bg/sea"));
  open.set_value();
  const auto sea = Resources::LoadSprite("bg/sea");  // waits for the decode under way
  ASSERT_NE(sea, nullptr);
  EXPECT_NE(sea->native, nullptr);
  EXPECT_TRUE(Resources::SpriteDecoded("bg/sea"));
  EXPECT_EQ(decodes, 1);
}

TEST_F(ResourcesTest, ASpriteThatCannotBeDecodedIsMissingAndUnknownNamesStayUnknown) {
  Resources::RegisterSprite("bg/broken", 10, 10, []() -> std::shared_ptr<void> { return nullptr; });
  LogCapture log;
  EXPECT_EQ(Resources::LoadSprite("bg/broken"), nullptr);
  EXPECT_TRUE(log.Contains("cannot decode the sprite 'bg/broken'", LogLevel::Warning));
  // With only decoded-on-demand sprites registered, an unknown name is no placeholder.
  EXPECT_EQ(Resources::LoadSprite("UI/unknown"), nullptr);
  EXPECT_TRUE(log.Contains("no sprite named 'UI/unknown'", LogLevel::Warning));
  EXPECT_NE(Resources::LoadSprite("art:coin"), nullptr);
}

TEST_F(ResourcesTest, AudioClipsArePlaceholdersUntilTheFrontEndRegistersAny) {
  const auto placeholder = Resources::LoadAudioClip("Sounds/pop");
  ASSERT_NE(placeholder, nullptr);
  EXPECT_EQ(placeholder->name, "Sounds/pop");
  EXPECT_EQ(placeholder->native, nullptr);

  auto sample = std::make_shared<int>(3);
  AudioClip clip;
  clip.length = 0.25f;
  clip.native = sample;
  Resources::RegisterAudioClip("Sounds/pop", clip);
  const auto pop = Resources::LoadAudioClip("Sounds/pop");
  ASSERT_NE(pop, nullptr);
  EXPECT_EQ(pop->name, "Sounds/pop");
  EXPECT_FLOAT_EQ(pop->length, 0.25f);
  EXPECT_EQ(pop->native, sample);

  LogCapture log;
  EXPECT_EQ(Resources::LoadAudioClip("Sounds/unknown"), nullptr);
  EXPECT_TRUE(log.Contains("Sounds/unknown", LogLevel::Warning));

  // A reference handed out earlier stays valid after the registries are cleared.
  Resources::Reset();
  EXPECT_FLOAT_EQ(pop->length, 0.25f);
}

TEST_F(ResourcesTest, TemplatesAreBuildersRegisteredByPath) {
  // SceneObject is only declared here; the builder just passes a marker address through.
  int marker = 0;
  SceneObject* parent = reinterpret_cast<SceneObject*>(&marker);
  int built = 0;
  Resources::RegisterTemplate("GuideView/Prefabs/UseHintGuide", [&](SceneObject* p) {
    ++built;
    return p;
  });

  EXPECT_TRUE(Resources::HasTemplate("GuideView/Prefabs/UseHintGuide"));
  const TemplateBuilder builder = Resources::GetTemplate("GuideView/Prefabs/UseHintGuide");
  ASSERT_NE(builder, nullptr);
  EXPECT_EQ(builder(parent), parent);
  EXPECT_EQ(built, 1);

  LogCapture log;
  EXPECT_FALSE(Resources::HasTemplate("GuideView/Prefabs/Other"));
  EXPECT_EQ(Resources::GetTemplate("GuideView/Prefabs/Other"), nullptr);
  EXPECT_TRUE(log.Contains("GuideView/Prefabs/Other", LogLevel::Warning));

  Resources::RegisterTemplate("../Escape", [](SceneObject* p) { return p; });
  Resources::RegisterTemplate("GuideView/Empty", nullptr);
  EXPECT_FALSE(Resources::HasTemplate("../Escape"));
  EXPECT_FALSE(Resources::HasTemplate("GuideView/Empty"));
  EXPECT_EQ(log.Count(LogLevel::Error), 2u);
}

}  // namespace
}  // namespace tavlo
