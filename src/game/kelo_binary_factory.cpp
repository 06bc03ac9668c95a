#include "game/kelo_binary_factory.h"

#include <iterator>
#include <string>

#include "game/game_classes.h"
#include "game/kelo_root_state.h"
#include "reflect/graph_io.h"

namespace ZeltCardKeloGame {

KeloBinaryFactory::KeloBinaryFactory(std::string_view Bytes, const ZeltUtility::ClassRegistry* Registry)
    : dealer_(ZeltUtility::ReadGraph<ZeltCardGameEngine::CardDealer>(Bytes, Registry ? *Registry : GameClasses())) {
  if (!dealer_->GetRuleRegistry() || !dealer_->GetGameContext())
    throw ZeltUtility::GraphError("object graph: the dealer has no rule registry or context");
  const auto& context = dealer_->GetGameContext();
  if (!context->GetCardPool() || !std::dynamic_pointer_cast<KeloRootState>(context->GetRealState()))
    throw ZeltUtility::GraphError("object graph: the engine has no card pool or no game state");
  dealer_->GetRuleRegistry()->CheckRestoredWiring();
}

KeloBinaryFactory::KeloBinaryFactory(std::istream& Config, const ZeltUtility::ClassRegistry* Registry)
    : KeloBinaryFactory(std::string(std::istreambuf_iterator<char>(Config), {}), Registry) {}

ZeltCardGameEngine::CardDealerPtr KeloBinaryFactory::CreateCardDealer(ZeltCardGameEngine::GameStatePtr State) {
  if (State) dealer_->GetGameContext()->SetRealState(std::move(State));
  return dealer_;
}

std::string SerializeCardDealer(const ZeltCardGameEngine::CardDealer& Dealer) { return ZeltUtility::WriteGraph(Dealer); }

}  // namespace ZeltCardKeloGame
