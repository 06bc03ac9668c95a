/*
 * Fills a class registry with the descriptors of the indicator, effect, transformer, card table,
 * card, character, token and request states and of the card classes, so that a saved graph
 * containing them can be read back.
 */
#include "game/card_states.h"
#include "game/card_table_state.h"
#include "game/character_state.h"
#include "game/effect_states.h"
#include "game/game_classes.h"
#include "game/indicator_state.h"
#include "game/kelo_cards.h"
#include "game/request_states.h"
#include "game/transformer_states.h"

namespace ZeltCardKeloGame {

// Logs, tasks and the quiz state are not added here. To read a whole tree, combine this with the
// other Register functions on one registry, as Registry() in the graph test does.
void RegisterModelClasses(ZeltUtility::ClassRegistry& Registry) {
  Registry.Add(IndicatorState::StaticClassInfo());
  Registry.Add(EffectState::StaticClassInfo());
  Registry.Add(AlterEffectState::StaticClassInfo());
  Registry.Add(BalanceEffectState::StaticClassInfo());
  Registry.Add(FreezeEffectState::StaticClassInfo());
  Registry.Add(SafeEffectState::StaticClassInfo());
  Registry.Add(TransformerState::StaticClassInfo());
  Registry.Add(IndicatorTransformerState::StaticClassInfo());
  Registry.Add(CardTableState::StaticClassInfo());
  Registry.Add(CardState::StaticClassInfo());
  Registry.Add(CardCollectionState::StaticClassInfo());
  Registry.Add(CharacterState::StaticClassInfo());
  Registry.Add(TokenState::StaticClassInfo());
  Registry.Add(GameRequestState::StaticClassInfo());
  Registry.Add(KeloGameCard::StaticClassInfo());
  Registry.Add(MissionCard::StaticClassInfo());
  Registry.Add(QuizCard::StaticClassInfo());
  Registry.Add(RebootCard::StaticClassInfo());
}

}  // namespace ZeltCardKeloGame
