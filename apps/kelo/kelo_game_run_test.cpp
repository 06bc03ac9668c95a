// The game played to the end through real input, headless, as CI runs it: the binary in a child
// process on the shipped content, with small frames (270 x 480) so that a run takes seconds.
//
//   a fresh data folder: loading, tap to continue, forty answers and more by slow drags and
//     flicks to every corner the cards offer, the dice cards met on the way (ci_fresh.json);
//   the same folder again: the match resumes where it was (ci_resume.json);
//   a save one answer before the last reboot of a match (made by the terminal game): the
//     reboot, the game over and the new game (ci_deaths.json).
// Every answer must be the response of the corner dragged to, and no error may be logged.
// Skipped while the content has no game scene.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>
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

  // The saved match of `data` as the engine holds it (kelo-tool inspect-save).
  json SavedTree(const fs::path& data) {
    const fs::path out = folder_.root() / "tree.json";
    EXPECT_EQ(RunCommand("'" KELO_TOOL_BINARY "' inspect-save '" + (data / "data").string() + "' > '" +
                         out.string() + "' 2>/dev/null"),
              0);
    std::ifstream in(out);
    return in ? json::parse(in) : json::object();
  }
  static const json& Child(const json& node, const std::string& id) {
    for (const auto& child : node["Children"])
      if (child["ID"] == id) return child;
    throw std::runtime_error("no state " + id);
  }

  // The names logged on a page of a log.
  static std::set<std::string> PageNames(const json& log, int page) {
    std::set<std::string> names;
    const std::string key = std::to_string(page);
    if (!log["Indexes"].contains(key) || !log["Stats"].contains(key)) return names;
    const int start = log["Indexes"][key];
    const int count = log["Stats"][key]["EntryCount"];
    for (int i = start; i < start + count; ++i) names.insert(log["Records"][i]["Name"].get<std::string>());
    return names;
  }

  // What the roadmap must show for the saved match: for each act reached, the act's missions
  // accomplished on its page of the missions log (page 3 + act) out of the act's missions, and
  // the achievements on its page of the achievements log that belong to the act or to none.
  json RoadmapOfLogs(const fs::path& data) {
    const json tree = SavedTree(data);
    const int currentAct = Child(tree, "History")["Properties"]["Act"];
    const json& missionsLog = Child(Child(tree, "Log"), "Missions")["Properties"];
    const json& achievementsLog = Child(Child(tree, "Log"), "Achievements")["Properties"];
    std::ifstream missionsFile(Content() / "db" / "missions.json");
    const json missions = json::parse(missionsFile)["missions"];
    std::ifstream achievementsFile(Content() / "db" / "achievements.json");
    const json achievements = json::parse(achievementsFile)["achievements"];
    json out = json::array();
    for (int act = 0; act <= currentAct; ++act) {
      std::set<std::string> ofAct, shown;
      for (const auto& mission : missions)
        if (mission["act"] == act) ofAct.insert(mission["id"].get<std::string>());
      for (const auto& achievement : achievements)
        if (achievement.value("act", -1) == act || achievement.value("act", -1) == -1)
          shown.insert(achievement["id"].get<std::string>());
      int accomplished = 0, achieved = 0;
      for (const auto& name : PageNames(missionsLog, 3 + act)) accomplished += ofAct.contains(name);
      for (const auto& name : PageNames(achievementsLog, 3 + act)) achieved += shown.contains(name);
      out.push_back({{"act", act}, {"missions", accomplished}, {"total", ofAct.size()},
                     {"achievements", achieved}});
    }
    return out;
  }
  // The report's roadmap without what the logs do not give (start years, fresh marks).
  static json Counts(const json& roadmap) {
    json out = json::array();
    for (const auto& milestone : roadmap)
      out.push_back({{"act", milestone["act"]}, {"missions", milestone["missions"]},
                     {"total", milestone["total"]}, {"achievements", milestone["achievements"]}});
    return out;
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
  // The roadmap of the first match, from the logs of its save.
  const json first = Play("ci_resume.json", data);
  ASSERT_EQ(first.value("result", ""), "ok") << first.dump(2);
  ASSERT_TRUE(first["roadmap"].is_array()) << first.dump(2);
  EXPECT_EQ(Counts(first["roadmap"]), RoadmapOfLogs(data)) << first["roadmap"].dump();
  EXPECT_GE(first["roadmap"].size(), 2u) << "the prepared match is past its first act";
  for (const auto& milestone : first["roadmap"]) EXPECT_FALSE(milestone["fresh"]) << milestone.dump();

  const json report = Play("ci_deaths.json", data);
  ASSERT_EQ(report.value("result", ""), "ok") << report.dump(2);
  // The new match's roadmap, rebuilt at the restart from its own logs.
  EXPECT_EQ(Counts(report["roadmap"]), RoadmapOfLogs(data)) << report["roadmap"].dump();
  EXPECT_EQ(report["roadmap"].size(), 1u) << "the new match is in its first act";
  ExpectEveryScriptedAnswerFromItsCorner(report);
  std::set<std::string> kinds;
  for (const auto& death : report["deaths"]) kinds.insert(death["kind"].get<std::string>());
  EXPECT_TRUE(kinds.contains("reboot")) << report["deaths"].dump();
  EXPECT_TRUE(kinds.contains("gameover")) << report["deaths"].dump();
  EXPECT_LT(report["round"].get<int>(), 20) << "a new match";
}

}  // namespace
