#include "game/request_states.h"

namespace ZeltCardKeloGame {

using ZeltUtility::ClassBuilder;
using ZeltUtility::ClassInfo;
using ZeltUtility::ClassKind;

const ClassInfo& TokenState::StaticClassInfo() {
  static const ClassInfo info =
      ClassBuilder<TokenState>("ZeltCardKeloGame.TokenState", ClassKind::State,
                               &KeloGameState::StaticClassInfo())
          .Field("Value", &TokenState::Value)
          .StateFactory()
          .Build();
  return info;
}

const ClassInfo& GameRequestState::StaticClassInfo() {
  static const ClassInfo info =
      ClassBuilder<GameRequestState>("ZeltCardKeloGame.GameRequestState", ClassKind::State,
                                     &KeloGameState::StaticClassInfo())
          .Field("RequestData", &GameRequestState::RequestData)
          .StateFactory()
          .Build();
  return info;
}

std::shared_ptr<TokenState> KeloRootState::Token(const std::string& ID) {
  auto tokens = Get("Tokens");
  return tokens ? StateAs<TokenState>(tokens->Get(ID)) : nullptr;
}

std::shared_ptr<GameRequestState> KeloRootState::GameRequest(const std::string& Type) {
  auto requests = Get("GameRequests");
  return requests ? StateAs<GameRequestState>(requests->Get(Type)) : nullptr;
}

}  // namespace ZeltCardKeloGame
