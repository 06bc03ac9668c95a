// Small engine classes for the engine's tests: a state with a value and a list, a rule
// that records what it does into a shared journal, and a condition with a fixed answer.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/card_dealer.h"
#include "engine/engine_classes.h"
#include "engine/game_factory.h"

namespace ZeltCardGameEngine::testing {

// A reset puts the value, the list and the counter back to their initial state; only Value and
// Items are registered as fields.
class TestState : public GameState {
  KELO_STATE(TestState)
 public:
  using GameState::GameState;
  int Value = 0;
  std::vector<std::string> Items;
  int Resets = 0;  // run-time counter, cleared by OnReset

 protected:
  void OnReset() override {
    Value = 0;
    Items.clear();
    Resets = 0;
  }
};

// The info is built on the first call and kept for the whole run. Taking the parent's info through
// its function makes sure that it is built first, whatever the order of static initialisation.
inline const ZeltUtility::ClassInfo& TestState::StaticClassInfo() {
  static const ZeltUtility::ClassInfo info =
      ZeltUtility::ClassBuilder<TestState>("Test.TestState", ZeltUtility::ClassKind::State,
                                           &GameState::StaticClassInfo())
          .Field("Value", &TestState::Value)
          .Field("Items", &TestState::Items)
          .StateFactory()
          .Build();
  return info;
}

// A journal shared by the rules of one test: each entry is "label:event".
using Journal = std::vector<std::string>;

// A rule steered by its public fields, which a test sets before executing it. With the defaults it
// passes its precondition, fires and changes no state.
class TestRule : public GameRule {
  KELO_REFLECTABLE()
 public:
  TestRule(std::string CardID, std::string ResponseID) : GameRule(std::move(CardID), std::move(ResponseID)) {}
  TestRule() : GameRule("", "") {}

  std::string Label;
  bool Passes = true;          // the built-in precondition
  std::string Result;          // written to ExecResult when it fires
  bool EndsMatch = false;      // asks for a gameover when it fires
  std::string Path;            // when set, the rule adds Delta to this TestState's Value
  int Delta = 0;
  std::string PredictionPath;  // in prediction mode, the value found is copied here (real tree)
  std::shared_ptr<Journal> Log;
  // Called last in RuleLogic, so it can still replace ExecResult or AskForGameover; an empty
  // function is skipped.
  std::function<void(TestRule&)> Action;

 protected:
  // Without a journal the event is dropped, so a rule made without MakeRule can run too.
  void Note(const std::string& event) {
    if (Log) Log->push_back(Label + ":" + event);
  }
  // Writes its entry before any effect. A prediction is noted as "predict", so a search for "fire"
  // finds real runs only. ExecResult is assigned on every run, even when Result is empty, which
  // keeps an older result from staying behind.
  void RuleLogic() override {
    Note(IsPredictionExecution() ? "predict" : "fire");
    ExecResult = Result;
    if (EndsMatch) AskForGameover = true;
    // In a prediction GetGameState leads to the copy, so Delta does not reach the real value. A
    // state of another type makes the cast null and nothing is added.
    if (!Path.empty())
      if (auto s = std::dynamic_pointer_cast<TestState>(GetGameState()->Get(Path))) s->Value += Delta;
    if (Action) Action(*this);
  }
  bool RuleCondition() override { return Passes; }
  void OnFailedCondition() override { Note("failed"); }
  void OnFirstExecution() override { Note("first"); }
  // Runs after RuleLogic has changed the copy: with a value of 10 and a Delta of 5, response "0"
  // reports "0=15". It reads from the prediction tree but writes to the real one, where the report
  // outlasts the copy. If either state is not a TestState, nothing is written.
  void OnPredictionExecution() override {
    if (PredictionPath.empty()) return;
    auto found = std::dynamic_pointer_cast<TestState>(GetPredictionState()->Get(Path));
    auto target = std::dynamic_pointer_cast<TestState>(GetRealState()->Get(PredictionPath));
    if (found && target) target->Items.push_back(ResponseID() + "=" + std::to_string(found->Value));
  }
};

// Log and Action are not registered; a test sets them directly on the object.
inline const ZeltUtility::ClassInfo& TestRule::StaticClassInfo() {
  static const ZeltUtility::ClassInfo info =
      ZeltUtility::ClassBuilder<TestRule>("Test.TestRule", ZeltUtility::ClassKind::Rule,
                                          &GameRule::StaticClassInfo())
          .Field("Label", &TestRule::Label)
          .Field("Passes", &TestRule::Passes)
          .Field("Result", &TestRule::Result)
          .Field("EndsMatch", &TestRule::EndsMatch)
          .Field("Path", &TestRule::Path)
          .Field("Delta", &TestRule::Delta)
          .Field("PredictionPath", &TestRule::PredictionPath)
          .RuleFactory()
          .Build();
  return info;
}

// Answer is the raw answer; Negated from the base class is applied to it outside Condition.
class TestCondition : public RuleCondition {
  KELO_REFLECTABLE()
 public:
  bool Answer = true;
  std::string Label;
  std::shared_ptr<Journal> Log;

