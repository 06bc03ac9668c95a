// Test fixtures for tasks, composite tasks and the quiz.
//
// TaskTree, a small game tree built from the real classes:
//
//   root
//   ├─ History
//   ├─ Log (container) ─ Missions, Achievements, QuizAnswer, Characters,
//   │                    Indicators (container, template IndicatorLogState)
//   ├─ Indicators ─ law [0, 100] at 50, ex [0, 100] at 50
//   ├─ Characters (template CharacterState)
//   ├─ Tasks ─ Missions, Achievements (template TaskState)
//   ├─ CompositeTasks ─ Missions, Achievements
//   └─ PastHistory ─ Tasks ─ Missions, Achievements (template TaskState)
//                  ├─ Characters (template CharacterState), Indicators ─ law
//                  └─ Log (container) ─ Missions, Achievements, QuizAnswer, Characters
//
// And a few rules that stand in for the flow rules in small configuration documents
// played through KeloGameService (TaskTestClasses() registers them with the game's).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/extensions.h"
#include "game/composite_task_state.h"
#include "game/game_classes.h"
#include "game/game_test_support.h"
#include "game/kelo_cards.h"
#include "game/kelo_game_rule.h"
#include "game/model_test_support.h"

namespace ZeltCardKeloGame::testing {

struct TaskTree {
  std::shared_ptr<KeloRootState> root = std::make_shared<KeloRootState>("root");

  TaskTree() {
    root->Set(std::make_shared<HistoryState>("History"));
    auto log = ContainerLog("Log");
    root->Set(log);
    for (const char* section : {"Missions", "Achievements", "QuizAnswer", "Characters"})
      log->Set(std::make_shared<LogState>(section));
    auto indicatorLogs = ContainerLog("Indicators");
    indicatorLogs->SetAutoChild(std::make_shared<IndicatorLogState>("tmpl"));
    log->Set(indicatorLogs);

    auto indicators = Node("Indicators");
    root->Set(indicators);
    indicators->Set(MakeIndicator("law", 50, 0, 100));
    indicators->Set(MakeIndicator("ex", 50, 0, 100));
    root->Set(Node("Characters", Node<CharacterState>("tmpl")));
    root->Set(TaskGroups("Tasks"));
    auto composites = Node("CompositeTasks");
    root->Set(composites);
    composites->Set(Node("Missions"));
    composites->Set(Node("Achievements"));

    auto past = std::make_shared<PastHistoryState>("PastHistory");
    root->Set(past);
    past->Set(TaskGroups("Tasks"));
    past->Set(Node("Characters", Node<CharacterState>("tmpl")));
    auto pastIndicators = Node("Indicators");
    past->Set(pastIndicators);
    pastIndicators->Set(MakeIndicator("law", 0, 0, 100));
    auto pastLog = ContainerLog("Log");
    past->Set(pastLog);
    for (const char* section : {"Missions", "Achievements", "QuizAnswer", "Characters"})
      pastLog->Set(std::make_shared<LogState>(section));
  }

  static std::shared_ptr<KeloGameState> TaskGroups(const std::string& id) {
    auto tasks = Node(id);
    tasks->Set(Node("Missions", Node<TaskState>("tmpl")));
    tasks->Set(Node("Achievements", Node<TaskState>("tmpl")));
    return tasks;
  }

  // Adds a composite task to a group of "CompositeTasks" and returns it.
  template <class T>
  std::shared_ptr<T> AddComposite(const std::string& id,
                                  const std::string& group = "Achievements") {
    auto task = std::make_shared<T>(id);
    root->CompositeTasks()->Get(group)->Set(task);
    return task;
  }
  std::shared_ptr<PastHistoryState> Past() { return root->PastHistory(); }
  std::shared_ptr<HistoryState> History() { return root->History(); }
  // The entry names of a log of the main tree or, with past, of the past history.
  std::vector<std::string> Logged(const std::string& section, bool past = false) {
    auto log = past ? Past()->Log(section) : root->Log(section);
    std::vector<std::string> out;
    for (const auto& e : log->Records()) out.push_back(e.Name.value_or("?"));
    return out;
  }
};

// ---- stand-in rules for configuration documents ----

// Deal page: deals the requested table card (consuming the request), otherwise the listed
// cards in turn (the tests list one); stops the page.
class TaskTestDealRule : public RotateDealRule {
  KELO_REFLECTABLE()
 public:
  using RotateDealRule::RotateDealRule;

