/*
 * Answers questions about a match and plays responses on it, working directly on the state tree
 * and game service taken over by SetCoreAttributes. A query reaches the tree or the card pool
 * through State or Service, which throw std::logic_error while no core is set; Require then turns
 * a missing node into a CoreKeeperError that names it. Page statistics pass their act through
 * Offset, except the death count, which hands it on as given. SetResponse runs the engine,
 * refreshes the blocked-response cache from the new table card and then awaits the save, in that
 * order. The cache lasts across calls until a different state tree is set.
 */
#include "controller/core_keeper.h"

#include <algorithm>
#include <utility>

#include "game/card_states.h"
#include "game/card_table_state.h"
#include "game/character_state.h"
#include "game/effect_states.h"
#include "game/history_state.h"
#include "game/indicator_state.h"
#include "game/kelo_cards.h"
#include "game/log_state.h"
#include "game/request_states.h"
#include "game/task_state.h"
#include "runtime/log.h"

namespace ZeltController {

using ZeltCardKeloGame::KeloRootState;
using ZeltCardKeloGame::LogState;
using ZeltUtility::Task;

namespace {

// The one page name for which Offset uses the act. The start and end years of an act are read from
// this page too.
constexpr const char* kActPage = "Act";
constexpr const char* kLawIndicator = "law";
constexpr const char* kMissionTag = "mission";
// Returned for a token that exists with an empty value; a token that cannot be found is an error
// instead.
constexpr const char* kNoTokenValue = "NULL";

// The static lives inside the function, so it is built on the first call and does not depend on
// initialisation order between source files. It is returned by reference because SetInstance
// assigns to the same slot that instance() reads.
std::shared_ptr<CoreKeeper>& SharedCoreKeeper() {
  static std::shared_ptr<CoreKeeper> keeper;
  return keeper;
}

std::string Quoted(const std::string& text) {
  return "\"" + text + "\"";
}

// Returns a reference that does not share ownership: the state tree has to keep the node alive for
// as long as the caller uses it.
template <class T>
T& Require(const std::shared_ptr<T>& found, const std::string& what) {
  if (!found) throw CoreKeeperError("the game has no " + what);
  return *found;
}

// Keeps length and order, so position i still belongs to entry i of the log: {"m0", no name}
// becomes {"m0", ""}.
std::vector<std::string> Names(const std::vector<std::optional<std::string>>& names) {
  std::vector<std::string> out;
  out.reserve(names.size());
  for (const auto& name : names) out.push_back(name.value_or(std::string()));
  return out;
}

// The effect accessor takes an absent group for a global effect.
std::optional<std::string> Group(const std::string& indicatorId) {
  if (indicatorId.empty()) return std::nullopt;
  return indicatorId;
}

// Builds the text for an error message: effect "boost" in group "an" with a group, or just effect
// "ex.boost" when the group is empty.
std::string EffectName(const std::string& effectID, const std::string& indicatorId) {
  return indicatorId.empty() ? "effect " + Quoted(effectID)
                             : "effect " + Quoted(effectID) + " in group " + Quoted(indicatorId);
}

}  // namespace

CoreKeeper::CoreKeeper(ZeltUtility::SaveSystem& saves) : saves(saves) {}

// The reference stays good until SetInstance replaces the keeper, unless somebody else shares
// ownership of it. The check and the creation are not locked, which relies on main-thread use.
CoreKeeper& CoreKeeper::instance() {
  auto& keeper = SharedCoreKeeper();
  if (!keeper) keeper = std::make_shared<CoreKeeper>(ZeltUtility::SaveSystem::Shared());
  return *keeper;
}

// The assignment gives up the slot's share of the previous keeper and destroys it if that was the
// last one, so references obtained from instance() must not be used afterwards.
void CoreKeeper::SetInstance(std::shared_ptr<CoreKeeper> keeper) {
  SharedCoreKeeper() = std::move(keeper);
}

// ---- Set-up and access ----

void CoreKeeper::SetCoreAttributes(const ZeltUtility::GameCore& core) {
  SetCoreAttributes(core.GameService(), core.GameState());
}

void CoreKeeper::SetCoreAttributes(std::shared_ptr<ZeltCardKeloGame::KeloGameService> service,
                                   std::shared_ptr<KeloRootState> state) {
  // Checked before anything is assigned, so a refused call leaves the previous core and its cache
  // as they were.
  if (!service || !state) throw std::invalid_argument("the game core is not initialised");
  // Must come before the assignment below, while gameState is still the old tree. Trees are
  // compared by pointer, so an equal copy counts as another tree.
  if (state != gameState) blockedResponses.reset();
  gameService = std::move(service);
  gameState = std::move(state);
}

// Hands out a mutable root even from a const keeper; ForceNextCard writes through it. The error
// type differs from CoreKeeperError, so a forgotten set-up is not mistaken for a missing card or
// state.
KeloRootState& CoreKeeper::State() const {
  if (!gameState) throw std::logic_error("the core keeper has no game core yet");
  return *gameState;
}

ZeltCardKeloGame::KeloGameService& CoreKeeper::Service() const {
  if (!gameService) throw std::logic_error("the core keeper has no game core yet");
  return *gameService;
}

// The identifier is taken by value because the task starts lazily: the coroutine needs its own
// copy, as the caller's string may be gone by the time the body runs.
Task<void> CoreKeeper::SetResponse(std::string responseId) {
  // Copied before the round, since playing it normally replaces the table card. The observer and
  // the engine thus both get the card being answered.
  const std::string tableCard = getTableCard();
  if (responseObserver) responseObserver(tableCard, responseId);
  // An exception here leaves the coroutine at once, so the cache keeps its previous set and the
  // save below is not reached.
  Service().CatchResponse(tableCard, responseId);

  const std::string newCard = getTableCard();
  ZeltUtility::LogInformation("Table card: " + newCard);
  try {
    // Reads the card state directly, because GetBlockedResponses would return the cache that is to
    // be replaced. The assignment happens after the read has succeeded, so a failure keeps the old
    // set.
    blockedResponses = ReadBlockedResponses(newCard);
  } catch (const std::exception& error) {
    // Not rethrown: a card without a state must not keep the round from being saved.
    ZeltUtility::LogWarning(error.what());
  }

  // Named first: g++ 12 destroys temporaries built inside a co_await expression twice.
  Task<void> save = saves.SaveGameState(gameState, false, false);
  co_await save;
}

// Nothing is dealt and the card pool is not consulted here; the identifier waits in the request
// until the next deal.
void CoreKeeper::ForceNextCard(const std::string& cardid) {
  Require(State().TableCardRequest(), "table-card request").RequestData = cardid;
}

// ---- Cards ----

std::shared_ptr<ZeltCardGameEngine::GameCard> CoreKeeper::CardData(
    const std::string& cardId) const {
  // Looks in the pool of card definitions, not in the state tree, so a card that has no card state
  // is still found.
  auto card = Service().CardData(cardId);
  if (!card) throw CoreKeeperError("the card pool has no card " + Quoted(cardId));
  return card;
}

std::string CoreKeeper::getTableCard() const {
  return Require(State().CardTable(), "card table").TableCard;
}

std::string CoreKeeper::GetCardCharacter(const std::string& cardId) const {
  // Character is read through the game's own card type, so a card of another type gets an error
  // distinct from that of an unknown card.
  auto card = std::dynamic_pointer_cast<ZeltCardKeloGame::KeloGameCard>(CardData(cardId));
  if (!card) throw CoreKeeperError("card " + Quoted(cardId) + " is not a card of the game");
  return card->Character;
}

std::vector<std::string> CoreKeeper::GetCardTags(const std::string& cardId) const {
  return CardData(cardId)->Tags;
}

OrderedSet<std::string> CoreKeeper::GetCardResponses(const std::string& cardId) const {
  return CardData(cardId)->Responses;
}

std::string CoreKeeper::GetMissionIdOfCard(const std::string& cardId) const {
  auto card = CardData(cardId);
  // The tag decides first: a card without it gives an empty text, whatever its class. The type and
  // the mission list are examined for tagged cards alone.
  if (std::find(card->Tags.begin(), card->Tags.end(), kMissionTag) == card->Tags.end()) return {};
  auto mission = std::dynamic_pointer_cast<ZeltCardKeloGame::MissionCard>(card);
  if (!mission)
    throw CoreKeeperError("card " + Quoted(cardId) +
                          " is tagged \"mission\" but is no mission card");
  // front() on an empty vector is undefined, so this check has to precede it. With missions {"m1",
  // "m2"} the result is "m1".
  if (mission->Missions.empty())
    throw CoreKeeperError("mission card " + Quoted(cardId) + " has no mission");
  return mission->Missions.front();
}

std::string CoreKeeper::GetCurrentCharacterStyle(const std::string& charID) const {
  return Require(State().Character(charID), "character " + Quoted(charID)).CurrentStyle;
}

OrderedSet<std::string> CoreKeeper::ReadBlockedResponses(const std::string& cardId) const {
  return Require(State().Card(cardId), "card state " + Quoted(cardId)).BlockedResponses;
}

OrderedSet<std::string> CoreKeeper::GetBlockedResponses(const std::string& cardId) {
  // The cache can only have been filled while a core was set, and a core cannot be unset, so
  // returning early here does not hide a missing core.
  if (blockedResponses) return *blockedResponses;
  State();  // no core is the caller's error, not a card without a state
  try {
    // If the read throws, the cache stays unset, so the next call tries again and logs another
    // warning. Callers receive a copy and cannot alter the cache through it.
    blockedResponses = ReadBlockedResponses(cardId);
    return *blockedResponses;
  } catch (const std::exception& error) {
    ZeltUtility::LogWarning(error.what());
  }
  return {};
}

bool CoreKeeper::IsResponseBlocked(const std::string& cardId, const std::string& responseId) {
  return GetBlockedResponses(cardId).Contains(responseId);
}

std::string CoreKeeper::GetTokenValue(const std::string& tokenName) const {
  const std::string& value = Require(State().Token(tokenName), "token " + Quoted(tokenName)).Value;
  return value.empty() ? kNoTokenValue : value;
}

// ---- Calendar, indicators and effects ----

int CoreKeeper::GetAct() const {
  return Require(State().History(), "history").Act;
}

int CoreKeeper::GetRound() const {
  return Require(State().History(), "history").Round;
}

int CoreKeeper::GetYear() const {
  return Require(State().History(), "history").Year();
}

// Works in two steps: the log's act page supplies the day on which the act began, and the history
// turns that day into a year. The act skips Offset, so a negative one does not mean the current
// act.
int CoreKeeper::GetStartYearOfAct(int act) const {
  const auto& history = Require(State().History(), "history");
  const LogState& log = RequireLog(State().Log(std::nullopt), "root log");
  return history.GetYear(log.Statistics(kActPage, act).Start);
}

int CoreKeeper::GetEndYearOfAct(int act) const {
  const auto& history = Require(State().History(), "history");
  const LogState& log = RequireLog(State().Log(std::nullopt), "root log");
  return history.GetYear(log.Statistics(kActPage, act).End());
}

int CoreKeeper::getIndicatorRate(const std::string& id) const {
  return Require(State().Indicator(id), "indicator " + Quoted(id)).Rate;
}

int CoreKeeper::GetCurrentLawRate() const {
  return getIndicatorRate(kLawIndicator);
}

std::string CoreKeeper::getEffectLevel(const std::string& effectID,
                                       const std::string& indicatorId) const {
  return std::to_string(
      Require(State().Effect(effectID, Group(indicatorId)), EffectName(effectID, indicatorId))
          .Level);
}

bool CoreKeeper::getIndicatorEffect(const std::string& effectID,
                                    const std::string& indicatorId) const {
  return Require(State().Effect(effectID, Group(indicatorId)), EffectName(effectID, indicatorId))
      .Enabled();
}

int CoreKeeper::getIndicatorEffectRounds(const std::string& effectID,
                                         const std::string& indicatorId) const {
  return Require(State().Effect(effectID, Group(indicatorId)), EffectName(effectID, indicatorId))
      .Rounds;
}

OrderedMap<std::string, int> CoreKeeper::GetIndicatorPredictions(const std::string& id) const {
  const auto& indicator = Require(State().Indicator(id), "indicator " + Quoted(id));
  OrderedMap<std::string, int> predictions;
  // Zero is a valid prediction and could not mark a missing one, hence -1: {"2": 45, "0": none}
  // becomes {"2": 45, "0": -1}.
  for (const auto& [response, rate] : indicator.Predictions)
    predictions.Set(response, rate.value_or(-1));
  return predictions;
}

// ---- Log statistics ----

int CoreKeeper::Offset(const std::string& page, int act) const {
  // With act 1 running, ("Act", -1) gives 1, ("Act", 0) gives 0 and ("Round", 3) gives 0. The name
  // is not validated here; an unknown one goes on to the log with offset 0.
  if (page != kActPage) return 0;
  return act < 0 ? GetAct() : act;
}

LogState& CoreKeeper::RequireLog(const std::shared_ptr<LogState>& log,
                                 const std::string& where) const {
  return Require(log, where);
}

std::vector<std::string> CoreKeeper::GetAccomplishedAchievements(const std::string& page,
                                                                 int act) const {
  return Names(
      RequireLog(State().AchievementLog(), "achievement log").EntryNames(page, Offset(page, act)));
}

// Taken from the page's statistics, not from the length of the name list, so the two can differ on
// a page whose statistics lag behind its entries, such as "Round".
int CoreKeeper::GetNumAccomplishedAchievements(const std::string& page, int act) const {
  return RequireLog(State().AchievementLog(), "achievement log")
      .Statistics(page, Offset(page, act))
      .EntryCount;
}

std::vector<std::string> CoreKeeper::GetAccomplishedMissions(const std::string& page,
                                                             int act) const {
  return Names(RequireLog(State().MissionLog(), "mission log").EntryNames(page, Offset(page, act)));
}

int CoreKeeper::GetNumAccomplishedMissions(const std::string& page, int act) const {
  return RequireLog(State().MissionLog(), "mission log")
      .Statistics(page, Offset(page, act))
      .EntryCount;
}

std::vector<std::string> CoreKeeper::GetRevealedCardNames(const std::string& page, int act) const {
  return Names(
      RequireLog(State().CharacterLog(), "character log").EntryNames(page, Offset(page, act)));
}

int CoreKeeper::GetNumRevealedCards(const std::string& page, int act) const {
  return RequireLog(State().CharacterLog(), "character log")
      .Statistics(page, Offset(page, act))
      .EntryCount;
}

int CoreKeeper::GetDuration(const std::string& page, int act) const {
  return RequireLog(State().Log(std::nullopt), "root log")
      .Statistics(page, Offset(page, act))
      .Duration;
}

int CoreKeeper::GetLawRateAverage(const std::string& page, int act) const {
  return RequireLog(State().IndicatorLog(kLawIndicator), "law log")
      .Statistics(page, Offset(page, act))
      .Average();
}

int CoreKeeper::GetNumLawChanges(const std::string& page, int act) const {
  return RequireLog(State().IndicatorLog(kLawIndicator), "law log")
      .Statistics(page, Offset(page, act))
      .ChangeCount;
}

int CoreKeeper::GetDeathCount(const std::string& page, int act) const {
  return RequireLog(State().RebootLog({}), "reboot log").Statistics(page, act).EntryCount;
}

// The empty path selects the log above the individual reasons, so two reboots for one reason and
// one for another count as 3.
int CoreKeeper::RebootCount() const {
  return RequireLog(State().RebootLog({}), "reboot log").Statistics(std::nullopt, 0).EntryCount;
}

int CoreKeeper::GetGameoverDeathCountForReason(const std::string& reason) const {
  return RequireLog(State().RebootLog({reason}), "reboot log " + Quoted(reason))
      .Statistics(std::nullopt, 0)
      .EntryCount;
}

std::vector<std::string> CoreKeeper::GetRevealedCardNamesInPast(const std::string& /*page*/,
                                                                int /*act*/) const {
  auto& log = RequireLog(State().CharacterLog(), "character log");
  return Names(RequireLog(log.PastHistory(), "past character log").EntryNames(std::nullopt, 0));
}

// Despite its name, cardId is looked up as a character identifier.
bool CoreKeeper::IsCardRevealedInPast(const std::string& cardId) const {
  auto& character = Require(State().Character(cardId), "character " + Quoted(cardId));
  return Require(character.PastHistory(), "past character " + Quoted(cardId)).IsSeen();
}

bool CoreKeeper::IsAchievementAccomplished(const std::string& ID) const {
  return Require(State().Achievement(ID), "achievement " + Quoted(ID)).Accomplished;
}

// Goes from the current achievement to its counterpart in the past history, so the answer can stay
// true after the achievement was undone in this match.
bool CoreKeeper::IsAchievementAccomplishedInPast(const std::string& ID) const {
  auto& achievement = Require(State().Achievement(ID), "achievement " + Quoted(ID));
  return Require(achievement.PastHistory(), "past achievement " + Quoted(ID)).Accomplished;
}

}  // namespace ZeltController
