// The root of the game's tree, with one typed accessor per kind of game data. Every
// accessor resolves a fixed path below the root with Get (so templates create missing
// nodes) and requires the class it names: a node of another class is a
// StateClassError. Absent leaves give nullptr, which callers check.
//
// Layout below the root:
//   CardTable        CardTableState          Cards.<card>          CardState
//   CardCollections  CardCollectionState at any depth
//   Characters.<id>  CharacterState          Tokens.<id>           TokenState
//   GameRequests.{TableCard,Gameover,Reboot} GameRequestState
//   Indicators.<id>  IndicatorState          Effects.<group>.<id>  EffectState
//   Transformers.<id> IndicatorTransformerState
//   History          HistoryState            PastHistory           PastHistoryState
//   Log              LogState (sections Reboot, Indicators, QuizAnswer, Missions,
//                    Characters, Achievements)
//   Tasks.{Missions,Achievements}.<id>  TaskState
//   CompositeTasks.<group>.<id>         CompositeTaskState
//   Quiz             QuizState
//
// Each accessor is defined beside the class it returns.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/kelo_game_state.h"

namespace ZeltCardKeloGame {

class CardTableState;
class CardState;
class CardCollectionState;
class CharacterState;
class TokenState;
class GameRequestState;
class IndicatorState;
class EffectState;
class IndicatorTransformerState;
class HistoryState;
class PastHistoryState;
class LogState;
class TaskState;
class CompositeTaskState;
class QuizState;

class KeloRootState : public KeloGameState {
  KELO_STATE(KeloRootState)

 public:
  explicit KeloRootState(std::string StateID) : KeloGameState(std::move(StateID)) {}

  // The table; the reference stays valid until the next call or the root's end.
  const std::shared_ptr<CardTableState>& CardTable() {
    if (cardTable_.node && cardTable_.version == ChildrenVersion()) return cardTable_.node;
    return FindCardTable();
  }
  std::shared_ptr<CardState> Card(const std::string& ID);
  // "CardCollections", then Get with the sections.
  std::shared_ptr<CardCollectionState> CardCollection(const std::vector<std::string>& Sections);
  std::shared_ptr<KeloGameState> Characters();
  std::shared_ptr<CharacterState> Character(const std::string& ID);
  std::shared_ptr<TokenState> Token(const std::string& ID);
  std::shared_ptr<GameRequestState> GameRequest(const std::string& Type);
  std::shared_ptr<GameRequestState> TableCardRequest() { return GameRequest("TableCard"); }
  std::shared_ptr<GameRequestState> GameoverRequest() { return GameRequest("Gameover"); }
  std::shared_ptr<GameRequestState> RebootRequest() { return GameRequest("Reboot"); }

  std::shared_ptr<KeloGameState> Indicators();
  std::shared_ptr<IndicatorState> Indicator(const std::string& ID);
  std::shared_ptr<KeloGameState> Effects();
  // With a group: child ID of the group; without: ID under "Effects" (may be a path).
  std::shared_ptr<EffectState> Effect(const std::string& ID,
                                      const std::optional<std::string>& GroupID = std::nullopt);
  // Every effect of every group, group by group, in map order.
  std::vector<std::shared_ptr<EffectState>> EffectList();
  std::shared_ptr<IndicatorTransformerState> IndicatorTransformer(const std::string& ID);

  std::shared_ptr<HistoryState> History();
  std::shared_ptr<ZeltCardKeloGame::PastHistoryState> PastHistory();
  std::shared_ptr<LogState> Logs();
  // From "Log": the child Section when given, then Get with the sub-sections.
  std::shared_ptr<LogState> Log(const std::optional<std::string>& Section,
                                const std::vector<std::optional<std::string>>& SubSections = {});
  std::shared_ptr<LogState> RebootLog(const std::vector<std::optional<std::string>>& Reason);
  std::shared_ptr<LogState> IndicatorLog(const std::string& Indicator);
  std::shared_ptr<LogState> QuizAnswerLog();
  std::shared_ptr<LogState> MissionLog();
  std::shared_ptr<LogState> AchievementLog();
  std::shared_ptr<LogState> CharacterLog();

  std::shared_ptr<KeloGameState> Tasks();
  std::shared_ptr<TaskState> Task(const std::string& Type, const std::string& ID);
  std::shared_ptr<TaskState> Mission(const std::string& ID) { return Task("Missions", ID); }
  std::shared_ptr<TaskState> Achievement(const std::string& ID) { return Task("Achievements", ID); }
  std::shared_ptr<KeloGameState> CompositeTasks();
  // Get(FullID) on "CompositeTasks": a path of group and task.
  std::shared_ptr<CompositeTaskState> CompositeTask(const std::string& FullID);
  // Every composite task of every group, group by group, in map order.
  std::vector<std::shared_ptr<CompositeTaskState>> CompositeTaskList();
  std::shared_ptr<QuizState> Quiz();

 protected:
  // A container of the layout by name, as a plain game state.
  std::shared_ptr<KeloGameState> Container(const char* Path) { return StateAs<KeloGameState>(Get(Path)); }

 private:
  // The child an accessor found, kept while the root's child map stays as it was (every
  // deck rule asks for the table every round); a stale entry is never returned, only
  // replaced at the next call. A copy of the root starts empty, since its children are
  // other nodes.
  template <class T>
  struct ChildCache {
    uint64_t version = 0;
    std::shared_ptr<T> node;
    ChildCache() = default;
    ChildCache(const ChildCache&) {}
    ChildCache& operator=(const ChildCache&) {
      node.reset();
      return *this;
    }
  };
  const std::shared_ptr<CardTableState>& FindCardTable();

  ChildCache<CardTableState> cardTable_;
};

}  // namespace ZeltCardKeloGame
