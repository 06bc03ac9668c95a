// The game killed with SIGKILL at random moments of a scripted run, and started again after
// each kill: every start must show the last or the previous saved state, never a broken one.
//
// The run starts from a save a few answers before a match's last reboot (made by the terminal
// game), so that the moments fall mid-swipe, during saves, on the death screens and during
// the new game. Each killed run and each next start write the rounds they reach as they reach
// them (kelo --round-log). A next start must show a round that the runs before had reached as
// one of their last two (or the one after a reboot card, which a start answers at once), or,
// right after a game over, a new match; it must log no error; and it must show a game.
//
// KELO_KILLS sets the number of kills (8 by default; 50 for the long form, ctest -L long);
// KELO_KILL_SEED the moments.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/test_support.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct Entry {
  int round = -1;
  std::string card, death;
};

std::vector<Entry> ReadRounds(const fs::path& file) {
  std::vector<Entry> out;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    Entry e;
    if (fields >> e.round >> e.card >> e.death) out.push_back(e);
  }
  return out;
}

int EnvInt(const char* name, int fallback) {
  const char* value = std::getenv(name);
  return value && *value ? std::atoi(value) : fallback;
}

class KeloKillTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(Kelo::Platform::Testing::SourceContent() / "scenes" / "game.json"))
      GTEST_SKIP() << "no game scene yet";
    data_ = folder_.root() / "data";
    WriteScript("killed.json",
                R"([{"tap": "Canvas/Tap", "timeout": 15000},
                    {"play": 40, "policy": "random", "timeout": 900000}])");
    WriteScript("start.json",
                R"([{"tap": "Canvas/Tap", "timeout": 15000},
                    {"until": "scene:game", "timeout": 30000}, {"wait": 300}])");
  }

  void WriteScript(const std::string& name, const std::string& text) {
    std::ofstream(folder_.root() / name) << text;
  }

  // The game's command line over the test's data folder.
  std::vector<std::string> Command(const std::string& script, const fs::path& rounds,
                                   const fs::path& report, int seed) const {
    return {KELO_BINARY, "--script", (folder_.root() / script).string(), "--report", report.string(),
            "--round-log", rounds.string(), "--data-dir", data_.string(), "--config-dir",
            data_.string() + "-config", "--lang", "en", "--seed", std::to_string(seed), "--headless",
            "--no-audio", "--width", "270", "--height", "480"};
  }

  static pid_t Spawn(const std::vector<std::string>& args, const fs::path& log) {
    const pid_t pid = fork();
    if (pid == 0) {
      setenv("SDL_VIDEODRIVER", "offscreen", 1);
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      if (FILE* out = std::freopen(log.c_str(), "a", stdout)) (void)out;
      if (FILE* err = std::freopen(log.c_str(), "a", stderr)) (void)err;
      std::vector<char*> argv;
      for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    return pid;
  }

  static int Wait(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
  }

  Kelo::Platform::Testing::TempContent folder_;
  fs::path data_;
};

