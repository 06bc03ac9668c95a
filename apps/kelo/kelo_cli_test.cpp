// The kelo command line as a player, a tester or CI runs it: the binary itself, in a child
// process, with its exit code and files.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/test_support.h"

namespace {

namespace fs = std::filesystem;

struct Result {
  int code = -1;
  std::string err;
};

// Runs kelo headless with `arguments` (already quoted), from `folder`.
Result Kelo(const fs::path& folder, const std::string& arguments) {
  const fs::path err = folder / "stderr.txt";
  const std::string command = "cd '" + folder.string() +
                              "' && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" KELO_BINARY
                              "' --no-audio " + arguments + " 2> '" + err.string() + "'";
  const int status = std::system(command.c_str());
  std::ifstream in(err);
  std::stringstream text;
  text << in.rdbuf();
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str()};
}

void Write(const fs::path& file, const std::string& text) {
  std::ofstream(file) << text;
}

struct Output {
  int code = -1;
  std::string out;
};

// Runs kelo with `arguments`; returns its exit code and standard output.
Output KeloOut(const std::string& arguments) {
  Kelo::Platform::Testing::TempContent folder;
  const fs::path out = folder.root() / "stdout.txt";
  const int status = std::system(("'" KELO_BINARY "' " + arguments + " > '" + out.string() + "'").c_str());
  std::ifstream in(out);
  std::stringstream text;
  text << in.rdbuf();
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str()};
}

TEST(KeloCliTest, VersionAndHelpAnswerWithoutStartingTheGame) {
  Output r = KeloOut("--version");
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, "kelo " KELO_VERSION "\n") << "the project's version";
  r = KeloOut("--help");
  EXPECT_EQ(r.code, 0);
  for (const char* option : {"--version", "--script", "--content", "--data-dir", "--watch"})
    EXPECT_NE(r.out.find(option), std::string::npos) << option;
  EXPECT_NE(r.out.find(KELO_CONTENT_DIR_DEFAULT), std::string::npos)
      << "the build tree's kelo names the source tree's content:\n" << r.out;
}

TEST(KeloCliTest, ABadScriptIsRefusedBeforeAnyFrameWithTheStepsIndex) {
  Kelo::Platform::Testing::TempContent folder;
  Write(folder.root() / "bad.json", R"([{"wait": 10}, {"tap": [1, 2]}, {"answer": 7}])");
  Result r = Kelo(folder.root(), "--scene demo --script bad.json --report report.json");
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("step 2: \"answer\" must be a whole number from 0 to 3"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(folder.root() / "report.json")) << "nothing ran";

  Write(folder.root() / "broken.json", R"([{"wait": 10},)");
  r = Kelo(folder.root(), "--scene demo --script broken.json");
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("not valid JSON"), std::string::npos) << r.err;
}

TEST(KeloCliTest, AScriptedRunWritesItsReportAndATimeoutExitsWith3) {
  Kelo::Platform::Testing::TempContent folder;
  Write(folder.root() / "steps.json",
        R"([{"wait": 100}, {"tap": "Canvas/PlayButton"}, {"shot": "shots/demo.png"},
            {"until": "screen:CardScreen", "timeout": 200}])");
  const Result r = Kelo(folder.root(),
                        "--scene demo --script steps.json --report report.json --seed 3 --headless "
                        "--width 270 --height 480 --data-dir data --config-dir config --lang en");
  EXPECT_EQ(r.code, 3) << r.err;
  EXPECT_NE(r.err.find("step 3"), std::string::npos) << r.err;
  EXPECT_TRUE(fs::exists(folder.root() / "shots" / "demo.png"));
  std::ifstream in(folder.root() / "report.json");
  const auto report = nlohmann::json::parse(in);
  for (const char* field : {"frames", "game_ms", "screen", "table_card", "round", "answers", "deaths",
                            "frame_cpu_ms", "errors", "result", "failure"})
    EXPECT_TRUE(report.contains(field)) << field;
  EXPECT_EQ(report["result"], "timeout");
  EXPECT_EQ(report["errors"], nlohmann::json::array());
  EXPECT_EQ(report["frames"], 6 + 2 + 12);
  // --lang is stored as the player's choice, in the preferences folder given.
  std::ifstream preferences(folder.root() / "config" / "preferences.json");
  EXPECT_EQ(nlohmann::json::parse(preferences)["kelo_lang"], "en");
}

}  // namespace
