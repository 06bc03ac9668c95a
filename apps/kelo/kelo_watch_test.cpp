// `kelo --watch` headless in a child process, on a copy of the shipped content that the script
// edits while the game runs (seed 11: the fourth card is "reporter_poll", after "broker_intro"
// was answered with "0"):
//   a card's text changed in the English table: the new text on the same card, same round;
//   a rule changed (broker_intro's "0" gives 35 to "ex" instead of 15): after the replay the same
//     card and round, and "ex" 20 higher;
//   a broken document: the overlay names the file and the place, the error is logged, and the
//     game goes on answering; fixed, the overlay's problem goes and the rules replay to the round
//     reached meanwhile.
// The player's own data folder (KELO_DATA_DIR) is never written: the run plays on a scratch
// folder, which is gone after it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/test_support.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using Kelo::Platform::Testing::RunCommand;
using Kelo::Platform::Testing::SourceContent;

constexpr const char* kWatchScript = R"([
  {"until": "scene:loading", "timeout": 5000},
  {"tap": "Canvas/Tap", "timeout": 15000},
  {"until": "scene:game", "timeout": 20000},
  {"until": "card", "timeout": 20000},
  {"answer": 0}, {"until": "card"}, {"answer": 1}, {"until": "card"}, {"answer": 0}, {"until": "card"},
  {"snapshot": "start"},
  {"edit": "i18n/en.json", "replace": ["Poll: 52% of citizens think you are a toaster.",
                                       "Poll: 61% of citizens think you are a kettle."]},
  {"until": "reload", "timeout": 120000}, {"wait": 300},
  {"snapshot": "text"},
  {"edit": "config/act0.json", "replace": ["              15,\n              -6", "              35,\n              -6"]},
  {"until": "reload", "timeout": 120000}, {"wait": 1000},
  {"snapshot": "rule"},
  {"edit": "config/base.json", "replace": ["\"StateID\": \"Transformers\",", "\"StateID\": \"Transformers\",,"]},
  {"until": "reload", "timeout": 120000},
  {"snapshot": "broken"},
  {"answer": 1}, {"until": "card"},
  {"snapshot": "played"},
  {"edit": "config/base.json", "replace": ["\"StateID\": \"Transformers\",,", "\"StateID\": \"Transformers\","]},
  {"until": "reload", "timeout": 120000}, {"wait": 1000},
  {"snapshot": "fixed"}
])";

std::string WatchRunText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool Contains(const json& text, const std::string& part) {
  return text.is_string() && text.get<std::string>().find(part) != std::string::npos;
}

TEST(KeloWatchTest, TextsRulesAndBrokenContentWhileTheGamePlays) {
  if (!fs::exists(SourceContent() / "scenes" / "game.json")) GTEST_SKIP() << "no game scene yet";
  Kelo::Platform::Testing::TempContent folder;
  const fs::path content = folder.root() / "content";
  fs::copy(SourceContent(), content, fs::copy_options::recursive);
  const fs::path script = folder.root() / "watch.json";
  std::ofstream(script) << kWatchScript;
  const fs::path player = folder.root() / "player";  // the player's own folders
  const fs::path report = folder.root() / "report.json";
  const fs::path err = folder.root() / "stderr.txt";
  const std::string command = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy KELO_DATA_DIR='" + player.string() +
                              "/data' KELO_CONFIG_DIR='" + player.string() + "/config' '" KELO_BINARY
                              "' --watch --content '" + content.string() + "' --script '" + script.string() +
                              "' --report '" + report.string() +
                              "' --lang en --seed 11 --headless --no-audio --width 270 --height 480 2>'" +
                              err.string() + "' >/dev/null";
  ASSERT_EQ(RunCommand(command), 0) << command << "\n" << WatchRunText(err);
  const json r = json::parse(WatchRunText(report));
  ASSERT_EQ(r["result"], "ok") << r.value("failure", "");
  const json& s = r["snapshots"];

  const json& start = s["start"];
  ASSERT_EQ(start["table_card"], "reporter_poll") << "the script's edits are written for seed 11's cards";
  EXPECT_EQ(start["watch"]["overlay"], nullptr);

  EXPECT_EQ(s["text"]["table_card"], start["table_card"]);
  EXPECT_EQ(s["text"]["round"], start["round"]);
  EXPECT_EQ(s["text"]["card"]["question"], "Poll: 61% of citizens think you are a kettle. Your response?");
  EXPECT_TRUE(Contains(s["text"]["watch"]["overlay"], "Texts reloaded")) << s["text"]["watch"].dump(2);

  const json& rule = s["rule"];
  EXPECT_EQ(rule["table_card"], start["table_card"]);
  EXPECT_EQ(rule["round"], start["round"]);
  EXPECT_EQ(rule["indicators"]["ex"].get<int>(), start["indicators"]["ex"].get<int>() + 20);
  EXPECT_EQ(rule["indicators"]["an"], start["indicators"]["an"]);
  const json& replay = rule["watch"]["reloads"].back()["replay"];
  EXPECT_EQ(replay["answers"], replay["of"]) << replay.dump();
  EXPECT_TRUE(Contains(rule["watch"]["overlay"], "replayed to round " + std::to_string(start["round"].get<int>())))
      << rule["watch"]["overlay"];

  const json& broken = s["broken"];
  EXPECT_TRUE(broken["watch"]["broken"].get<bool>());
  EXPECT_TRUE(Contains(broken["watch"]["overlay"], "base.json: parse error at line")) << broken["watch"]["overlay"];
  EXPECT_EQ(s["played"]["round"].get<int>(), start["round"].get<int>() + 1) << "the game goes on while broken";

  const json& fixed = s["fixed"];
  EXPECT_FALSE(fixed["watch"]["broken"].get<bool>());
  EXPECT_FALSE(Contains(fixed["watch"]["overlay"], "problem")) << fixed["watch"]["overlay"];
  EXPECT_EQ(fixed["round"], s["played"]["round"]) << "replayed up to the answer given while broken";
  EXPECT_EQ(fixed["table_card"], s["played"]["table_card"]);

  ASSERT_EQ(r["errors"].size(), 1u) << r["errors"].dump(2);
  EXPECT_TRUE(Contains(r["errors"][0], "base.json")) << r["errors"][0];

  EXPECT_FALSE(fs::exists(player / "data")) << "the player's saves are not touched";
  EXPECT_FALSE(fs::exists(player / "config")) << "nor the player's preferences";
  const std::string log = WatchRunText(err);
  const auto at = log.find("saves in ");
  ASSERT_NE(at, std::string::npos) << log;
  const std::string scratch = log.substr(at + 9, log.find(')', at) - at - 9);
  EXPECT_FALSE(scratch.empty());
  EXPECT_FALSE(fs::exists(fs::path(scratch).parent_path())) << "the scratch folder goes with the game: " << scratch;
}

}  // namespace
