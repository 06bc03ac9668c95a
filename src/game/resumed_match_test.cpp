// A match saved and restored at any moment must play on exactly as the uninterrupted
// one: the phone may stop the game between any two answers. The tree goes through the
// object-graph serialiser, the engine is restored from the persisted dealer of a fresh
// game (the configuration asset), and both copies then meet the same random draws.
//
// What this guards beyond a dump comparison right after the restore: state that a dump
// does not show but later rounds depend on, such as the free slots of the deck and of
// the other ordered containers, which decide where a card put back into the deck lands
// and so which card a weighted draw picks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/card_dealer.h"
#include "engine/engine_classes.h"
#include "engine/random.h"
#include "game/game_classes.h"
#include "game/kelo_binary_factory.h"
#include "game/kelo_game_rule.h"
#include "game/kelo_game_service.h"
#include "game/kelo_json_factory.h"
#include "game/shipped_match_support.h"
#include "reflect/graph_io.h"

namespace ZeltCardKeloGame {
namespace {

using ZeltCardGameEngine::Random;

// KELO_SOURCE_DIR first, as CTest sets it: __FILE__ is relative when the compiler cache
// rewrites the paths below its base directory.
std::filesystem::path SourceDir() {
  if (const char* root = std::getenv("KELO_SOURCE_DIR"); root && *root) return root;
  return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
}

struct Draws {
  Random::State rule = KeloGameRule::Rand().GetState();
  Random::State state = KeloGameState::Rand().GetState();
  void Rewind() const {
    KeloGameRule::Rand().SetState(rule);
    KeloGameState::Rand().SetState(state);
  }
};

// Plays `rounds` scripted rounds from `first`; returns the table card after each and the
// dump at the end.
struct Stretch {
  std::vector<std::string> tableCards;
  ZeltUtility::Json dump;
};
Stretch Play(KeloGameService& service, int first, int rounds) {
  Stretch out;
  for (int round = first; round < first + rounds; ++round) {
    PlayScriptedRound(service, round);
    out.tableCards.push_back(service.GameState()->CardTable()->TableCard);
  }
  out.dump = ZeltCardGameEngine::DumpState(*service.GameState());
  return out;
}

TEST(ResumedMatch, PlaysOnAsTheUninterruptedMatchFromAnySavedRound) {
  KeloGameRule::Rand().Seed(4242);
  KeloGameState::Rand().Seed(99);
  KeloJsonFactory json(ShippedConfiguration(SourceDir()));
  KeloGameService service(json, nullptr);
  const std::string asset = SerializeCardDealer(*service.GetCardDealer());

  constexpr int kStretch = 150;
  int round = 1;
  // Saves early in the first match, deep into it, and in later matches (past history).
  for (int saveAt : {12, 140, 400, 700}) {
    Play(service, round, saveAt - round);
    round = saveAt;
    const std::string saved = ZeltUtility::WriteGraph(*service.GameState());
    auto restoredTree = ZeltUtility::ReadGraph<KeloRootState>(saved, GameClasses());
    KeloBinaryFactory binary(asset);
    KeloGameService resumed(binary, restoredTree);

    const Draws draws;
    const Stretch original = Play(service, round, kStretch);
    draws.Rewind();
    const Stretch again = Play(resumed, round, kStretch);
    for (int i = 0; i < kStretch; ++i)
      ASSERT_EQ(original.tableCards[i], again.tableCards[i])
          << "saved at round " << saveAt << ", the resumed match deals another card " << i + 1 << " rounds later";
    ASSERT_EQ(original.dump, again.dump) << "saved at round " << saveAt;
    round += kStretch;
  }
}

}  // namespace
}  // namespace ZeltCardKeloGame
