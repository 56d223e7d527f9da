// tavlo-contentcheck as a program: its exit status and JSON on a level file and on today's English content.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "CleanContent.h"

namespace tavlo::contentcheck {
namespace {

namespace fs = std::filesystem;

struct ToolRun {
  int status = -1;
  nlohmann::json doc;
};

ToolRun RunTool(const std::string& arguments) {
  const std::string command = std::string("'") + TAVLO_CONTENTCHECK_EXE + "' --json " + arguments;
  ToolRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  std::string out;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  const int raw = pclose(pipe);
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.doc = nlohmann::json::parse(out, nullptr, false);
  return run;
}

// The packaged content: assets/, or TAVLO_PACKAGED_ROOT (a trial build), as tests/packaged reads it.
std::string PackagedArguments() {
  const char* root = std::getenv("TAVLO_PACKAGED_ROOT");
  const std::string assets = root && *root ? root : TAVLO_SOURCE_ROOT "/assets";
  return "--assets '" + assets + "' --data '" TAVLO_SOURCE_ROOT "/tools/contentgen/data' ";
}

class ContentCheckTool : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("contentcheck_test_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Write(const std::string& name, const std::string& text) {
    const fs::path path = dir_ / name;
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }
  fs::path dir_;
};

TEST_F(ContentCheckTool, PassesCleanLevelsAndFailsABreach) {
  testing::CleanContent clean;
  const std::string good = Write("clean_level.txt", testing::CleanContent::LevelText(clean.levels));
  ToolRun run = RunTool("--no-data en:" + good);
  ASSERT_TRUE(run.doc.is_object());
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(run.doc["ok"].get<bool>());
  ASSERT_EQ(run.doc["languages"].size(), 1u);
  const auto& row = run.doc["languages"][0];
  EXPECT_EQ(row["levels"], testing::CleanContent::kLevels);
  for (const auto& [id, rule] : row["rules"].items())
    EXPECT_TRUE(rule["status"] == "pass" || rule["status"] == "not checked") << id << ": " << rule["figure"];
  EXPECT_EQ(row["rules"]["blocked_words"]["status"], "not checked");

  clean.At(700).words = clean.At(400).words;
  const std::string bad = Write("repeat_level.txt", testing::CleanContent::LevelText(clean.levels));
  run = RunTool("--no-data en:" + bad);
  EXPECT_EQ(run.status, 1);
  ASSERT_TRUE(run.doc.is_object());
  const auto& repeat = run.doc["languages"][0]["rules"]["exact_repeats"];
  EXPECT_EQ(repeat["status"], "breach");
  EXPECT_EQ(repeat["breaches"], 1);
  EXPECT_EQ(repeat["listed"][0]["level"], 700);
}

TEST_F(ContentCheckTool, RefusesAnUnreadableFileAndAnUnknownLanguage) {
  EXPECT_EQ(RunTool("--no-data en:" + (dir_ / "missing.txt").string()).status, 1);
  EXPECT_EQ(RunTool("xx").status, 2);
}

// Today's English levels, built before these rules existed, break them as measured when the rules
// were written. The content rebuild replaces this with a passing check of every language.
TEST_F(ContentCheckTool, ReportsTheKnownBreachesOfTodaysEnglishContent) {
  const ToolRun run = RunTool(PackagedArguments() + "en");
  ASSERT_TRUE(run.doc.is_object()) << "no JSON from the tool";
  EXPECT_EQ(run.status, 1);
  ASSERT_EQ(run.doc["languages"].size(), 1u);
  const auto& row = run.doc["languages"][0];
  ASSERT_FALSE(row.contains("error")) << row["error"];
  const auto& rules = row["rules"];
  auto value = [&](const char* id) { return rules[id]["value"].get<double>(); };
  EXPECT_EQ(row["levels"], 2000);
  EXPECT_GT(row["distinct_words"].get<int>(), 1000);
  EXPECT_LT(value("titles"), 100);          // 86 themes
  EXPECT_GT(value("exact_repeats"), 200);   // 260 boards repeat an earlier one
  EXPECT_GT(value("near_repeats"), 0.30);   // 36 % share half their words with a recent board
  EXPECT_GT(value("word_share"), 0.05);     // GUN on 5.7 % of the levels
  EXPECT_GT(value("blocked_words"), 0.08);  // weapons, illness, drugs
  EXPECT_LT(value("ten_word_themes"), 10);  // four themes feed the daily challenge
  EXPECT_GT(value("word_count_ramp"), 0);   // 3 words, then 10 at level 105
  for (const char* id :
       {"titles", "exact_repeats", "near_repeats", "word_share", "word_gap", "title_uses", "title_gap",
        "ten_word_themes", "ten_word_theme_share", "word_count_ramp", "blocked_words"})
    EXPECT_EQ(rules[id]["status"], "breach") << id;
  EXPECT_EQ(rules["early_common"]["status"], "not checked");  // no common-words list yet
}

// Every language's packaged levels (and the English trivia levels) are read and get every rule. Whether
// they keep the rules is the content's business; today's do not (above).
TEST_F(ContentCheckTool, ReadsThePackagedLevelsOfEveryLanguage) {
  const ToolRun run = RunTool(PackagedArguments() + "--trivia all");
  ASSERT_TRUE(run.doc.is_object()) << "no JSON from the tool";
  EXPECT_TRUE(run.status == 0 || run.status == 1) << run.status;
  ASSERT_EQ(run.doc["languages"].size(), 18u);
  for (const auto& row : run.doc["languages"]) {
    const std::string name = row["name"];
    EXPECT_FALSE(row.contains("error")) << name << ": " << row["error"];
    EXPECT_GE(row["levels"].get<int>(), 1680) << name;
    EXPECT_EQ(row["rules"].size(), AllRules().size()) << name;
  }
  EXPECT_EQ(run.doc["languages"][1]["name"], "en trivia");
}

}  // namespace
}  // namespace tavlo::contentcheck
