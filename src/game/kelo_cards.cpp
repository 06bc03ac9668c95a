/*
 * Describes the card classes to the reflection system, gives the special cards their category and
 * enters cards into the state tree. The constructors take the category from the pool's tag, and
 * the quiz and reboot visits later use it as a key under "CardCollections", so the tags must match
 * the names there. A visit starts in VisitGameState, which looks up the character and then calls
 * the class's own OnStateVisit.
 */
#include "game/kelo_cards.h"

#include <algorithm>

#include "game/card_states.h"
#include "game/character_state.h"

namespace ZeltCardKeloGame {

using ZeltUtility::Access;
using ZeltUtility::ClassBuilder;
using ZeltUtility::ClassInfo;
using ZeltUtility::ClassKind;
using ZeltUtility::ConfigError;
using ZeltUtility::ConstructArgs;

namespace {

// The pool of a special card: null when a saved graph is restored; any pool given must
// be the game's, since the category comes from its tags.
KeloCardPool* GamePool(const ConstructArgs& a) {
  if (!a.pool) return nullptr;
  auto* pool = dynamic_cast<KeloCardPool*>(a.pool);
  // The cast gives null for a pool of another class. Passing that on would look like a restore
  // without a pool and quietly leave the category empty.
  if (!pool)
    throw ConfigError(a.id, "a mission, quiz or reboot card needs a KeloCardPool, not a " +
                                a.pool->GetClassInfo().ShortName());
  return pool;
}

}  // namespace

const ClassInfo& KeloGameCard::StaticClassInfo() {
  static const ClassInfo info =
      ClassBuilder<KeloGameCard>("ZeltCardKeloGame.KeloGameCard", ClassKind::Card,
                                 &GameCard::StaticClassInfo())
          .Field("Acts", &KeloGameCard::Acts)
          .Field("BaseWeight", &KeloGameCard::BaseWeight)
          .Field("MaxDays", &KeloGameCard::MaxDays)
          .Field("MinDays", &KeloGameCard::MinDays)
          .Field("Character", &KeloGameCard::Character)
          .Field("IsFreezable", &KeloGameCard::IsFreezable)
          .Field("Category", &KeloGameCard::Category, Access::ReadOnly)
          .Factory([](const ConstructArgs& a) {
            // Any engine pool will do, since the plain card takes no category from it.
            return std::make_shared<KeloGameCard>(
                a.id, dynamic_cast<ZeltCardGameEngine::CardPool*>(a.pool));
          })
          .Build();
  return info;
}

const ClassInfo& MissionCard::StaticClassInfo() {
  static const ClassInfo info =
      ClassBuilder<MissionCard>("ZeltCardKeloGame.MissionCard", ClassKind::Card,
                                &KeloGameCard::StaticClassInfo())
          .Field("Missions", &MissionCard::Missions)
          .Factory([](const ConstructArgs& a) {
            return std::make_shared<MissionCard>(a.id, GamePool(a));
          })
          .Build();
  return info;
}

const ClassInfo& QuizCard::StaticClassInfo() {
  // IsFailure has no storage of its own: setting it to true stores IsSuccess = false, so when both
  // are set the later write wins.
  static const ClassInfo info =
      ClassBuilder<QuizCard>("ZeltCardKeloGame.QuizCard", ClassKind::Card,
                             &KeloGameCard::StaticClassInfo())
          .Field("IsQuestion", &QuizCard::IsQuestion)
          .Field("IsSuccess", &QuizCard::IsSuccess)
          .Computed<bool>(
              "IsFailure", [](const QuizCard& c) { return c.IsFailure(); },
              [](QuizCard& c, bool v) { c.SetIsFailure(v); })
          .Factory(
              [](const ConstructArgs& a) { return std::make_shared<QuizCard>(a.id, GamePool(a)); })
          .Build();
  return info;
}

const ClassInfo& RebootCard::StaticClassInfo() {
  // IsUnderflow is the inverse of IsOverflow, so a card that sets neither counts as underflow.
  static const ClassInfo info =
      ClassBuilder<RebootCard>("ZeltCardKeloGame.RebootCard", ClassKind::Card,
                               &KeloGameCard::StaticClassInfo())
          .Field("Indicator", &RebootCard::Indicator)
          .Field("IsOverflow", &RebootCard::IsOverflow)
          .Computed<bool>(
              "IsUnderflow", [](const RebootCard& c) { return c.IsUnderflow(); },
              [](RebootCard& c, bool v) { c.SetIsUnderflow(v); })
          .Factory([](const ConstructArgs& a) {
            return std::make_shared<RebootCard>(a.id, GamePool(a));
          })
          .Build();
  return info;
}

// ---- KeloGameCard ----

KeloGameCard::KeloGameCard(std::string CardID, ZeltCardGameEngine::CardPool* Pool)
    : GameCard(std::move(CardID), Pool) {}

// A second call with another value replaces Category but leaves the former tag in Tags.
void KeloGameCard::SetCategory(const std::string& Value) {
  Category = Value;
  if (std::find(Tags.begin(), Tags.end(), Value) == Tags.end()) Tags.push_back(Value);
}

void KeloGameCard::VisitGameState(KeloRootState& RootState) {
  // The result is dropped: the lookup is made because it creates a missing character state.
  RootState.Character(Character);
  OnStateVisit(RootState);
}

// ---- the special cards ----

MissionCard::MissionCard(std::string CardID, KeloCardPool* Pool)
    : KeloGameCard(std::move(CardID), Pool) {
  // The tag is copied once, here: changing it in the pool afterwards does not reach cards already
  // built, so the pool's tags must be set first.
  if (Pool) SetCategory(Pool->MissionTag());
}

void MissionCard::OnStateVisit(KeloRootState& RootState) {
  // The lookup creates the mission's task state from the template of "Tasks.Missions".
  for (const auto& id : Missions) RootState.Mission(id);
}

QuizCard::QuizCard(std::string CardID, KeloCardPool* Pool) : KeloGameCard(std::move(CardID), Pool) {
  // Without a pool the category stays empty until the restored data fills it, which has to happen
  // before a visit builds a collection path from it.
  if (Pool) SetCategory(Pool->QuizTag());
}

void QuizCard::OnStateVisit(KeloRootState& RootState) {
  // With Category "quiz" and Acts {1, 3} the ID goes into CardCollections.quiz.1 and
  // CardCollections.quiz.3. A card without acts is filed nowhere and raises no error.
  for (int act : Acts) {
    auto collection = RootState.CardCollection({Category, std::to_string(act)});
    if (!collection)
      throw ConfigError(
          ID(), "no card collection CardCollections." + Category + "." + std::to_string(act));
    // Filing goes act by act: if a later act has no collection, the exception leaves the ID in the
    // earlier ones.
    collection->Add(ID());
  }
}

RebootCard::RebootCard(std::string CardID, KeloCardPool* Pool)
    : KeloGameCard(std::move(CardID), Pool) {
  if (Pool) SetCategory(Pool->RebootTag());
}

void RebootCard::OnStateVisit(KeloRootState& RootState) {
  // The path has no part for the indicator or the direction, so reboot cards of one category share
  // a collection and must be told apart by their own fields.
  auto collection = RootState.CardCollection({Category});
  if (!collection) throw ConfigError(ID(), "no card collection CardCollections." + Category);
  collection->Add(ID());
}

}  // namespace ZeltCardKeloGame
