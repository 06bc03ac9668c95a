/*
 * Describes cards and their pool to the reflection layer and implements adding and finding cards.
 * AddCard keeps the map, the ID list and the stamp in step, and GetCard looks cards up in the map
 * alone.
 */
#include "engine/card_pool.h"

#include <atomic>

namespace ZeltCardGameEngine {

using ZeltUtility::Access;
using ZeltUtility::ClassBuilder;
using ZeltUtility::ClassInfo;
using ZeltUtility::ClassKind;
using ZeltUtility::ConstructArgs;

const ClassInfo& GameCard::StaticClassInfo() {
  static const ClassInfo info =
      ClassBuilder<GameCard>("ZeltCardGameEngine.GameCard", ClassKind::Card)
          .Field("ID", &GameCard::id_, Access::ReadOnly)
          .Field("Responses", &GameCard::Responses, Access::ReadOnly)
          .Field("Tags", &GameCard::Tags)
          .Factory([](const ConstructArgs& a) {
            // The cast gives null for a missing pool or one of another type, which the GameCard
            // constructor accepts because it ignores that argument.
            return std::make_shared<GameCard>(a.id, dynamic_cast<CardPool*>(a.pool));
          })
          .Build();
  return info;
}

const ClassInfo& CardPool::StaticClassInfo() {
  static const ClassInfo info = ClassBuilder<CardPool>("ZeltCardGameEngine.CardPool", ClassKind::CardPool)
                                    .Field("Cards", &CardPool::cards_, Access::Structural)
                                    .Field("CardIDs", &CardPool::cardIds_, Access::Structural)
                                    .DefaultFactory()
                                    .Build();
  return info;
}

GameCard::GameCard(std::string CardID, CardPool*) : id_(std::move(CardID)) {}

uint64_t CardPool::NextStamp() {
  // The counter is shared by all pools, and the atomic increment gives each caller a different
  // value, starting at 1. Relaxed order is enough because only uniqueness matters.
  static std::atomic<uint64_t> last{0};
  return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

void CardPool::AddCard(GameCardPtr Card) {
  if (!Card) return;
  std::string id = Card->ID();
  // This check must come before Set, after which the ID would always be present and never reach
  // the list.
  if (!cards_.Contains(id)) cardIds_.push_back(id);
  cards_.Set(id, std::move(Card));
  stamp_ = NextStamp();
}

GameCardPtr CardPool::GetCard(const std::string& CardID) const {
  if (CardID.empty()) return nullptr;
  const GameCardPtr* card = cards_.Find(CardID);
  return card ? *card : nullptr;
}

}  // namespace ZeltCardGameEngine
