// Whole games played with the flow rules from a configuration document: the deck with
// its frozen and table cards, the calendar, requests served once, a reboot and a
// gameover, and the engine graph persisted in the middle of a match.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>

#include "engine/engine_classes.h"
#include "game/card_states.h"
#include "game/card_table_state.h"
#include "game/flow_test_support.h"
#include "game/history_state.h"
#include "game/indicator_state.h"
#include "game/kelo_binary_factory.h"
#include "game/kelo_game_service.h"
#include "game/log_state.h"
#include "game/request_states.h"

namespace ZeltCardKeloGame::flowtest {
namespace {

using ZeltUtility::Json;

// Three deck cards, with two frozen cards the deck holds exactly the one card that was
// neither answered last nor the round before. "c" lasts 10 days; "a" answered "1" asks
// for a reboot, "b" answered "1" for card "y", "c" answered "1" for a gameover.
Json GameDocument() {
  return Json::parse(R"({
    "Cards": [
      {"CardID": "a", "Parameters": {"Character": "mayor", "BaseWeight": 10},
       "DeckRules": [{"Class": "PutInDeck"}], "PickupRules": [{"Class": "MarkSeenCard"}],
       "ResponseRules": [{"Class": "MarkGivenResponse", "ResponseIDs": ["0", "1"]},
                         {"Class": "RequestReboot", "ResponseIDs": ["1"], "Parameters": {"Reason": "ex:high"}}]},
      {"CardID": "b", "Parameters": {"Character": "mayor"},
       "DeckRules": [{"Class": "PutInDeck", "Parameters": {"AlterWeigth": 5}}],
       "PickupRules": [{"Class": "MarkSeenCard"}],
       "ResponseRules": [{"Class": "MarkGivenResponse", "ResponseIDs": ["0", "1"]},
                         {"Class": "RequestCard", "ResponseIDs": ["1"], "Parameters": {"RequestedCard": "y"}}]},
      {"CardID": "c", "Parameters": {"Character": "clerk", "MinDays": 10, "MaxDays": 10},
       "DeckRules": [{"Class": "ZeltCardKeloGame.PutInDeckRule"}], "PickupRules": [{"Class": "MarkSeenCard"}],
       "ResponseRules": [{"Class": "MarkGivenResponse", "ResponseIDs": ["0", "1"]},
                         {"Class": "RequestGameover", "ResponseIDs": ["1"], "Parameters": {"Reason": "end"}}]},
      {"CardID": "y", "Parameters": {"IsFreezable": false},
       "ResponseRules": [{"Class": "MarkGivenResponse", "ResponseIDs": ["0"]}]}
    ],
    "InitRules": [{"Class": "InitCardBasedState"}],
    "RoundRules": [
      {"Class": "HandleGameover"},
      {"Class": "HandleReboot", "Parameters": {"ResetIndicators": ["ex"]}},
      {"Class": "IncreaseRound"},
      {"Class": "IncreaseDays", "Parameters": {"DealTypes": ["deck"], "MinDays": 1, "MaxDays": 3,
                                               "PrioritizeTableCard": true}},
      {"Class": "FreezeTableCard"}
    ],
    "DealRules": [
      {"Class": "DealRequestedCard", "Parameters": {"DealType": "request", "BreakSignal": 1}},
      {"Class": "DealWeightedRandomCard", "Parameters": {"DealType": "deck", "BreakSignal": 1}}
    ],
    "WrapupRules": [{"Class": "MarkSeenCharacter", "Parameters": {"DealTypes": ["deck"]}}]
  })");
}

struct Game {
  explicit Game(const Json& Document = GameDocument())
      : factory(std::vector<Json>{FlowDocument(), Document}, &FlowTestClasses()) {}

  KeloJsonFactory factory;
  KeloGameService service{factory, nullptr};
  std::shared_ptr<KeloRootState> root = service.GameState();