 protected:
  void RuleLogic() override {
    auto root = GameState();
    auto request = root->TableCardRequest();
    const std::string requested = request->RequestData;
    request->Reset();
    if (requested.empty()) {
      RotateDealRule::RuleLogic();
      return;
    }
    root->CardTable()->DealCard(requested, "test");
    ExecResult = requested;
  }
};
inline const ZeltUtility::ClassInfo& TaskTestDealRule::StaticClassInfo() {
  static const ZeltUtility::ClassInfo info =
      DescribeTestRule<TaskTestDealRule, RotateDealRule>("TaskTest.DealRule").Build();
  return info;
}

// Init page: visits every card of the pool, so that collections, characters and
// missions exist.
class TaskTestVisitCardsRule : public KeloGameRule {
  KELO_REFLECTABLE()
 public:
  using KeloGameRule::KeloGameRule;

 protected:
  void RuleLogic() override {
    auto pool = CardPool();
    for (const auto& id : pool->GetCardIDs())
      std::dynamic_pointer_cast<KeloGameCard>(pool->GetCard(id))->VisitGameState(*GameState());
  }
};
inline const ZeltUtility::ClassInfo& TaskTestVisitCardsRule::StaticClassInfo() {
  static const ZeltUtility::ClassInfo info =
      DescribeTestRule<TaskTestVisitCardsRule>("TaskTest.VisitCardsRule").Build();
  return info;
}

// Adds Days days to the calendar.
class TaskTestAddDaysRule : public KeloGameRule {
  KELO_REFLECTABLE()
 public:
  using KeloGameRule::KeloGameRule;
  int Days = 1;

 protected:
  void RuleLogic() override { GameState()->History()->IncreaseDays(Days); }
};
inline const ZeltUtility::ClassInfo& TaskTestAddDaysRule::StaticClassInfo() {
  static const ZeltUtility::ClassInfo info =
      DescribeTestRule<TaskTestAddDaysRule>("TaskTest.AddDaysRule")
          .Field("Days", &TaskTestAddDaysRule::Days)
          .Build();
  return info;
}

// Sets an indicator's rate.
class TaskTestSetRateRule : public KeloGameRule {
  KELO_REFLECTABLE()
 public:
  using KeloGameRule::KeloGameRule;
  std::string Indicator;
  int Rate = 0;

 protected:
  void RuleLogic() override { GameState()->Indicator(Indicator)->SetRate(Rate); }
};
inline const ZeltUtility::ClassInfo& TaskTestSetRateRule::StaticClassInfo() {
  static const ZeltUtility::ClassInfo info =
      DescribeTestRule<TaskTestSetRateRule>("TaskTest.SetRateRule")
          .Field("Indicator", &TaskTestSetRateRule::Indicator)
          .Field("Rate", &TaskTestSetRateRule::Rate)
          .Build();
  return info;
}

// Moves the calendar to the next act.
class TaskTestNextActRule : public KeloGameRule {
  KELO_REFLECTABLE()
 public:
  using KeloGameRule::KeloGameRule;

 protected:
  void RuleLogic() override { GameState()->History()->IncreaseAct(); }
};
inline const ZeltUtility::ClassInfo& TaskTestNextActRule::StaticClassInfo() {
  static const ZeltUtility::ClassInfo info =
      DescribeTestRule<TaskTestNextActRule>("TaskTest.NextActRule").Build();
  return info;
}

// Ends the match the way a gameover does: every child of the root but "PastHistory"
// returns to its defaults, and the engine restarts the rules and plays the Init page.
// Does nothing in a prediction.
class TaskTestEndMatchRule : public KeloGameRule {
  KELO_REFLECTABLE()
 public:
  using KeloGameRule::KeloGameRule;

 protected:
  void RuleLogic() override {
    // A prediction must not end the real match.
    if (IsPredictionExecution()) return;
    for (const auto& [id, child] : GameState()->Children())
      if (id != "PastHistory") child->RestoreDefault();
    AskForGameover = true;
  }
};
inline const ZeltUtility::ClassInfo& TaskTestEndMatchRule::StaticClassInfo() {
  static const ZeltUtility::ClassInfo info =
      DescribeTestRule<TaskTestEndMatchRule>("TaskTest.EndMatchRule").Build();
  return info;
}

inline const ZeltUtility::ClassRegistry& TaskTestClasses() {
  static const ZeltUtility::ClassRegistry registry = GameClassesWith(
      {&TaskTestDealRule::StaticClassInfo(), &TaskTestVisitCardsRule::StaticClassInfo(),
       &TaskTestAddDaysRule::StaticClassInfo(), &TaskTestSetRateRule::StaticClassInfo(),
       &TaskTestNextActRule::StaticClassInfo(), &TaskTestEndMatchRule::StaticClassInfo()});
  return registry;
}

}  // namespace ZeltCardKeloGame::testing
