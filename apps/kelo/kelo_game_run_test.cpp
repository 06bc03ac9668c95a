// The game played to the end through real input, headless, as CI runs it: the binary in a child
// process on the shipped content, with small frames (270 x 480) so that a run takes seconds.
//
//   a fresh data folder: loading, tap to continue, forty answers and more by slow drags and
//     flicks to every corner the cards offer, the dice cards met on the way (ci_fresh.json);
//   the same folder again: the match resumes where it was (ci_resume.json);
//   a save one answer before the last reboot of a match (made by the terminal game): the
//     reboot, the game over and the new game (ci_deaths.json);
//   a card of a later act forced through the debug panel, shown next (ci_debug.json).
// Every answer must be the response of the corner dragged to, and no error may be logged.
// Skipped while the content has no game scene.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/test_support.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

fs::path Content() { return Kelo::Platform::Testing::SourceContent(); }

int RunCommand(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class KeloGameRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(Content() / "scenes" / "game.json")) GTEST_SKIP() << "no game scene yet";
  }

  // Plays content/scripts/NAME on the data folder `data`; returns the report.
  json Play(const std::string& name, const fs::path& data) {
    const fs::path report = folder_.root() / (name + ".report");
    const std::string command =
        "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" KELO_BINARY "' --script '" +
        (Content() / "scripts" / name).string() + "' --report '" + report.string() +
        "' --data-dir '" + data.string() + "' --config-dir '" + data.string() +
        "-config' --lang en --seed 11 --headless --no-audio --width 270 --height 480";
    EXPECT_EQ(RunCommand(command), 0) << command;
    std::ifstream in(report);
    return in ? json::parse(in) : json::object();
  }

  static void ExpectEveryScriptedAnswerFromItsCorner(const json& report) {
    for (const auto& answer : report["answers"]) {
      if (!answer.contains("corner")) continue;
      EXPECT_FALSE(answer.contains("expected")) << answer.dump();
    }
    EXPECT_EQ(report["errors"], json::array()) << report["errors"].dump(2);
  }

  Kelo::Platform::Testing::TempContent folder_;
};

TEST_F(KeloGameRunTest, AFreshMatchIsPlayedByDragsAndFlicksAndResumesOnTheNextStart) {
  const fs::path data = folder_.root() / "fresh";
  const json report = Play("ci_fresh.json", data);
  ASSERT_EQ(report.value("result", ""), "ok") << report.dump(2);
  EXPECT_GE(report["answers"].size(), 40u);
  ExpectEveryScriptedAnswerFromItsCorner(report);

  // Both ways of answering reached every corner that some card offered.
  std::set<int> offered;
  std::set<std::pair<int, std::string>> given;
  for (const auto& answer : report["answers"]) {
    if (!answer.contains("corner")) continue;
    for (int corner : answer["offered"]) offered.insert(corner);
    given.insert({answer["corner"].get<int>(), answer["by"].get<std::string>()});
  }
  EXPECT_GE(offered.size(), 2u);
  // The run passes a dice card: its answer comes from the die, not from a corner.
  EXPECT_TRUE(std::any_of(report["answers"].begin(), report["answers"].end(),
                          [](const json& answer) { return !answer.contains("corner"); }))
      << "no answer by the die";
  for (int corner : offered)
    for (const char* by : {"drag", "swipe"})
      EXPECT_TRUE(given.contains({corner, by})) << "corner " << corner << " by " << by;

  const json resumed = Play("ci_resume.json", data);
  EXPECT_EQ(resumed["table_card"], report["table_card"]);
  EXPECT_EQ(resumed["round"], report["round"]);
  EXPECT_EQ(resumed["errors"], json::array()) << resumed["errors"].dump(2);
}

TEST_F(KeloGameRunTest, AMatchEndsThroughARebootAndAGameOverIntoANewGame) {
  // The terminal game answers every card at the upper left: with seed 5 its 91st answer
  // brings the match's fifth reboot, which the game over follows.
  const fs::path data = folder_.root() / "deaths";
  std::string keys;
  for (int i = 0; i < 90; ++i) keys += i ? ",1" : "1";
  ASSERT_EQ(RunCommand("'" KELO_TOOL_BINARY "' play --data-dir '" + data.string() + "' --config-dir '" +
                data.string() + "-config' --seed 5 --lang en --answers " + keys + " > /dev/null 2>&1"),
            0);
  const json report = Play("ci_deaths.json", data);
  ASSERT_EQ(report.value("result", ""), "ok") << report.dump(2);
  ExpectEveryScriptedAnswerFromItsCorner(report);
  std::set<std::string> kinds;
  for (const auto& death : report["deaths"]) kinds.insert(death["kind"].get<std::string>());
  EXPECT_TRUE(kinds.contains("reboot")) << report["deaths"].dump();
  EXPECT_TRUE(kinds.contains("gameover")) << report["deaths"].dump();
  EXPECT_LT(report["round"].get<int>(), 20) << "a new match";
}

TEST_F(KeloGameRunTest, ACardForcedThroughTheDebugPanelIsDealtNext) {
  {
    std::ifstream menu(Content() / "scenes" / "prefabs" / "menu.json");
    const std::string text((std::istreambuf_iterator<char>(menu)), std::istreambuf_iterator<char>());
    if (text.find("\"DebugRow\"") == std::string::npos)
      GTEST_SKIP() << "the menu has no row that opens the debug panel yet";
  }
  const json report = Play("ci_debug.json", folder_.root() / "debug");
  ASSERT_EQ(report.value("result", ""), "ok") << report.dump(2);
  EXPECT_EQ(report["table_card"], "robot_soul") << "a card of act 2, on the table in act 0";
  ASSERT_EQ(report["answers"].size(), 1u);
  EXPECT_EQ(report["answers"][0]["answer"], "") << "the round is played without an answer";
  ASSERT_TRUE(report["debug_report"].is_string()) << "the panel is open at the end";
  const std::string text = report["debug_report"].get<std::string>();
  EXPECT_NE(text.find("Card: robot_soul, Character: robot:"), std::string::npos) << text;
  EXPECT_EQ(report["errors"], json::array()) << report["errors"].dump(2);
}

}  // namespace
