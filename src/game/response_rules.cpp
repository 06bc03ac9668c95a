#include "game/response_rules.h"

#include "game/card_states.h"

namespace ZeltCardKeloGame {

using ZeltUtility::ClassBuilder;
using ZeltUtility::ClassInfo;
using ZeltUtility::ClassKind;

const ClassInfo& BlockResponseRule::StaticClassInfo() {
  static const ClassInfo info =
      ClassBuilder<BlockResponseRule>("ZeltCardKeloGame.BlockResponseRule", ClassKind::Rule,
                                      &KeloGameRule::StaticClassInfo())
          .Field("Responses", &BlockResponseRule::Responses)
          .RuleFactory()
          .Build();
  return info;
}

std::shared_ptr<CardState> BlockResponseRule::OwnCard() const {
  // An empty ID would address the "Cards" node itself, not a card.
  if (CardID().empty()) ThrowMissing("card", CardID());
  return Require(GameState()->Card(CardID()), "card", CardID());
}

void BlockResponseRule::RuleLogic() {
  if (!Responses) return;
  auto card = OwnCard();
  for (const std::string& response : *Responses) card->BlockedResponses.Add(response);
}

void BlockResponseRule::OnFailedCondition() {
  if (!Responses) return;
  auto card = OwnCard();
  for (const std::string& response : *Responses) card->BlockedResponses.Remove(response);
}

}  // namespace ZeltCardKeloGame
