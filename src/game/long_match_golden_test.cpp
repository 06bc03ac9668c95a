// A long scripted match on the shipped configuration, compared with a recorded run.
//
// The recording pins the observable behaviour of the whole engine over many matches
// (gameovers, reboots, acts, past history) so that optimisations of the tree, the rules,
// the logs and the serialiser can be checked against it. The player is scripted and both
// shared generators are seeded, so the run is the same on every build.
//
// Halfway, the game is "relaunched" as the phone does it: the real state goes through the
// object-graph serialiser and the engine is restored from the persisted dealer of a fresh
// game (the configuration asset's content), then the match goes on.
//
// testdata/long_match_checkpoints.json holds, every 100 rounds, a hash of the state dump
// and a few values; testdata/long_match_final_dump.json the whole dump after the last
// round. A failure names the first checkpoint that differs and the first differing places
// of the final dump. To record again after a deliberate change of behaviour, run the test
// with KELO_UPDATE_GOLDEN=1 and review the diff of testdata/.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/card_dealer.h"
#include "engine/engine_classes.h"
#include "game/card_states.h"
#include "game/card_table_state.h"
#include "game/game_classes.h"
#include "game/history_state.h"
#include "game/kelo_binary_factory.h"
#include "game/kelo_game_rule.h"
#include "game/kelo_game_service.h"
#include "game/kelo_json_factory.h"
#include "game/shipped_match_support.h"
#include "reflect/graph_io.h"

namespace ZeltCardKeloGame {
namespace {

namespace fs = std::filesystem;
using ZeltUtility::Json;

constexpr int kRounds = 2000;
constexpr int kRelaunchAfter = 1000;
constexpr int kCheckpointEvery = 100;
constexpr uint64_t kRuleSeed = 20240611;
constexpr uint64_t kStateSeed = 77;

fs::path SourceDir() {
  if (const char* root = std::getenv("KELO_SOURCE_DIR"); root && *root) return root;
  return fs::path(__FILE__).parent_path().parent_path().parent_path();
}

fs::path TestData(const std::string& name) { return SourceDir() / "src" / "game" / "testdata" / name; }

// FNV-1a, 64 bits: stable across platforms and builds, unlike std::hash.
std::string Fnv1a64(const std::string& bytes) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 0x100000001b3ull;
  }
  std::ostringstream out;
  out << std::hex << h;
  return out.str();
}

struct MatchRecord {
  Json checkpoints = Json::array();
  Json finalDump;
};

MatchRecord PlayRecordedMatch() {
  KeloGameRule::Rand().Seed(kRuleSeed);
  KeloGameState::Rand().Seed(kStateSeed);
  KeloJsonFactory json(ShippedConfiguration(SourceDir()));
  auto service = std::make_unique<KeloGameService>(json, nullptr);
  // What the configuration asset holds: the engine right after its first round.
  const std::string asset = SerializeCardDealer(*service->GetCardDealer());

  MatchRecord run;
  for (int round = 1; round <= kRounds; ++round) {
    PlayScriptedRound(*service, round);
    if (round % kCheckpointEvery == 0) {
      auto root = service->GameState();
      Json dump = ZeltCardGameEngine::DumpState(*root);
      Json point = Json::object();
      point["round"] = round;
      point["dump_fnv1a64"] = Fnv1a64(dump.dump());
      point["table_card"] = root->CardTable()->TableCard;
      point["match_round"] = root->History()->Round;
      point["days"] = root->History()->Days;
      point["matches"] = root->PastHistory()->TotalMatches;
      point["states"] = root->DeepCount();
      run.checkpoints.push_back(std::move(point));
      if (round == kRounds) run.finalDump = std::move(dump);
    }
    if (round == kRelaunchAfter) {
      const std::string saved = ZeltUtility::WriteGraph(*service->GameState());
      auto restored = ZeltUtility::ReadGraph<KeloRootState>(saved, GameClasses());
      KeloBinaryFactory binary(asset);
      service = std::make_unique<KeloGameService>(binary, restored);
    }
  }
  return run;
}

Json ReadJson(const fs::path& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error(path.string() + ": cannot open (record it with KELO_UPDATE_GOLDEN=1)");
  return Json::parse(in);
}

void WriteJson(const fs::path& path, const Json& value) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path);
  out << value.dump(1) << "\n";
  if (!out) throw std::runtime_error(path.string() + ": cannot write");
}

TEST(LongMatchGoldenTest, TwoThousandRoundsReplayTheRecordedMatch) {
  const MatchRecord run = PlayRecordedMatch();
  const fs::path checkpointsFile = TestData("long_match_checkpoints.json");
  const fs::path dumpFile = TestData("long_match_final_dump.json");

  if (const char* update = std::getenv("KELO_UPDATE_GOLDEN"); update && std::string(update) == "1") {
    WriteJson(checkpointsFile, run.checkpoints);
    WriteJson(dumpFile, run.finalDump);
    GTEST_SKIP() << "recorded " << checkpointsFile << " and " << dumpFile;
  }

  const Json expected = ReadJson(checkpointsFile);
  ASSERT_EQ(expected.size(), run.checkpoints.size());
  for (size_t i = 0; i < expected.size(); ++i)
    ASSERT_EQ(expected[i], run.checkpoints[i])
        << "the match first differs from the recording between round "
        << (i == 0 ? 0 : expected[i - 1]["round"].get<int>()) << " and round " << expected[i]["round"];

  const Json expectedDump = ReadJson(dumpFile);
  if (expectedDump != run.finalDump) {
    Json patch = Json::diff(expectedDump, run.finalDump);
    std::ostringstream places;
    for (size_t i = 0; i < patch.size() && i < 5; ++i) places << "\n  " << patch[i].dump();
    FAIL() << "the final dump differs from the recording (" << patch.size() << " changes), first:" << places.str();
  }
}

}  // namespace
}  // namespace ZeltCardKeloGame
