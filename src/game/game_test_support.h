// Pieces that the game's and the controller's tests share when they play small
// configuration documents: a deal rule that deals the listed cards in turn, the short form
// of a test rule's class description, and the game's registry extended by a test's own
// classes. Header-only, so that the library's source pattern leaves it out; the families'
// own benches (rule_test_support.h, task_test_support.h, flow_test_support.h) build on it.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "game/card_table_state.h"
#include "game/game_classes.h"
#include "game/kelo_game_rule.h"
#include "reflect/class_builder.h"

namespace ZeltCardKeloGame::testing {

// The description of the test rule class R, built from its card and response IDs like every
// rule, named Name (configurations name it without the "Rule" suffix), derived from Base.
// Add R's own configurable fields, then Build().
template <class R, class Base = KeloGameRule>
ZeltUtility::ClassBuilder<R> DescribeTestRule(std::string Name) {
  ZeltUtility::ClassBuilder<R> builder(std::move(Name), ZeltUtility::ClassKind::Rule,
                                       &Base::StaticClassInfo());
  builder.RuleFactory();
  return builder;
}

// The game's classes plus Extra, in that order. Each caller keeps the result in a static of
// its own: the factories hold a pointer to their registry.
inline ZeltUtility::ClassRegistry GameClassesWith(
    std::initializer_list<const ZeltUtility::ClassInfo*> Extra) {
  ZeltUtility::ClassRegistry registry = GameClasses();
  for (const ZeltUtility::ClassInfo* info : Extra) registry.Add(*info);
  return registry;
}

// "Test.RotateDeal": deals the card of Cards that follows the one on the table (the first
// when the table card is not listed, so a match starts with it and a requested card served
// by another rule does not break the cycle) and returns it as the page's result. With no
// Cards it deals nothing.
class RotateDealRule : public KeloGameRule {
  KELO_REFLECTABLE()
 public:
  using KeloGameRule::KeloGameRule;
  std::vector<std::string> Cards;

 protected:
  void RuleLogic() override {
    if (Cards.empty()) return;
    auto table = GameState()->CardTable();
    auto it = std::find(Cards.begin(), Cards.end(), table->TableCard);
    const std::string next = (it == Cards.end() || ++it == Cards.end()) ? Cards.front() : *it;
    table->DealCard(next, "rotate");
    ExecResult = next;
  }
};
inline const ZeltUtility::ClassInfo& RotateDealRule::StaticClassInfo() {
  static const ZeltUtility::ClassInfo info = DescribeTestRule<RotateDealRule>("Test.RotateDealRule")
                                                 .Field("Cards", &RotateDealRule::Cards)
                                                 .Build();
  return info;
}

}  // namespace ZeltCardKeloGame::testing