TEST_F(KeloKillTest, EveryStartAfterAKillShowsTheLastOrThePreviousSavedState) {
  // 85 answers at the upper left with seed 5: six before the match's last reboot.
  std::string keys;
  for (int i = 0; i < 85; ++i) keys += i ? ",1" : "1";
  ASSERT_EQ(std::system(("'" KELO_TOOL_BINARY "' play --data-dir '" + data_.string() +
                         "' --config-dir '" + data_.string() + "-config' --seed 5 --lang en --answers " +
                         keys + " > /dev/null 2>&1")
                            .c_str()),
            0);

  const int kills = EnvInt("KELO_KILLS", 8);
  std::mt19937 moments(static_cast<unsigned>(EnvInt("KELO_KILL_SEED", 19)));
  std::vector<Entry> history;  // every round reached, in order, over all the runs
  int newMatches = 0, deathScreens = 0;

  for (int k = 0; k <= kills; ++k) {
    // A start: it must load a state the runs before had reached.
    const fs::path startRounds = folder_.root() / ("start" + std::to_string(k) + ".rounds");
    const fs::path report = folder_.root() / ("start" + std::to_string(k) + ".report");
    const fs::path log = folder_.root() / "game.log";
    ASSERT_EQ(Wait(Spawn(Command("start.json", startRounds, report, 100 + k), log)), 0)
        << "start " << k << " (see " << log << ")";
    std::ifstream in(report);
    const json started = json::parse(in);
    EXPECT_EQ(started["errors"], json::array()) << "start " << k << ": " << started["errors"].dump(2);
    const auto loaded = ReadRounds(startRounds);
    ASSERT_FALSE(loaded.empty()) << "start " << k << " shows no game";
    if (!history.empty()) {
      const int round = loaded.front().round;
      const std::size_t n = history.size();
      bool allowed = false;
      for (std::size_t back = 1; back <= 2 && back <= n; ++back) {
        const Entry& saved = history[n - back];
        allowed = allowed || round == saved.round ||
                  // A start on a reboot card answers it at once, before its first frame.
                  (saved.death == "reboot" && round == saved.round + 1);
      }
      // After a game over the save is the new match's.
      const bool afterGameOver = history[n - 1].death == "gameover" ||
                                 (n >= 2 && history[n - 2].death == "gameover");
      if (!allowed && afterGameOver && round < history[n - 1].round) {
        allowed = true;
        ++newMatches;
      }
      std::string tail;
      for (std::size_t i = n >= 4 ? n - 4 : 0; i < n; ++i)
        tail += std::to_string(history[i].round) + " " + history[i].card + ", ";
      EXPECT_TRUE(allowed) << "start " << k << " loaded round " << round << " ("
                           << loaded.front().card << "); the last rounds reached: " << tail;
      if (loaded.front().death != "-") ++deathScreens;
    }
    history.insert(history.end(), loaded.begin(), loaded.end());
    if (k == kills) break;

    // A run killed at a random moment: up to six seconds in, past the start's second or so.
    const fs::path rounds = folder_.root() / ("run" + std::to_string(k) + ".rounds");
    const pid_t pid = Spawn(Command("killed.json", rounds, folder_.root() / "run.report", k), log);
    const int ms = std::uniform_int_distribution<int>(300, 6000)(moments);
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    kill(pid, SIGKILL);
    Wait(pid);
    const auto reached = ReadRounds(rounds);
    history.insert(history.end(), reached.begin(), reached.end());
  }
  RecordProperty("new_matches", newMatches);
  RecordProperty("death_screens", deathScreens);
}

// Closing the window (SIGTERM, which SDL turns into the window's close) the moment an answer
// is made keeps that answer: the game finishes its save before it closes.
TEST_F(KeloKillTest, ClosingRightAfterAnAnswerKeepsIt) {
  const fs::path log = folder_.root() / "game.log";
  for (int close = 0; close < 4; ++close) {
    const fs::path rounds = folder_.root() / ("closed" + std::to_string(close) + ".rounds");
    const pid_t pid = Spawn(Command("killed.json", rounds, folder_.root() / "run.report", close), log);
    // The second round line is the first answer of this run (the first is the state loaded).
    std::size_t seen = 0;
    for (int i = 0; i < 60000 && seen < 2; ++i) {
      std::this_thread::sleep_for(std::chrono::microseconds(500));
      seen = ReadRounds(rounds).size();
    }
    kill(pid, SIGTERM);
    Wait(pid);
    const auto reached = ReadRounds(rounds);
    ASSERT_GE(reached.size(), 2u) << "run " << close << " answered nothing (see " << log << ")";

    const fs::path started = folder_.root() / ("reopened" + std::to_string(close) + ".rounds");
    ASSERT_EQ(Wait(Spawn(Command("start.json", started, folder_.root() / "start.report", 50 + close), log)), 0);
    const auto loaded = ReadRounds(started);
    ASSERT_FALSE(loaded.empty());
    EXPECT_EQ(loaded.front().round, reached.back().round)
        << "closed " << close << ": the answer of round " << reached.back().round << " was lost";
  }
}

}  // namespace
