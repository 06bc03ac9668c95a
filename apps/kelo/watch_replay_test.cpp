// The replay of a match on a rebuilt engine, with the shipped configuration: the same
// documents give the same match to the last state and draw; a changed rule shows its effect on
// the same card; a match that takes another road stops before it; a resumed match replays from
// its saved state.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/engine_classes.h"
#include "game/card_table_state.h"
#include "game/kelo_game_rule.h"
#include "game/kelo_game_state.h"
#include "game/kelo_json_factory.h"
#include "platform/test_support.h"
#include "watch_content.h"
#include "watch_replay.h"

namespace {

using KeloApp::GeneratorStates;
using KeloApp::MatchRecord;
using ZeltCardKeloGame::KeloGameService;
using ZeltUtility::Json;

std::string ReplayTableCard(KeloGameService& service) { return service.GameState()->CardTable()->TableCard; }

// Searches the dumped state, so it sees the rate as the state's JSON shows it. An unknown
// indicator marks the test failed but lets it run on with -1, because ADD_FAILURE, unlike FAIL,
// may be used in a function that returns a value.
int Rate(KeloGameService& service, const std::string& indicator) {
  const Json tree = ZeltCardGameEngine::DumpState(*service.GameState());
  for (const auto& node : tree["Children"])
    if (node["ID"] == "Indicators")
      for (const auto& child : node["Children"])
        if (child["ID"] == indicator) return child["Properties"]["Rate"];
  ADD_FAILURE() << "no indicator " << indicator;
  return -1;
}

bool SameDraws(const GeneratorStates& a, const GeneratorStates& b) { return a.rules == b.rules && a.states == b.states; }

class WatchReplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto content = Kelo::Platform::Testing::SourceContent();
    documents_ = KeloApp::ReadConfigurationDocuments(KeloApp::ConfigurationDocuments(content));
    // Fixed seeds make each run draw alike. They must be set before `build` is recorded, since
    // `build` holds the states from just before the engine is constructed and `play` those from
    // just after, ahead of the first answer.
    ZeltCardKeloGame::KeloGameRule::Rand().Seed(21);
    ZeltCardKeloGame::KeloGameState::Rand().Seed(22);
    record_.build = GeneratorStates::Now();
    ZeltCardKeloGame::KeloJsonFactory factory(documents_);
    live_ = std::make_shared<KeloGameService>(factory, nullptr);
    record_.play = GeneratorStates::Now();
  }
  // Plays the live match on, recording: the card's last response, or `response` when given.
  void Answer(const std::string& response = {}) {
    // Card and answer are read before CatchResponse, because playing the answer may put another
    // card on the table.
    const std::string card = ReplayTableCard(*live_);
    const auto& responses = live_->CardData(card)->Responses;
    std::string chosen = response;
    if (chosen.empty())
      for (const auto& id : responses) chosen = id;
    record_.answers.push_back({card, chosen});
    live_->CatchResponse(card, chosen);
  }
  // Returns a reference into documents_, so an edit made through it reaches the next Replay. It
  // throws when the card is absent, as there is nothing to refer to.
  Json& Card(const std::string& id) {
    for (auto& document : documents_)
      if (document.contains("Cards"))
        for (auto& card : document["Cards"])
          if (card["CardID"] == id) return card;
    throw std::runtime_error("no card " + id);
  }

  std::vector<Json> documents_;
  MatchRecord record_;
  std::shared_ptr<KeloGameService> live_;
};

TEST_F(WatchReplayTest, TheSameDocumentsReplayTheMatchToItsLastStateAndDraw) {
  for (int i = 0; i < 8; ++i) Answer();
  // Taken before the generators are disturbed below; the last check needs the live match's own end
  // point.
  const GeneratorStates after = GeneratorStates::Now();
  GeneratorStates{}.Restore();  // whatever the game drew since, the replay draws as the match did
  const auto replay = KeloApp::Replay(documents_, record_);
  EXPECT_EQ(replay.replayed, 8u);
  EXPECT_EQ(replay.stop, "");
  EXPECT_EQ(ZeltCardGameEngine::DumpState(*replay.service->GameState()),
            ZeltCardGameEngine::DumpState(*live_->GameState()));
  EXPECT_TRUE(SameDraws(GeneratorStates::Now(), after)) << "the rebuilt match draws on as the old one would";
}

TEST_F(WatchReplayTest, AChangedRuleShowsOnTheSameCard) {
  // The first card's answer "1" moves "ai" by -5 (amplified by the Automata's transformer).
  ASSERT_EQ(ReplayTableCard(*live_), "intro");
  Answer("1");
  const int ai = Rate(*live_, "ai");
  for (auto& rule : Card("intro")["ResponseRules"])
    if (rule["Class"] == "AlterIndicatorRule") rule["Parameters"]["Values"] = Json::array({2, -15});
  const auto replay = KeloApp::Replay(documents_, record_);
  EXPECT_EQ(replay.replayed, 1u);
  EXPECT_EQ(ReplayTableCard(*replay.service), ReplayTableCard(*live_));
  // With a fifth added, -5 counts as -6 and -15 as -18, so the replayed rate ends 12 below the
  // live one.
  EXPECT_EQ(Rate(*replay.service, "ai"), ai - 12) << "ten more, and a fifth of it";
}

TEST_F(WatchReplayTest, AMatchThatTakesAnotherRoadStopsBeforeIt) {
  for (int i = 0; i < 4; ++i) Answer();
  MatchRecord otherCard = record_;
  // Answers 0 and 1 still fit, so two are replayed and the table is left showing the card that
  // answer 2 was really given to.
  otherCard.answers[2].card = "not_dealt";
  auto replay = KeloApp::Replay(documents_, otherCard);
  EXPECT_EQ(replay.replayed, 2u);
  EXPECT_NE(replay.stop.find("\"not_dealt\" was"), std::string::npos) << replay.stop;
  EXPECT_EQ(ReplayTableCard(*replay.service), record_.answers[2].card);

  MatchRecord noAnswer = record_;
  // Here the card matches but the answer does not exist on it, so only answer 0 is played.
  noAnswer.answers[1].response = "9";
  replay = KeloApp::Replay(documents_, noAnswer);
  EXPECT_EQ(replay.replayed, 1u);
  EXPECT_NE(replay.stop.find("no longer has the answer \"9\""), std::string::npos) << replay.stop;
}

TEST_F(WatchReplayTest, AResumedMatchReplaysFromItsSavedState) {
  for (int i = 0; i < 3; ++i) Answer();
  MatchRecord resumed;
  // A clone, because the live match plays on below and would otherwise change the recorded start.
  // The generators are taken at the same moment, so state and draws belong together.
  resumed.start = live_->GameState()->DeepClone();
  resumed.play = GeneratorStates::Now();
  for (int i = 0; i < 3; ++i) Answer();
  // The first three answers are already contained in the start state; only those from index 3 on
  // are replayed.
  resumed.answers.assign(record_.answers.begin() + 3, record_.answers.end());
  const Json start = ZeltCardGameEngine::DumpState(*resumed.start);
  const auto replay = KeloApp::Replay(documents_, resumed);
  EXPECT_EQ(replay.replayed, 3u);
  EXPECT_EQ(ZeltCardGameEngine::DumpState(*replay.service->GameState()),
            ZeltCardGameEngine::DumpState(*live_->GameState()));
  EXPECT_EQ(ZeltCardGameEngine::DumpState(*resumed.start), start) << "the record's start is left as it was";
}

}  // namespace