 protected:
  // Writes an entry at every call, so the journal shows how often and in what order conditions
  // were asked.
  bool Condition() override {
    if (Log) Log->push_back(Label + ":eval");
    return Answer;
  }
  void OnFirstExecution() override {
    if (Log) Log->push_back(Label + ":first");
  }
};

inline const ZeltUtility::ClassInfo& TestCondition::StaticClassInfo() {
  static const ZeltUtility::ClassInfo info =
      ZeltUtility::ClassBuilder<TestCondition>("Test.TestCondition", ZeltUtility::ClassKind::Condition,
                                               &RuleCondition::StaticClassInfo())
          .Field("Answer", &TestCondition::Answer)
          .Field("Label", &TestCondition::Label)
          .DefaultFactory()
          .Build();
  return info;
}

// Built once, on the first call, by the lambda. All callers share the same const registry, so a
// test that needs further classes has to fill a registry of its own.
inline const ZeltUtility::ClassRegistry& TestRegistry() {
  static const ZeltUtility::ClassRegistry registry = [] {
    ZeltUtility::ClassRegistry r;
    RegisterEngineClasses(r);
    r.Add(TestState::StaticClassInfo());
    r.Add(TestRule::StaticClassInfo());
    r.Add(TestCondition::StaticClassInfo());
    return r;
  }();
  return registry;
}

// Rules given the same log write to one journal, which makes their relative order visible. Card
// and response IDs default to empty, enough for pages that are not looked up by card.
inline std::shared_ptr<TestRule> MakeRule(std::shared_ptr<Journal> log, std::string label,
                                          std::string card = "", std::string response = "") {
  auto r = std::make_shared<TestRule>(std::move(card), std::move(response));
  r->Label = std::move(label);
  r->Log = std::move(log);
  return r;
}

// The state belongs to no tree yet; the caller attaches it with Set.
inline std::shared_ptr<TestState> MakeState(const std::string& id, int value = 0) {
  auto s = std::make_shared<TestState>(id);
  s->Value = value;
  return s;
}

// A factory whose three fills are given as functions.
class LambdaFactory : public GameFactory {
 public:
  // The defaults do nothing, so a test assigns only the fills it needs. Assigning an empty
  // function instead would throw std::bad_function_call when that fill is called. Pointers are
  // passed by reference, so a fill may also replace the object.
  std::function<void(CardPoolPtr&)> pool = [](CardPoolPtr&) {};
  std::function<void(RuleRegistryPtr&)> rules = [](RuleRegistryPtr&) {};
  std::function<void(GameStatePtr&)> states = [](GameStatePtr&) {};
  void FillCardPool(CardPoolPtr& Pool) override { pool(Pool); }
  void FillRuleRegistry(RuleRegistryPtr& Registry) override { rules(Registry); }
  void FillGameState(GameStatePtr& State) override { states(State); }
};

}  // namespace ZeltCardGameEngine::testing
