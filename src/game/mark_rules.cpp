#include "game/mark_rules.h"

#include "engine/card_pool.h"
#include "game/card_states.h"
#include "game/character_state.h"
#include "game/kelo_cards.h"
#include "game/table_card_filter.h"

namespace ZeltCardKeloGame {

using ZeltUtility::ClassBuilder;
using ZeltUtility::ClassInfo;
using ZeltUtility::ClassKind;

const ClassInfo& MarkGivenResponseRule::StaticClassInfo() {
  static const ClassInfo info = ClassBuilder<MarkGivenResponseRule>("ZeltCardKeloGame.MarkGivenResponseRule",
                                                                    ClassKind::Rule, &KeloGameRule::StaticClassInfo())
                                    .RuleFactory()
                                    .Build();
  return info;
}

const ClassInfo& MarkSeenCardRule::StaticClassInfo() {
  static const ClassInfo info = ClassBuilder<MarkSeenCardRule>("ZeltCardKeloGame.MarkSeenCardRule", ClassKind::Rule,
                                                               &KeloGameRule::StaticClassInfo())
                                    .RuleFactory()
                                    .Build();
  return info;
}

const ClassInfo& MarkSeenCharacterRule::StaticClassInfo() {
  static const ClassInfo info = ClassBuilder<MarkSeenCharacterRule>("ZeltCardKeloGame.MarkSeenCharacterRule",
                                                                    ClassKind::Rule, &KeloGameRule::StaticClassInfo())
                                    .Field("DealTypes", &MarkSeenCharacterRule::DealTypes)
                                    .RuleFactory()
                                    .Build();
  return info;
}

const ClassInfo& InitCardBasedStateRule::StaticClassInfo() {
  static const ClassInfo info = ClassBuilder<InitCardBasedStateRule>("ZeltCardKeloGame.InitCardBasedStateRule",
                                                                     ClassKind::Rule, &KeloGameRule::StaticClassInfo())
                                    .RuleFactory()
                                    .Build();
  return info;
}

const ClassInfo& DoNothingRule::StaticClassInfo() {
  static const ClassInfo info =
      ClassBuilder<DoNothingRule>("ZeltCardKeloGame.DoNothingRule", ClassKind::Rule, &KeloGameRule::StaticClassInfo())
          .RuleFactory()
          .Build();
  return info;
}

void MarkGivenResponseRule::RuleLogic() {
  Require(GameState()->Card(CardID()), "card state", CardID())->GivenResponses.Add(ResponseID());
}

void MarkSeenCardRule::RuleLogic() { Require(GameState()->Card(CardID()), "card state", CardID())->SetAsSeen(); }

bool MarkSeenCharacterRule::RuleCondition() { return DealTypeFilterPasses(*this, DealTypes); }

void MarkSeenCharacterRule::RuleLogic() {
  auto card = TableCardOf(*this);
  if (!card || card->Character.empty()) return;
  Require(GameState()->Character(card->Character), "character", card->Character)->SetAsSeen();
}

void InitCardBasedStateRule::RuleLogic() {
  auto pool = GetCardPool();
  if (!pool) return;
  auto root = GameState();
  // The pool's ID list is the order cards were first added; a card replaced later keeps
  // its place.
  for (const std::string& id : pool->GetCardIDs())
    if (auto card = std::dynamic_pointer_cast<KeloGameCard>(pool->GetCard(id))) card->VisitGameState(*root);
}

}  // namespace ZeltCardKeloGame