  std::string Table() { return root->CardTable()->TableCard; }
  void Answer(const std::string& response) { service.CatchResponse(Table(), response); }
  // Answers "0" until the card is on the table (the deck cycles through all three).
  void PlayUntil(const std::string& card) {
    for (int i = 0; i < 3 && Table() != card; ++i) Answer("0");
    ASSERT_EQ(Table(), card);
  }
  size_t Filed(const std::string& path) {
    auto log = StateAs<LogState>(root->Get(path));
    return log ? log->Records().size() : 0;
  }
};

TEST(FlowGame, TheDeckCyclesPastFrozenCardsAndTheCalendarFollowsTheCards) {
  KeloGameRule::Rand().Seed(21);
  KeloGameState::Rand().Seed(22);
  Game game;
  auto table = game.root->CardTable();
  auto history = game.root->History();
  ASSERT_FALSE(game.Table().empty()) << "the first round dealt a card";
  EXPECT_EQ(history->Round, 1);
  EXPECT_EQ(history->Days, 0) << "no card was answered yet";

  Strings dealt{game.Table()};
  for (int round = 0; round < 9; ++round) {
    const std::string answered = game.Table();
    const int days = history->Days;
    game.Answer("0");
    dealt.push_back(game.Table());
    const int added = history->Days - days;
    if (answered == "c") {
      EXPECT_EQ(added, 10) << "the card's own bounds";
    } else {
      EXPECT_GE(added, 1);
      EXPECT_LE(added, 3);
    }
    EXPECT_EQ(table->LastDealType, "deck");
    EXPECT_EQ(Strings(table->FrozenDeckCards.begin(), table->FrozenDeckCards.end()).front(), answered);
    if (round > 0) {
      EXPECT_EQ(table->DeckCards.Keys(), Strings{game.Table()}) << "answered and frozen cards stay out";
    }
    EXPECT_TRUE(game.root->Card(answered)->GivenResponses.Contains("0"));
  }
  for (size_t i = 3; i < dealt.size(); ++i) EXPECT_EQ(dealt[i], dealt[i - 3]) << i;
  std::vector<std::optional<std::string>> sightings;
  for (size_t i = 0; i < 3; ++i) {
    const std::string seen = dealt[i] == "c" ? "clerk:" : "mayor:";
    if (std::find(sightings.begin(), sightings.end(), seen) == sightings.end()) sightings.push_back(seen);
  }
  std::sort(dealt.begin(), dealt.begin() + 3);
  EXPECT_EQ(Strings(dealt.begin(), dealt.begin() + 3), (Strings{"a", "b", "c"}));
  EXPECT_EQ(history->Round, 10);
  for (const char* id : {"a", "b", "c"}) EXPECT_TRUE(game.root->Card(id)->IsSeen) << id;
  EXPECT_FALSE(game.root->Card("y")->IsSeen);
  EXPECT_EQ(game.root->CharacterLog()->EntryNames(std::nullopt, 0), sightings)
      << "each character once, in the order first dealt";
}

TEST(FlowGame, RequestsArePlayedThroughOnceAndAGameoverStartsANewMatch) {
  KeloGameRule::Rand().Seed(7);
  KeloGameState::Rand().Seed(8);
  Game game;
  auto ex = game.root->Indicator("ex");

  // Predicting "a"'s responses asked for a reboot on the copy only.
  game.PlayUntil("a");
  EXPECT_EQ(game.root->RebootRequest()->RequestData, "");
  ex->SetRate(90);
  game.Answer("1");
  EXPECT_EQ(ex->Rate, 50) << "the reboot reset ex";
  EXPECT_EQ(game.Filed("Log.Reboot.ex.high"), 1u);
  EXPECT_EQ(game.Filed("PastHistory.Log.Reboot.ex.high"), 1u);
  EXPECT_EQ(game.root->RebootRequest()->RequestData, "");
  game.Answer("0");
  EXPECT_EQ(game.Filed("Log.Reboot.ex.high"), 1u) << "filed once";

  game.PlayUntil("b");
  game.Answer("1");
  auto table = game.root->CardTable();
  EXPECT_EQ(game.Table(), "y");
  EXPECT_EQ(table->LastDealType, "request");
  EXPECT_EQ(game.root->TableCardRequest()->RequestData, "");
  const Strings frozen(table->FrozenDeckCards.begin(), table->FrozenDeckCards.end());
  const int days = game.root->History()->Days;
  game.Answer("0");
  EXPECT_EQ(game.root->History()->Days, days) << "no days for a requested card";
  EXPECT_EQ(Strings(table->FrozenDeckCards.begin(), table->FrozenDeckCards.end()), frozen) << "y is not freezable";
  EXPECT_EQ(table->LastDealType, "deck") << "served once, then the deck again";
  EXPECT_TRUE(std::find(frozen.begin(), frozen.end(), game.Table()) == frozen.end());

  game.PlayUntil("c");
  const int matchDays = game.root->History()->Days;
  ASSERT_GT(matchDays, 0);
  game.Answer("1");
  auto past = game.root->PastHistory();
  EXPECT_EQ(past->TotalMatches, 1);
  EXPECT_EQ(past->TotalDays, matchDays);
  EXPECT_EQ(game.root->History()->Days, 0) << "a new match";
  EXPECT_EQ(game.root->History()->Round, 1) << "whose first round was played";
  EXPECT_FALSE(game.Table().empty());
  EXPECT_EQ(game.root->GameoverRequest()->RequestData, "");
  EXPECT_EQ(game.Filed("Log.Reboot.ex.high"), 0u) << "the match's logs restored";
  EXPECT_EQ(game.Filed("PastHistory.Log.Reboot.ex.high"), 1u) << "the past history kept";
  EXPECT_FALSE(game.root->Card("a")->GivenResponses.Contains("1"));
}

// One card, ten days a round: "0" moves "an" by one, "1" opens the next act, "2" asks for
// a reboot that resets "ex" only, "3" freezes "an" for 50 rounds. The reboot log of the
// reason is created by the first reboot, from the reboot section's template.
Json ActsAndRebootsDocument() {
  return Json::parse(R"({
    "States": [
      {"StateID": "Effects.an"},
      {"StateID": "Effects.an.freeze", "Class": "FreezeEffect", "Parameters": {"MaxRounds": 50}}
    ],
    "Cards": [
      {"CardID": "k", "ResponseRules": [
        {"Class": "AlterIndicator", "ResponseIDs": ["0"], "Parameters": {"Indicators": ["an"], "Values": [1]}},
        {"Class": "MoveToNextAct", "ResponseIDs": ["1"]},
        {"Class": "RequestReboot", "ResponseIDs": ["2"], "Parameters": {"Reason": "ex"}},
        {"Class": "EnableEffect", "ResponseIDs": ["3"], "Parameters": {"Effects": ["an.freeze"]}}]}
    ],
    "InitRules": [{"Class": "InitCardBasedState"}, {"Class": "InitLogs"}],
    "RoundRules": [
      {"Class": "HandleReboot", "Parameters": {"ResetIndicators": ["ex"]}},
      {"Class": "IncreaseRound"},
      {"Class": "IncreaseDays", "Parameters": {"MinDays": 10, "MaxDays": 10}}
    ],
    "DealRules": [{"Class": "DealCard", "Parameters": {"DealType": "deck", "CardToDeal": "k"}}]
  })");
}

