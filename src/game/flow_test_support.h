// Test benches for the flow rules.
//
// RuleBench runs one rule at a time, the way its page would: filed in a registry, then
// executed as a one-rule page, on the model's small tree (model_test_support.h) or on
// the tree of a configuration (FlowTree). FlowDocument is a small configuration for
// whole games played through KeloJsonFactory and KeloGameService; tests merge their
// cards and rules into it. Everything here lives in its own namespace, apart from the
// other families' test benches, which use some of the same names.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/rule_registry.h"
#include "game/game_classes.h"
#include "game/game_test_support.h"
#include "game/kelo_card_pool.h"
#include "game/kelo_cards.h"
#include "game/kelo_game_rule.h"
#include "game/kelo_json_factory.h"
#include "game/model_test_support.h"
#include "reflect/reflect.h"

namespace ZeltCardKeloGame::flowtest {

using ZeltCardKeloGame::testing::ModelTree;

using ZeltCardGameEngine::RuleRegistry;
using Page = ZeltCardGameEngine::RuleRegistry::Page;
using Strings = std::vector<std::string>;

// A configured condition with a fixed answer.
class AnswerCondition : public KeloRuleCondition {
  KELO_REFLECTABLE()
 public:
  bool Answer = true;

 protected:
  bool Condition() override { return Answer; }
};

inline const ZeltUtility::ClassInfo& AnswerCondition::StaticClassInfo() {
  static const ZeltUtility::ClassInfo info =
      ZeltUtility::ClassBuilder<AnswerCondition>("FlowTest.AnswerCondition", ZeltUtility::ClassKind::Condition,
                                                &KeloRuleCondition::StaticClassInfo())
          .Field("Answer", &AnswerCondition::Answer)
          .DefaultFactory()
          .Build();
  return info;
}

struct RuleBench {
  std::shared_ptr<KeloRootState> root;
  KeloCardPoolPtr pool = std::make_shared<KeloCardPool>();
  std::shared_ptr<ZeltCardGameEngine::GameContext> context;
  std::shared_ptr<RuleRegistry> registry;

  // On the model's small tree.
  explicit RuleBench(bool withPastHistory = true) : RuleBench(ModelTree(withPastHistory).root) {}
  // On a given tree, such as one built from FlowDocument (see FlowTree).
  explicit RuleBench(std::shared_ptr<KeloRootState> Root)
      : root(std::move(Root)),
        context(std::make_shared<ZeltCardGameEngine::GameContext>(root, pool)),
        registry(std::make_shared<RuleRegistry>(context)) {}

  template <class Card = KeloGameCard>
  std::shared_ptr<Card> AddCard(const std::string& id) {
    auto card = std::make_shared<Card>(id, pool.get());
    pool->AddCard(card);
    return card;
  }

  // A new rule of class R filed on the page, with the card and response it belongs to.
  template <class R>
  std::shared_ptr<R> Add(Page page = Page::Round, const std::string& cardId = "", const std::string& responseId = "",
                         std::vector<ZeltCardGameEngine::RuleConditionPtr> conditions = {}) {
    auto rule = std::make_shared<R>(cardId, responseId);
    registry->AddRule(rule, page, conditions);
    return rule;
  }

  // Runs the rule as a page of its own and returns the page's result.
  std::string Run(const ZeltCardGameEngine::GameRulePtr& rule, bool prediction = false) {
    return registry->Execute(ZeltCardGameEngine::RuleList{rule}, prediction);
  }

  CardTableState& Table() { return *root->CardTable(); }
  // Puts a card on the table as a rule of that deal type would have.
  void OnTable(const std::string& id, const std::string& dealType = "deck") { Table().DealCard(id, dealType); }
};

// A complete small configuration: two indicators with logs, one effect, the table (two
// frozen cards), requests, history from the year 2000, a quiz, a reboot log section
// with sub-sections at any depth, and a past history mirroring the reboot and
// character logs. No cards and no rules.
inline ZeltUtility::Json FlowDocument() {
  return ZeltUtility::Json::parse(R"({
    "Default": {"Namespace": "ZeltCardKeloGame", "Class": "KeloCardPool", "CardClass": "KeloGame",
                "StateClass": "KeloGame", "RuleClass": "DoNothing", "ConditionClass": "FlowTest.Answer",
                "RootState": {"Class": "KeloRoot"}},
    "Cards": [],
    "States": [
      {"StateID": "CardTable", "Class": "CardTable", "Parameters": {"MaxFrozenDeckCards": 2}},
      {"StateID": "Cards", "AutoChild": {"Class": "Card"}},
      {"StateID": "Characters", "AutoChild": {"Class": "Character"}},
      {"StateID": "GameRequests"},
      {"StateID": "GameRequests.TableCard", "Class": "GameRequest"},
      {"StateID": "GameRequests.Gameover", "Class": "GameRequest"},
      {"StateID": "GameRequests.Reboot", "Class": "GameRequest"},
      {"StateID": "Indicators", "AutoChild": {"Class": "Indicator",
                                              "Parameters": {"MinRate": 0, "MaxRate": 100, "Rate": 50}},
       "DefaultSet": ["ex", "an"]},
      {"StateID": "Effects"},
      {"StateID": "Effects.ex"},
      {"StateID": "Effects.ex.boost", "Class": "AlterEffect", "Parameters": {"Value": 5, "MaxRounds": 3}},
      {"StateID": "History", "Class": "History", "Parameters": {"Year": 2000}},
      {"StateID": "Quiz", "Class": "Quiz", "Parameters": {"MaxQuestions": 3}},
      {"StateID": "Log", "Class": "Log", "Parameters": {"IsContainer": true}},
      {"StateID": "Log.Indicators", "Class": "Log", "Parameters": {"IsContainer": true},
       "AutoChild": {"Class": "IndicatorLog"}},
      {"StateID": "Log.Characters", "Class": "Log"},
      {"StateID": "Log.Reboot", "Class": "Log", "Parameters": {"IsContainer": true, "DeepAutoChild": true},
       "AutoChild": {"Class": "Log"}},
      {"StateID": "PastHistory", "Class": "PastHistory"},
      {"StateID": "PastHistory.Characters", "AutoChild": {"Class": "Character"}},
      {"StateID": "PastHistory.Log", "Class": "Log", "Parameters": {"IsContainer": true}},
      {"StateID": "PastHistory.Log.Characters", "Class": "Log"},
      {"StateID": "PastHistory.Log.Reboot", "Class": "Log",
       "Parameters": {"IsContainer": true, "DeepAutoChild": true}, "AutoChild": {"Class": "Log"}}
    ]
  })");
}

// The game's classes plus the test condition.
inline const ZeltUtility::ClassRegistry& FlowTestClasses() {
  static const ZeltUtility::ClassRegistry registry =
      testing::GameClassesWith({&AnswerCondition::StaticClassInfo()});
  return registry;
}

// The initial tree of a configuration, built the way a fresh game builds it.
inline std::shared_ptr<KeloRootState> FlowTree(const ZeltUtility::Json& Document = FlowDocument()) {
  KeloJsonFactory factory(Document, &FlowTestClasses());
  return StateAs<KeloRootState>(factory.CreateGameState());
}

}  // namespace ZeltCardKeloGame::flowtest
