// Two ways to run the indicator, effect, response and character rules and the
// conditions in their tests:
//
//  - RuleBench: rules executed one by one on the model's small tree (model_test_support.h),
//    with a real context and a KeloCardPool, for behaviour within one execution;
//  - PlayDocument: a whole engine built from a small configuration document through
//    KeloJsonFactory and KeloGameService, for behaviour that spans rounds (predictions
//    written back after the deal, blocks that follow their conditions). The document is
//    BaseDocument() merged with the test's own cards, rules and states; the deal page is
//    a RotateDealRule (game_test_support.h) that deals the listed cards in turn.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/game_context.h"
#include "game/game_classes.h"
#include "game/game_test_support.h"
#include "game/kelo_card_pool.h"
#include "game/kelo_game_rule.h"
#include "game/kelo_game_service.h"
#include "game/kelo_json_factory.h"
#include "game/model_test_support.h"

// Its own namespace, apart from the other families' test helpers in the same test
// executable.
namespace ZeltCardKeloGame::ruletest {

using testing::ModelTree;
using testing::Node;
using testing::RotateDealRule;

// Fires when told to, so that a condition placed after it can be left unevaluated.
class FixedCondition : public KeloRuleCondition {
  KELO_REFLECTABLE()
 public:
  bool Result = true;

 protected:
  bool Condition() override { return Result; }
};
inline const ZeltUtility::ClassInfo& FixedCondition::StaticClassInfo() {
  static const ZeltUtility::ClassInfo info =
      ZeltUtility::ClassBuilder<FixedCondition>("Test.FixedCondition",
                                                ZeltUtility::ClassKind::Condition,
                                                &KeloRuleCondition::StaticClassInfo())
          .Field("Result", &FixedCondition::Result)
          .DefaultFactory()
          .Build();
  return info;
}

// A rule that only counts how often it fired; the probe for conditions.
class CountingRule : public KeloGameRule {
  KELO_REFLECTABLE()
 public:
  using KeloGameRule::KeloGameRule;
  int Fired = 0;

 protected:
  void RuleLogic() override { ++Fired; }
};
inline const ZeltUtility::ClassInfo& CountingRule::StaticClassInfo() {
  static const ZeltUtility::ClassInfo info =
      testing::DescribeTestRule<CountingRule>("Test.CountingRule")
          .Field("Fired", &CountingRule::Fired)
          .Build();
  return info;
}

inline const ZeltUtility::ClassRegistry& RuleTestClasses() {
  static const ZeltUtility::ClassRegistry registry = testing::GameClassesWith(
      {&RotateDealRule::StaticClassInfo(), &FixedCondition::StaticClassInfo(),
       &CountingRule::StaticClassInfo()});
  return registry;
}

struct RuleBench {
  ModelTree tree;
  std::shared_ptr<KeloCardPool> pool = std::make_shared<KeloCardPool>();
  std::shared_ptr<ZeltCardGameEngine::GameContext> context =
      std::make_shared<ZeltCardGameEngine::GameContext>(tree.root, pool);

  // A rule attached to the bench's context, with conditions attached in order.
  template <class R>
  std::shared_ptr<R> Make(
      const std::string& card = "", const std::string& response = "",
      const std::vector<ZeltCardGameEngine::RuleConditionPtr>& conditions = {}) {
    auto rule = std::make_shared<R>(card, response);
    rule->SetGameContext(context);
    rule->SetPageName("Round");
    for (const auto& c : conditions) rule->AddCondition(c);
    return rule;
  }
  // One execution; a prediction first takes a fresh copy, as the registry does.
  bool Run(ZeltCardGameEngine::GameRule& rule, bool prediction = false) {
    if (prediction) context->BuildNewPredictionState();
    return rule.Execute(prediction);
  }
  std::shared_ptr<KeloRootState> Predicted() {
    return StateAs<KeloRootState>(context->GetPredictionState());
  }
};

// What every played document has: a KeloCardPool; history, logs of the indicators, "ex"
// and "an" in [0, 100] at 50, effect groups for both, transformers, tokens and
// characters from templates, the request slots, the table, card states from a template,
// collections at any depth, and a past history. The deal page rotates through DealCards.
inline Json BaseDocument(const std::vector<std::string>& DealCards) {
  Json doc = Json::parse(R"({
    "Default": {"Namespace": "ZeltCardKeloGame", "Class": "KeloCardPool", "CardClass": "KeloGame",
                "StateClass": "KeloGame", "RootState": {"Class": "KeloRoot"}},
    "CardPool": {},
    "DealRules": [{"Class": "Test.RotateDeal", "Parameters": {"Cards": []}}],
    "States": [
      {"StateID": "History", "Class": "History"},
      {"StateID": "Log", "Class": "Log", "Parameters": {"IsContainer": true}},
      {"StateID": "Log.Indicators", "Class": "Log", "Parameters": {"IsContainer": true},
       "AutoChild": {"Class": "IndicatorLog"}},
      {"StateID": "Indicators"},
      {"StateID": "Indicators.ex", "Class": "Indicator", "Parameters": {"MinRate": 0, "MaxRate": 100, "Rate": 50}},
      {"StateID": "Indicators.an", "CloneFrom": "Indicators.ex", "Class": "Indicator"},
      {"StateID": "Effects"},
      {"StateID": "Effects.ex"},
      {"StateID": "Effects.an"},
      {"StateID": "Transformers"},
      {"StateID": "Tokens", "AutoChild": {"Class": "Token"}},
      {"StateID": "GameRequests"},
      {"StateID": "GameRequests.TableCard", "Class": "GameRequest"},
      {"StateID": "GameRequests.Gameover", "Class": "GameRequest"},
      {"StateID": "GameRequests.Reboot", "Class": "GameRequest"},
      {"StateID": "CardTable", "Class": "CardTable"},
      {"StateID": "Cards", "AutoChild": {"Class": "Card"}},
      {"StateID": "CardCollections", "AutoChild": {"Class": "CardCollection"}, "Parameters": {"DeepAutoChild": true}},
      {"StateID": "Characters", "AutoChild": {"Class": "Character"}},
      {"StateID": "PastHistory", "Class": "PastHistory"}
    ]
  })");
  for (const auto& card : DealCards) doc["DealRules"][0]["Parameters"]["Cards"].push_back(card);
  return doc;
}

// An engine built from BaseDocument(DealCards) merged with Extra; the first round has
// been played (first card dealt, its responses predicted) when it returns.
struct PlayDocument {
  KeloJsonFactory factory;
  KeloGameService service;

  PlayDocument(const std::vector<std::string>& DealCards, const Json& Extra)
      : factory(KeloJsonFactory::Merge({BaseDocument(DealCards), Extra}), &RuleTestClasses()),
        service(factory, nullptr) {}

  std::shared_ptr<KeloRootState> Root() { return service.GameState(); }
  std::shared_ptr<IndicatorState> Indicator(const std::string& id) { return Root()->Indicator(id); }
  std::string TableCard() { return Root()->CardTable()->TableCard; }
  void Answer(const std::string& response) { service.CatchResponse(TableCard(), response); }
};

// The predictions of an indicator as (response, rate) pairs, in insertion order.
inline std::vector<std::pair<std::string, std::optional<int>>> PredictionsOf(
    const IndicatorState& indicator) {
  std::vector<std::pair<std::string, std::optional<int>>> out;
  for (const auto& [response, rate] : indicator.Predictions) out.emplace_back(response, rate);
  return out;
}

}  // namespace ZeltCardKeloGame::ruletest
