#include "game/character_rules.h"

#include <algorithm>

#include "engine/card_pool.h"
#include "game/card_table_state.h"
#include "game/character_state.h"
#include "game/kelo_cards.h"
#include "game/paired_lists.h"

namespace ZeltCardKeloGame {

using ZeltUtility::ClassBuilder;
using ZeltUtility::ClassInfo;
using ZeltUtility::ClassKind;

const ClassInfo& SetCharacterStateRule::StaticClassInfo() {
  static const ClassInfo info =
      ClassBuilder<SetCharacterStateRule>("ZeltCardKeloGame.SetCharacterStateRule", ClassKind::Rule,
                                          &KeloGameRule::StaticClassInfo())
          .Field("Characters", &SetCharacterStateRule::Characters)
          .Field("States", &SetCharacterStateRule::States)
          .RuleFactory()
          .Build();
  return info;
}

void SetCharacterStateRule::OnFirstExecution() { TrimPaired(Characters, States); }

void SetCharacterStateRule::RuleLogic() {
  if (!Characters || !States) return;
  auto state = GameState();
  for (size_t i = 0, n = PairedCount(Characters, States); i < n; ++i) {
    const std::string& id = (*Characters)[i];
    Require(state->Character(id), "character", id)->State = (*States)[i];
  }
}

const ClassInfo& SetCharacterStyleRule::StaticClassInfo() {
  static const ClassInfo info =
      ClassBuilder<SetCharacterStyleRule>("ZeltCardKeloGame.SetCharacterStyleRule", ClassKind::Rule,
                                          &KeloGameRule::StaticClassInfo())
          .Field("Characters", &SetCharacterStyleRule::Characters)
          .Field("Styles", &SetCharacterStyleRule::Styles)
          .Field("Temporary", &SetCharacterStyleRule::Temporary)
          .RuleFactory()
          .Build();
  return info;
}

void SetCharacterStyleRule::OnFirstExecution() {
  TrimPaired(Temporary, Styles);
  TrimPaired(Characters, Styles);
}

void SetCharacterStyleRule::RuleLogic() {
  if (!Characters || !Styles) return;
  auto state = GameState();
  for (size_t i = 0, n = PairedCount(Characters, Styles); i < n; ++i) {
    const std::string& id = (*Characters)[i];
    const bool temporary = Temporary && i < Temporary->size() && (*Temporary)[i];
    Require(state->Character(id), "character", id)->SetStyle((*Styles)[i], temporary);
  }
}

const ClassInfo& HandleCharacterStyleRule::StaticClassInfo() {
  static const ClassInfo info =
      ClassBuilder<HandleCharacterStyleRule>("ZeltCardKeloGame.HandleCharacterStyleRule",
                                             ClassKind::Rule, &KeloGameRule::StaticClassInfo())
          .RuleFactory()
          .Build();
  return info;
}

void HandleCharacterStyleRule::RuleLogic() {
  auto state = GameState();
  const std::string& tableCard = Require(state->CardTable(), "card table", "CardTable")->TableCard;
  auto pool = GetCardPool();
  auto card = pool ? std::dynamic_pointer_cast<KeloGameCard>(pool->GetCard(tableCard)) : nullptr;
  if (!card || card->Character.empty()) return;
  auto character = Require(state->Character(card->Character), "character", card->Character);
  if (character->IsTemporaryStyle) character->RemoveTemporaryStyle();
}

}  // namespace ZeltCardKeloGame