// Act 0 runs to day 10. In act 1 "an" is frozen on day 20 and two reboots, on days 30 and
// 50, are the first of their reason: both count in act 1, act 0 keeps its end, and the
// first reboot ends the freeze of "an" although it does not reset "an".
TEST(FlowGame, RebootsOfANewReasonInALaterActCountInThatAct) {
  Game game(ActsAndRebootsDocument());
  for (const char* response : {"0", "1", "3", "2", "0", "2", "0"}) game.Answer(response);
  ASSERT_EQ(game.root->History()->Days, 70);
  ASSERT_EQ(game.root->History()->Act, 1);

  auto log = game.root->Logs();
  EXPECT_EQ(log->Statistics("Act", 0).Start, 0);
  EXPECT_EQ(log->Statistics("Act", 0).End(), 10) << "act 0 ended on day 10";
  EXPECT_EQ(log->Statistics("Act", 1).Start, 10);
  EXPECT_EQ(log->Statistics("Act", 1).End(), 70);

  auto reboots = game.root->RebootLog({});
  EXPECT_EQ(reboots->Statistics("Act", 0).EntryCount, 0);
  EXPECT_EQ(reboots->Statistics("Act", 1).EntryCount, 2);
  EXPECT_EQ(reboots->Statistics(std::nullopt, 0).EntryCount, 2);
  auto reason = game.root->RebootLog({std::string("ex")});
  std::vector<int> days;
  for (const auto& entry : reason->Entries("Act", 1)) days.push_back(entry.Timestamp);
  EXPECT_EQ(days, (std::vector<int>{30, 50}));
  EXPECT_TRUE(reason->Entries("Act", 0).empty());
  auto twin = reason->PastHistory();
  ASSERT_TRUE(twin);
  EXPECT_EQ(twin->Entries("Act", 1).size(), 2u) << "the twin starts on the same act";
  EXPECT_TRUE(twin->Entries("Act", 0).empty());

  auto an = game.root->Indicator("an");
  EXPECT_FALSE(game.root->Effect("an.freeze")->Enabled());
  EXPECT_FALSE(an->Frozen) << "the freeze ended with its effect";
  EXPECT_EQ(an->Rate, 53) << "moved once before the freeze and twice after the first reboot";
}

TEST(FlowGame, APersistedEnginePlaysOnLikeTheOriginal) {
  KeloGameRule::Rand().Seed(31);
  KeloGameState::Rand().Seed(32);
  Game original;
  for (int i = 0; i < 4; ++i) original.Answer(original.Table() == "b" ? "1" : "0");

  const std::string bytes = SerializeCardDealer(*original.service.GetCardDealer());
  const auto ruleRand = KeloGameRule::Rand().GetState();
  const auto stateRand = KeloGameState::Rand().GetState();
  KeloBinaryFactory binary(bytes, &FlowTestClasses());
  KeloGameService restored(binary, nullptr);

  auto play = [](KeloGameService& service) {
    for (int i = 0; i < 12; ++i) {
      const std::string card = service.GameState()->CardTable()->TableCard;
      service.CatchResponse(card, card == "y" ? "0" : (i % 4 == 3 ? "1" : "0"));
    }
    return ZeltCardGameEngine::DumpState(*service.GameState());
  };
  const Json expected = play(original.service);
  KeloGameRule::Rand().SetState(ruleRand);
  KeloGameState::Rand().SetState(stateRand);
  EXPECT_EQ(play(restored), expected);
}

}  // namespace
}  // namespace ZeltCardKeloGame::flowtest
