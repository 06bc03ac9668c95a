// The game played to the end through real input, headless, as CI runs it: the binary in a child
// process on the shipped content, with small frames (270 x 480) so that a run takes seconds.
//
//   a fresh data folder: loading, tap to continue, forty answers and more by slow drags and
//     flicks to every corner the cards offer, the dice cards met on the way (ci_fresh.json);
//     the indicator board then shows the rates and the law level of the saved match;
//   the same folder again: the match resumes where it was (ci_resume.json), and goes on by
//     keys (ci_keys.json);
//   a save one answer before the last reboot of a match (made by the terminal game): the
//     reboot, the game over and the new game, the death screens' buttons pressed by keys
//     (ci_deaths.json);
//   a fresh data folder: the bar's tabs tapped to the law screen and back, from one tab to
//     another, a second tap on a tab, an answer, the law screen again (ci_city.json);
//   a save of a match that follows a game over: the restart through the menu's confirmation
//     starts a new match without the past history (ci_menu_restart.json);
//   a card of a later act forced through the debug panel, shown next (ci_debug.json);
//   the same game over, then the achievements screen, and a restart that opens it twice: the
//     badges and stamps shown are those of the saved logs (ci_badges*.json).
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
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/test_support.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;


using Kelo::Platform::Testing::RunCommand;
using Kelo::Platform::Testing::SourceContent;

class KeloGameRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(SourceContent() / "scenes" / "game.json")) GTEST_SKIP() << "no game scene yet";
  }

  // Plays content/scripts/NAME on the data folder `data`; returns the report.
  json Play(const std::string& name, const fs::path& data) {
    const fs::path report = folder_.root() / (name + ".report");
    const std::string command =
        "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" KELO_BINARY "' --script '" +
        (SourceContent() / "scripts" / name).string() + "' --report '" + report.string() +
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

  // The rate of each indicator in the match saved in `data` (the terminal tool decrypts it).
  json SavedIndicators(const fs::path& data) {
    const fs::path dump = folder_.root() / "saved.json";
    EXPECT_EQ(RunCommand("'" KELO_TOOL_BINARY "' inspect-save '" + (data / "data").string() + "' > '" +
                         dump.string() + "' 2>/dev/null"),
              0);
    std::ifstream in(dump);
    const json root = json::parse(in, nullptr, false);
    json rates = json::object();
    if (root.is_discarded()) return rates;
    for (const auto& node : root["Children"])
      if (node["ID"] == "Indicators")
        for (const auto& indicator : node["Children"])
          rates[indicator["ID"].get<std::string>()] = indicator["Properties"]["Rate"];
    return rates;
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
    std::ifstream missionsFile(SourceContent() / "db" / "missions.json");
    const json missions = json::parse(missionsFile)["missions"];
    std::ifstream achievementsFile(SourceContent() / "db" / "achievements.json");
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

  // The board shows the engine's rates and law level, as the saved match holds them.
  const json saved = SavedIndicators(data);
  ASSERT_TRUE(report.contains("indicators")) << report.dump(2);
  for (const char* code : {"ex", "an", "ai", "law"})
    EXPECT_EQ(report["indicators"][code], saved[code]) << code << ": " << report["indicators"].dump();

  const json resumed = Play("ci_resume.json", data);
  EXPECT_EQ(resumed["table_card"], report["table_card"]);
  EXPECT_EQ(resumed["round"], report["round"]);
  EXPECT_EQ(resumed["errors"], json::array()) << resumed["errors"].dump(2);

  // And by keys: a corner's number tilts the card, Enter or Space lets it go, Escape takes a
  // tilt back without an answer; Escape (or the back key) then leaves the law, roadmap and
  // achievements screens for the card and closes the menu, each step waiting for its result
  // (ci_keys.json).
  const json keyed = Play("ci_keys.json", data);
  ASSERT_EQ(keyed.value("result", ""), "ok") << keyed.dump(2);
  ExpectEveryScriptedAnswerFromItsCorner(keyed);
  ASSERT_EQ(keyed["answers"].size(), 2u) << keyed["answers"].dump(2);
  EXPECT_EQ(keyed["answers"][0].value("corner", -1), 1);
  EXPECT_EQ(keyed["answers"][1].value("corner", -1), 0) << "after Escape, the next tilt's answer";
  for (const auto& answer : keyed["answers"]) EXPECT_EQ(answer.value("by", ""), "key");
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

TEST_F(KeloGameRunTest, TheBarsTabsLeadToTheirScreensAndBackToTheCard) {
  const json report = Play("ci_city.json", folder_.root() / "city");
  ASSERT_EQ(report.value("result", ""), "ok") << report.dump(2);
  EXPECT_EQ(report["errors"], json::array()) << report["errors"].dump(2);
  EXPECT_EQ(report["screen"], "LawScreen1");
  const json& city = report["city"];
  EXPECT_EQ(city["shown"], true);
  EXPECT_EQ(city["last_tab"], "law");
  EXPECT_EQ(city["play_landed"], false);
  EXPECT_EQ(city["animation_played"], true);
  EXPECT_EQ(city["skylights"], json::array({1.0, 1.0})) << "the lights are up after a second";
  EXPECT_FALSE(city["title"].get<std::string>().empty());
  EXPECT_EQ(city["year"].get<std::string>().size(), 4u);
}

// The entries of the past history's log `name` in the save file at `file` (its whole-log count).
int PastLogEntries(const fs::path& file, const std::string& name, const fs::path& dump) {
  const std::string command = "'" KELO_TOOL_BINARY "' inspect-save '" + file.string() + "' > '" +
                              dump.string() + "' 2>/dev/null";
  if (RunCommand(command) != 0) return -1;
  std::ifstream in(dump);
  const json root = json::parse(in);
  auto child = [](const json& node, const std::string& id) -> const json& {
    for (const auto& c : node["Children"])
      if (c["ID"] == id) return c;
    throw std::runtime_error("no state " + id);
  };
  const json& log = child(child(child(root, "PastHistory"), "Log"), name);
  return log["Properties"]["Stats"]["-1"]["EntryCount"].get<int>();
}

TEST_F(KeloGameRunTest, ARestartThroughTheMenuStartsANewMatchWithoutThePastHistory) {
  // With seed 5 the terminal game's 91st upper-left answer ends its first match; four more
  // leave a match whose past history holds the first match's five reboots and its achievements.
  const fs::path data = folder_.root() / "restart";
  std::string keys;
  for (int i = 0; i < 95; ++i) keys += i ? ",1" : "1";
  ASSERT_EQ(RunCommand("'" KELO_TOOL_BINARY "' play --data-dir '" + data.string() + "' --config-dir '" +
                data.string() + "-config' --seed 5 --lang en --answers " + keys + " > /dev/null 2>&1"),
            0);
  const fs::path dump = folder_.root() / "save.json";
  ASSERT_EQ(PastLogEntries(data / "data", "Reboot", dump), 5);
  ASSERT_GT(PastLogEntries(data / "data", "Achievements", dump), 0);

  // The menu, the restart row, cancel, the restart row, confirm; then one answer.
  const json report = Play("ci_menu_restart.json", data);
  ASSERT_EQ(report.value("result", ""), "ok") << report.dump(2);
  EXPECT_EQ(report["errors"], json::array()) << report["errors"].dump(2);
  ASSERT_EQ(report["answers"].size(), 1u);
  EXPECT_EQ(report["answers"][0]["card"], "intro") << "the first card of a first match, not the welcome back";
  EXPECT_EQ(report["round"], 2) << "the first round was answered";
  EXPECT_EQ(PastLogEntries(data / "data", "Reboot", dump), 0);
  EXPECT_EQ(PastLogEntries(data / "data", "Achievements", dump), 0);
  EXPECT_FALSE(fs::exists(data / "data_tmp"));
}

TEST_F(KeloGameRunTest, ACardForcedThroughTheDebugPanelIsDealtNext) {
  {
    std::ifstream menu(SourceContent() / "scenes" / "prefabs" / "menu.json");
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

// The names the log at `path` (IDs from the root) of a dumped state tree recorded.
std::set<std::string> Logged(const json& tree, const std::vector<std::string>& path) {
  const json* node = &tree;
  for (const auto& id : path) {
    const json* next = nullptr;
    if (const auto children = node->find("Children"); children != node->end())
      for (const auto& child : *children)
        if (child.value("ID", "") == id) next = &child;
    if (!next) return {};
    node = next;
  }
  std::set<std::string> names;
  const auto properties = node->find("Properties");
  if (properties == node->end()) return names;
  for (const auto& record : properties->value("Records", json::array()))
    if (record["Name"].is_string()) names.insert(record["Name"].get<std::string>());
  return names;
}

TEST_F(KeloGameRunTest, TheBadgesAndStampsShowTheSavedLogsAcrossAGameOverAndARestart) {
  const fs::path data = folder_.root() / "badges";
  std::string keys;
  for (int i = 0; i < 90; ++i) keys += i ? ",1" : "1";
  ASSERT_EQ(RunCommand("'" KELO_TOOL_BINARY "' play --data-dir '" + data.string() + "' --config-dir '" +
                data.string() + "-config' --seed 5 --lang en --answers " + keys + " > /dev/null 2>&1"),
            0);
  // What the engine logged, this match and the past ones, read from the save.
  auto logs = [&] {
    const fs::path dump = folder_.root() / "tree.json";
    EXPECT_EQ(RunCommand("'" KELO_TOOL_BINARY "' inspect-save '" + (data / "data").string() + "' > '" +
                         dump.string() + "' 2>/dev/null"),
              0);
    std::ifstream in(dump);
    const json tree = json::parse(in);
    std::set<std::string> achievements = Logged(tree, {"Log", "Achievements"});
    achievements.merge(Logged(tree, {"PastHistory", "Log", "Achievements"}));
    std::set<std::string> characters;
    for (const auto& name : Logged(tree, {"Log", "Characters"})) characters.insert(name.substr(0, name.find(':')));
    for (const auto& name : Logged(tree, {"PastHistory", "Log", "Characters"}))
      characters.insert(name.substr(0, name.find(':')));
    return std::pair{achievements, characters};
  };
  auto check = [&](const json& report) {
    SCOPED_TRACE(report.dump());
    const auto [achievements, characters] = logs();
    std::set<std::string> shown;
    for (const auto& badge : report["badges"]) shown.insert(badge["id"].get<std::string>());
    EXPECT_EQ(shown, achievements);
    EXPECT_FALSE(achievements.empty());
    std::set<std::string> met, past;
    for (const auto& stamp : report["stamps"]) {
      if (stamp["state"] != "undiscovered") met.insert(stamp["name"].get<std::string>());
      if (stamp["state"] == "past") past.insert(stamp["name"].get<std::string>());
    }
    EXPECT_EQ(met, characters);
    EXPECT_FALSE(past.empty()) << "the first match's characters are of the past now";
  };

  const json first = Play("ci_badges.json", data);
  ASSERT_EQ(first.value("result", ""), "ok") << first.dump(2);
  EXPECT_EQ(first["errors"], json::array()) << first["errors"].dump(2);
  check(first);

  const json again = Play("ci_badges_again.json", data);
  ASSERT_EQ(again.value("result", ""), "ok") << again.dump(2);
  EXPECT_EQ(again["errors"], json::array()) << again["errors"].dump(2);
  check(again);
  for (const auto& badge : again["badges"]) EXPECT_FALSE(badge["fresh"].get<bool>()) << badge.dump();
  for (const auto& stamp : again["stamps"]) EXPECT_NE(stamp["state"], "fresh") << stamp.dump();
}

}  // namespace
