// tavlo-contentcheck as a program: its exit status and JSON on a level file and on the packaged content.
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

// The English levels and trivia levels, rebuilt on hand-written themes, keep every rule, with the
// sizes the rebuild was for: 2000 levels and 2400 trivia levels, each of at least 4000 different
// words, at least 300 trivia themes.
TEST_F(ContentCheckTool, EnglishLevelsAndTriviaKeepEveryRule) {
  const ToolRun run = RunTool(PackagedArguments() + "--trivia en");
  ASSERT_TRUE(run.doc.is_object()) << "no JSON from the tool";
  ASSERT_EQ(run.doc["languages"].size(), 2u);
  struct Case {
    const char* name;
    int levels;
    int minTitles;
  } cases[] = {{"en", 2000, 250}, {"en trivia", 2400, 300}};
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    const auto& row = run.doc["languages"][i];
    EXPECT_EQ(row["name"], c.name);
    ASSERT_FALSE(row.contains("error")) << c.name << ": " << row["error"];
    EXPECT_EQ(row["levels"], c.levels) << c.name;
    EXPECT_GE(row["distinct_words"].get<int>(), 4000) << c.name;
    EXPECT_GE(row["rules"]["titles"]["value"].get<double>(), c.minTitles) << c.name;
    for (const auto& [id, rule] : row["rules"].items()) {
      EXPECT_TRUE(rule["status"] == "pass" || rule["status"] == "n/a")
          << c.name << " " << id << ": " << rule["figure"];
    }
  }
}

// Every language's packaged levels (and the English trivia levels) are read and get every rule. Whether
// they keep the rules is the content's business; English does (above), the others are rebuilt later.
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
