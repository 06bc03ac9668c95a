/*
 * Describes the card and collection states to the class system and gives the root state its typed
 * lookups for them. Both lookups first fetch a fixed branch of the tree and then search inside it.
 */
#include "game/card_states.h"

namespace ZeltCardKeloGame {

using ZeltUtility::Access;
using ZeltUtility::ClassBuilder;
using ZeltUtility::ClassInfo;
using ZeltUtility::ClassKind;

// The fields are registered as ReadOnly, while C++ code can still change the public members.
const ClassInfo& CardState::StaticClassInfo() {
  static const ClassInfo info =
      ClassBuilder<CardState>("ZeltCardKeloGame.CardState", ClassKind::State,
                              &KeloGameState::StaticClassInfo())
          .Field("BlockedResponses", &CardState::BlockedResponses, Access::ReadOnly)
          .Field("GivenResponses", &CardState::GivenResponses, Access::ReadOnly)
          .Field("IsSeen", &CardState::IsSeen, Access::ReadOnly)
          .StateFactory()
          .Build();
  return info;
}

const ClassInfo& CardCollectionState::StaticClassInfo() {
  static const ClassInfo info =
      ClassBuilder<CardCollectionState>("ZeltCardKeloGame.CardCollectionState", ClassKind::State,
                                        &KeloGameState::StaticClassInfo())
          .Field("Cards", &CardCollectionState::Cards, Access::ReadOnly)
          .StateFactory()
          .Build();
  return info;
}

// Card("a") reads "Cards.a". Without a "Cards" branch the result is null, so callers must check
// it.
std::shared_ptr<CardState> KeloRootState::Card(const std::string& ID) {
  auto cards = Get("Cards");
  return cards ? StateAs<CardState>(cards->Get(ID)) : nullptr;
}

// Each section is one level down: quiz, 1 leads to "CardCollections.quiz.1". A missing branch
// gives null here too.
std::shared_ptr<CardCollectionState> KeloRootState::CardCollection(
    const std::vector<std::string>& Sections) {
  auto collections = Get("CardCollections");
  return collections ? StateAs<CardCollectionState>(collections->Get(Sections)) : nullptr;
}

}  // namespace ZeltCardKeloGame
