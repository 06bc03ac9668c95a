#include "game/card_table_state.h"

#include <algorithm>

namespace ZeltCardKeloGame {

using ZeltUtility::Access;
using ZeltUtility::ClassBuilder;
using ZeltUtility::ClassInfo;
using ZeltUtility::ClassKind;

const ClassInfo& CardTableState::StaticClassInfo() {
  static const ClassInfo info =
      ClassBuilder<CardTableState>("ZeltCardKeloGame.CardTableState", ClassKind::State,
                                   &KeloGameState::StaticClassInfo())
          .Field("TableCard", &CardTableState::TableCard, Access::ReadOnly)
          .Field("LastDealType", &CardTableState::LastDealType, Access::ReadOnly)
          .Field("DeckCards", &CardTableState::DeckCards, Access::ReadOnly)
          .Field("MaxFrozenDeckCards", &CardTableState::MaxFrozenDeckCards)
          .Field("FrozenDeckCards", &CardTableState::FrozenDeckCards, Access::ReadOnly)
          .StateFactory()
          .Build();
  return info;
}

void CardTableState::FreezeDeckCard(const std::string& CardID) {
  FrozenDeckCards.push_front(CardID);
  if (static_cast<long long>(FrozenDeckCards.size()) > MaxFrozenDeckCards)
    FrozenDeckCards.pop_back();
}

bool CardTableState::FindFrozenDeckCard(const std::string& CardID) const {
  return std::find(FrozenDeckCards.begin(), FrozenDeckCards.end(), CardID) != FrozenDeckCards.end();
}

void CardTableState::OnReset() {
  MaxFrozenDeckCards = 0;
  LastDealType.clear();
  TableCard.clear();
  DeckCards.Clear();
  FrozenDeckCards.clear();
}

const std::shared_ptr<CardTableState>& KeloRootState::FindCardTable() {
  cardTable_.node = StateAs<CardTableState>(Get("CardTable"));
  cardTable_.version = ChildrenVersion();
  return cardTable_.node;
}

}  // namespace ZeltCardKeloGame
