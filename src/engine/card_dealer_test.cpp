/*
 * Drives a whole match through GameService and checks which rules run, and in what order. Rules
 * built by MakeRule append their label and the kind of call to a journal they share, so most
 * expectations compare that journal with a literal list. Constructing the service already plays
 * the first round unless a saved tree is given, so a test that needs special rule behaviour in
 * that round sets it on the Engine beforehand. CatchResponse then plays one further round, and
 * clearing the journal before it isolates that round's entries. Two short tests at the end cover
 * the factory's root state and the card pool without a dealer.
 */
#include "engine/card_dealer.h"

#include <gtest/gtest.h>

#include "engine/test_support.h"

namespace ZeltCardGameEngine::testing {
namespace {

// An engine with one rule on every page, each writing to the shared journal. Card "C"
// has responses "0" and "1" and is dealt by the Deal rule.
struct Engine {
  std::shared_ptr<Journal> log = std::make_shared<Journal>();
  LambdaFactory factory;
  std::shared_ptr<TestRule> init, resp0, resp1, round, deckC, deckD, deal, pickup, wrapup;

  Engine() {
    init = MakeRule(log, "init");
    resp0 = MakeRule(log, "resp0", "C", "0");
    resp0->Path = "v";
    resp0->Delta = 1;
    resp0->PredictionPath = "seen";
    resp1 = MakeRule(log, "resp1", "C", "1");
    resp1->Path = "v";
    resp1->Delta = -1;
    resp1->PredictionPath = "seen";
    round = MakeRule(log, "round");
    deckC = MakeRule(log, "deckC", "C");
    deckD = MakeRule(log, "deckD", "D");
    deal = MakeRule(log, "deal");
    deal->Result = "C";
    pickup = MakeRule(log, "pickup", "C");
    wrapup = MakeRule(log, "wrapup");
    factory.pool = [](CardPoolPtr& pool) {
      pool->AddCard(std::make_shared<GameCard>("C", pool.get()));
      pool->AddCard(std::make_shared<GameCard>("D", pool.get()));
    };
    // The lambda captures this and reads the rule members when it runs, so the Engine must stay
    // alive and in place while its factory is in use; a copied Engine would still register the
    // original's rules.
    factory.rules = [this](RuleRegistryPtr& r) {
      using P = RuleRegistry::Page;
      r->AddRule(init, P::Init);
      r->AddRule(round, P::Round);
      r->AddRule(deal, P::Deal);
      r->AddRule(wrapup, P::Wrapup);
      // D is registered before C although the pool lists C first. The expected journals have deckD
      // ahead of deckC, which pins down that Deck rules follow registration order, not pool order.
      r->AddRule(deckD, P::Deck);
      r->AddRule(deckC, P::Deck);
      r->AddRule(pickup, P::Pickup);
      r->AddRule(resp0, P::Response);
      r->AddRule(resp1, P::Response);
    };
    factory.states = [](GameStatePtr& root) {
      root->Set(MakeState("v", 10));
      root->Set(MakeState("seen"));
    };
  }
  // The journal without first-execution notes.
  Journal Events() const {
    Journal out;
    for (auto& e : *log)
      if (!e.ends_with(":first")) out.push_back(e);
    return out;
  }
};

TEST(CardDealer, FreshMatchRunsInitAndTheFirstRoundInOrder) {
  Engine e;
  GameService service(e.factory, nullptr);
  EXPECT_EQ(e.Events(), (Journal{"init:fire", "round:fire", "deckD:fire", "deckC:fire", "deal:fire",
                                 "pickup:fire", "wrapup:fire", "resp0:predict", "resp1:predict"}));
  EXPECT_FALSE(service.GetCardDealer()->Initiated) << "a fresh dealer is handed out as not initiated";
  EXPECT_EQ(service.GetGameState()->ID(), "root");
  EXPECT_EQ(service.CardData("C")->Responses.Items(), (std::vector<std::string>{"0", "1"}));

  // Each response was predicted from the real value 10, never from the other's copy.
  auto v = std::dynamic_pointer_cast<TestState>(service.GetGameState()->Get("v"));
  auto seen = std::dynamic_pointer_cast<TestState>(service.GetGameState()->Get("seen"));
  EXPECT_EQ(v->Value, 10);
  // Response "0" adds 1 to 10 and response "1" subtracts 1 from 10. Had the second prediction
  // continued on the first one's copy, it would have recorded 10 instead of 9.
  EXPECT_EQ(seen->Items, (std::vector<std::string>{"0=11", "1=9"}));

  e.log->clear();
  service.CatchResponse("C", "1");
  EXPECT_EQ(e.Events(), (Journal{"resp1:fire", "round:fire", "deckD:fire", "deckC:fire", "deal:fire",
                                 "pickup:fire", "wrapup:fire", "resp0:predict", "resp1:predict"}));
  // The pointer was fetched before the answer, so this also shows that the real state is changed
  // in place: 10 - 1 = 9.
  EXPECT_EQ(v->Value, 9);
}

TEST(CardDealer, UnknownResponseAndEmptyDeal) {
  Engine e;
  GameService service(e.factory, nullptr);
  e.log->clear();
  service.CatchResponse("C", "7");
  EXPECT_EQ(e.Events().front(), "round:fire") << "no rules for the response: the round still runs";

  // With an empty result the Deal rule names no card. The Deck rules still run because they do not
  // depend on what is dealt.
  e.deal->Result.clear();
  e.log->clear();
  service.CatchResponse("X", "0");
  EXPECT_EQ(e.Events(), (Journal{"round:fire", "deckD:fire", "deckC:fire", "deal:fire", "wrapup:fire"}))
      << "nothing dealt: no pickup and no prediction, but the wrap-up runs";
}

TEST(CardDealer, BreakInOneCardsDeckListDoesNotStopTheOthers) {
  Engine e;
  // This has to precede the service, whose constructor plays the round under test. deckD runs
  // before deckC, so a break that leaked out of D's list would keep deckC from firing.
  e.deckD->BreakSignal = 1;
  GameService service(e.factory, nullptr);
  auto events = e.Events();
  EXPECT_NE(std::find(events.begin(), events.end(), "deckC:fire"), events.end());
}

TEST(CardDealer, GameoverRestartsTheMatchWithinTheSameRound) {
  Engine e;
  GameService service(e.factory, nullptr);
  bool ended = false;
  // The answer lowers v from 10 to 9, so the condition holds in this round. The lambda holds ended
  // by reference, and that flag keeps the round rule from asking again when it runs a second time
  // after the restart.
  e.round->Action = [&ended](TestRule& r) {
    // End the match once, in the round that answers "1".
    auto v = std::dynamic_pointer_cast<TestState>(r.GetGameState()->Get("v"));
    if (v->Value < 10 && !ended) r.AskForGameover = ended = true;
  };
  e.log->clear();
  service.CatchResponse("C", "1");
  // The first "round:fire" ends the match before any Deck rule runs. Init and Round then fire
  // again and the round goes on to its predictions, all within one CatchResponse.
  EXPECT_EQ(e.Events(), (Journal{"resp1:fire", "round:fire", "init:fire", "round:fire", "deckD:fire",
                                 "deckC:fire", "deal:fire", "pickup:fire", "wrapup:fire", "resp0:predict",
                                 "resp1:predict"}));
  EXPECT_TRUE(service.GetCardDealer()->Initiated);
  EXPECT_FALSE(service.GetCardDealer()->GetRuleRegistry()->IsGameover);
  // The restart made every rule prepare again.
  EXPECT_NE(std::find(e.log->begin(), e.log->end(), "deal:first"), e.log->end());
}

TEST(CardDealer, AMatchThatAlwaysEndsAtOnceIsAnError) {
  Engine e;
  // Nothing resets this flag, so the round after each restart would end the match again. The
  // constructor must give up with an exception instead of looping.
  e.round->EndsMatch = true;
  EXPECT_THROW(GameService(e.factory, nullptr), std::runtime_error);
}

TEST(CardDealer, ResumingOnASavedTreeRunsNoRule) {
  Engine e;
  auto saved = std::make_shared<GameState>("root");
  saved->Set(MakeState("v", 3));
  GameService service(e.factory, saved);
  EXPECT_TRUE(e.log->empty());
  EXPECT_TRUE(service.GetCardDealer()->Initiated);
  EXPECT_EQ(service.GetGameState(), saved);
}

TEST(GameFactory, CreateGameStateMayReplaceTheRoot) {
  LambdaFactory f;
  EXPECT_EQ(f.CreateGameState()->ID(), "root");
  // The callback receives the root pointer by reference, so assigning to it replaces the object
  // that CreateGameState returns.
  f.states = [](GameStatePtr& root) { root = MakeState("other"); };
  EXPECT_EQ(f.CreateGameState()->ID(), "other");
}

TEST(CardPool, AddReplacesWithoutDuplicatingTheId) {
  CardPool pool;
  auto first = std::make_shared<GameCard>("A", &pool);
  // Both cards have the ID "A" but are distinct objects, so the pointer comparison below tells
  // which one the pool kept.
  auto second = std::make_shared<GameCard>("A", &pool);
  pool.AddCard(first);
  pool.AddCard(std::make_shared<GameCard>("B", &pool));
  pool.AddCard(second);
  pool.AddCard(nullptr);
  EXPECT_EQ(pool.GetCardIDs(), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(pool.GetCard("A"), second);
  EXPECT_EQ(pool.Count(), 2);
  EXPECT_EQ(pool.GetCard(""), nullptr);
  EXPECT_EQ(pool.GetCard("Z"), nullptr);
}

}  // namespace
}  // namespace ZeltCardGameEngine::testing
