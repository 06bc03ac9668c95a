#include "game/kelo_game_state.h"

#include "game/history_state.h"

namespace ZeltCardKeloGame {

using ZeltUtility::ClassBuilder;
using ZeltUtility::ClassInfo;
using ZeltUtility::ClassKind;

const ClassInfo& KeloGameState::StaticClassInfo() {
  static const ClassInfo info =
      ClassBuilder<KeloGameState>("ZeltCardKeloGame.KeloGameState", ClassKind::State, &GameState::StaticClassInfo())
          .StateFactory()
          .Build();
  return info;
}

const ClassInfo& KeloRootState::StaticClassInfo() {
  static const ClassInfo info = ClassBuilder<KeloRootState>("ZeltCardKeloGame.KeloRootState", ClassKind::State,
                                                            &KeloGameState::StaticClassInfo())
                                    .StateFactory()
                                    .Build();
  return info;
}

void ThrowStateClass(const GameState& node, const std::string& expected) {
  throw StateClassError("state \"" + node.FullID() + "\" is of class " + node.GetClassInfo().ShortName() +
                        ", not " + expected);
}

ZeltCardGameEngine::Random& KeloGameState::Rand() {
  static ZeltCardGameEngine::Random rand;
  return rand;
}

std::shared_ptr<KeloRootState> KeloGameState::RootState() const {
  return StateAs<KeloRootState>(GameState::RootState());
}

std::shared_ptr<KeloGameState> KeloGameState::ParentState() const {
  return StateAs<KeloGameState>(GameState::ParentState());
}

std::shared_ptr<KeloGameState> KeloGameState::PastHistoryState() {
  auto root = RootState();
  if (!root) return nullptr;
  auto ph = root->PastHistory();
  if (!ph) return nullptr;
  return StateAs<KeloGameState>(ph->Get(FullID(ph->ID())));
}

}  // namespace ZeltCardKeloGame
