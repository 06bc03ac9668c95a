// A small game tree for the model's tests, built from the real classes:
//
//   root
//   ├─ History
//   ├─ Log (container) ─ Indicators (container, template IndicatorLogState), Characters
//   ├─ Indicators ─ ex [0, 100] at 50, an [0, 100] at 50
//   ├─ Effects ─ ex, an (empty groups)
//   ├─ Transformers, Tokens, GameRequests ─ TableCard, Gameover, Reboot
//   ├─ CardTable, Cards (template CardState)
//   ├─ CardCollections (template CardCollectionState, at any depth)
//   ├─ Characters (template CharacterState)
//   ├─ Tasks ─ Missions (template)
//   └─ PastHistory (optional) ─ Characters (template), Log ─ Characters
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/card_states.h"
#include "game/card_table_state.h"
#include "game/character_state.h"
#include "game/effect_states.h"
#include "game/history_state.h"
#include "game/indicator_state.h"
#include "game/log_state.h"
#include "game/request_states.h"
#include "game/task_state.h"
#include "game/transformer_states.h"

namespace ZeltCardKeloGame::testing {

// A null autoChild leaves the node without a template, and children then have to be set by hand.
// With one, the node can supply children that nobody set, as Cards and Characters do in ModelTree.
template <class T = KeloGameState>
std::shared_ptr<T> Node(const std::string& id, GameStatePtr autoChild = nullptr) {
  auto node = std::make_shared<T>(id);
  if (autoChild) node->SetAutoChild(std::move(autoChild));
  return node;
}

// The fields are assigned directly and nothing here compares rate with min and max, so the caller
// passes a rate inside the range.
inline std::shared_ptr<IndicatorState> MakeIndicator(const std::string& id, int rate, int min,
                                                     int max) {
  auto indicator = std::make_shared<IndicatorState>(id);
  indicator->Rate = rate;
  indicator->MinRate = min;
  indicator->MaxRate = max;
  return indicator;
}

// The container flag is set before the log is handed out, so the log is already a container when
// children are added to it.
inline std::shared_ptr<LogState> ContainerLog(const std::string& id) {
  auto log = std::make_shared<LogState>(id);
  log->SetIsContainer(true);
  return log;
}

// Owns a complete tree through root. Each group is attached to its parent before its own children
// are set, so children join a branch that already hangs from the root; templates are given to
// their node earlier, when it is made.
struct ModelTree {
  std::shared_ptr<KeloRootState> root = std::make_shared<KeloRootState>("root");

  // Passing false leaves out the whole PastHistory branch, for tests of a tree that has no earlier
  // match to look at.
  explicit ModelTree(bool withPastHistory = true) {
    root->Set(std::make_shared<HistoryState>("History"));
    auto log = ContainerLog("Log");
    root->Set(log);
    auto indicatorLogs = ContainerLog("Indicators");
    // With this template a log for ex or an need not be set up by hand, and an indicator added by
    // a test gets one the same way.
    indicatorLogs->SetAutoChild(std::make_shared<IndicatorLogState>("tmpl"));
    log->Set(indicatorLogs);
    log->Set(std::make_shared<LogState>("Characters"));

    auto indicators = Node("Indicators");
    root->Set(indicators);
    // Both indicators start in the middle of their range, so a change of less than 50 in either
    // direction stays clear of the limits.
    indicators->Set(MakeIndicator("ex", 50, 0, 100));
    indicators->Set(MakeIndicator("an", 50, 0, 100));
    auto effects = Node("Effects");
    root->Set(effects);
    // Effects has no template, so its groups exist because they are set here. A test that adds an
    // indicator with effects must also add a group with that indicator's ID.
    effects->Set(Node("ex"));
    effects->Set(Node("an"));
    root->Set(Node("Transformers"));
    root->Set(Node("Tokens"));
    auto requests = Node("GameRequests");
    root->Set(requests);
    for (const char* type : {"TableCard", "Gameover", "Reboot"})
      requests->Set(Node<GameRequestState>(type));
    root->Set(Node<CardTableState>("CardTable"));
    root->Set(Node("Cards", Node<CardState>("tmpl")));
    auto collections = Node("CardCollections", Node<CardCollectionState>("tmpl"));
    // Collections are addressed by paths such as quiz, 1. The flag carries the template past the
    // first level, so that the inner node is created as well.
    collections->DeepAutoChild = true;
    root->Set(collections);
    root->Set(Node("Characters", Node<CharacterState>("tmpl")));
    auto tasks = Node("Tasks");
    root->Set(tasks);
    tasks->Set(Node("Missions", Node<TaskState>("tmpl")));

    if (withPastHistory) {
      auto past = std::make_shared<PastHistoryState>("PastHistory");
      root->Set(past);
      past->Set(Node("Characters", Node<CharacterState>("tmpl")));
      auto pastLog = ContainerLog("Log");
      past->Set(pastLog);
      pastLog->Set(std::make_shared<LogState>("Characters"));
    }
  }

  std::shared_ptr<IndicatorState> Ex() { return root->Indicator("ex"); }
  // The ID must name a group that exists, ex or an by default, since AddEffect dereferences the
  // result without a check.
  std::shared_ptr<KeloGameState> Group(const std::string& id) {
    return StateAs<KeloGameState>(root->Effects()->Get(id));
  }
  // Adds an effect to a group and returns it.
  template <class T>
  std::shared_ptr<T> AddEffect(const std::string& group, const std::string& id) {
    // The effect enters the tree with the defaults of its class. The caller sets the fields
    // afterwards through the returned pointer, which shares the node with the tree.
    auto effect = std::make_shared<T>(id);
    Group(group)->Set(effect);
    return effect;
  }
  // Here the fields are filled in before the node is attached, unlike in AddEffect. PlayedTree
  // passes 0.25 and an: with an at 20, a change of 1 gains trunc(0.25 x 1 x 20) = 5.
  std::shared_ptr<IndicatorTransformerState> AddTransformer(
      const std::string& id, float coefficient, const std::string& coefficientIndicator = "") {
    auto t = std::make_shared<IndicatorTransformerState>(id);
    t->Coefficient = coefficient;
    t->CoefficientIndicator = coefficientIndicator;
    root->Get("Transformers")->Set(t);
    return t;
  }
  // The values logged for an indicator so far.
  std::vector<int> Logged(const std::string& indicator) {
    // The result is a copy in the log's own order, newest value last, and does not follow later
    // changes.
    std::vector<int> out;
    for (const auto& e : root->IndicatorLog(indicator)->Records()) out.push_back(e.Value);
    return out;
  }
};

}  // namespace ZeltCardKeloGame::testing
