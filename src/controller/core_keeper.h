// CoreKeeper: the one facade through which the presentation reads the engine and plays the
// player's responses.
//
// The keeper holds the game service and the real root state of the launch's game core and
// answers small questions about them: the table card and its character, tags and responses;
// the calendar; indicators, effects and predictions; achievements, missions, revealed
// characters, deaths and law statistics from the logs. Its one command, SetResponse, plays a
// response on the table card and saves the state before the presentation draws the next card.
//
// Queries read the state as it is and change nothing, except that a lookup may create a node
// from its container's template, as every accessor of the root does. A query whose card, state
// or log is missing throws CoreKeeperError naming what was asked for; every query throws
// std::logic_error while the keeper has no core. Only the blocked-response reads catch their
// own failure (see GetBlockedResponses).
//
// Log statistics take a page name and an act. The page names in use are none (empty: the whole
// log), "Act", "Round" and "Reboot"; another name is std::invalid_argument. Offset rule: for
// "Act" the page is that act's, or the current act's when act is negative; for every other
// page the act is ignored. GetDeathCount alone passes the act on unchanged as the page offset.
//
// Blocked responses: the keeper caches the blocked set of the table card. SetResponse refreshes
// the cache from the card dealt by the response; before the first response the first
// GetBlockedResponses fills it from the card it names. Every caller names the table card.
//
// Instances: the presentation uses instance(), either the keeper it gave SetInstance or one
// created on first use over SaveSystem::Shared(); tests construct their own with the save
// system they inject.
//
// Thread: main thread only, with a current Scheduler for SetResponse's save (see
// runtime/scheduler.h).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/kelo_game_service.h"
#include "persistence/game_core.h"
#include "persistence/save_system.h"
#include "reflect/ordered_map.h"
#include "runtime/task.h"

namespace ZeltController {

using ZeltUtility::OrderedMap;
using ZeltUtility::OrderedSet;

// A query named a card, state or log that the game does not hold.
class CoreKeeperError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class CoreKeeper {
 public:
  // An empty keeper (no core yet) that saves through `saves`, which must outlive it and every
  // task it returns.
  explicit CoreKeeper(ZeltUtility::SaveSystem& saves);
  CoreKeeper(const CoreKeeper&) = delete;
  CoreKeeper& operator=(const CoreKeeper&) = delete;

  // The process's keeper: the one given to SetInstance, else one over SaveSystem::Shared()
  // created on first use.
  static CoreKeeper& instance();
  // Replaces the process's keeper; nullptr drops it, so that the next instance() creates a
  // fresh one. Expects: no task of the replaced keeper is still running.
  static void SetInstance(std::shared_ptr<CoreKeeper> keeper);

  // ---- Set-up and access ----

  // Takes the core's service and real state (shared with the core). A core with another state
  // tree than the one held drops the blocked-response cache, whose card belonged to the old
  // tree; setting the same tree again keeps it. Expects: an initialised core
  // (std::invalid_argument when its service or state is missing).
  void SetCoreAttributes(const ZeltUtility::GameCore& core);
  // The same from the parts (tests and tools build engines without a core). Expects: both set.
  void SetCoreAttributes(std::shared_ptr<ZeltCardKeloGame::KeloGameService> service,
                         std::shared_ptr<ZeltCardKeloGame::KeloRootState> state);
  bool HasCore() const { return gameService != nullptr; }

  // Null until SetCoreAttributes.
  const std::shared_ptr<ZeltCardKeloGame::KeloRootState>& GetGameState() const { return gameState; }
  const std::shared_ptr<ZeltCardKeloGame::KeloGameService>& GetGameService() const {
    return gameService;
  }

  // Plays responseId on the table card and saves the state:
  //   1. the engine plays the whole round (CatchResponse), which normally deals a new card;
  //   2. the new table card is logged, and the blocked-response cache is refreshed from its
  //      card state (a card without one is logged as a warning and the cache kept);
  //   3. the state tree is saved (not the past file), and the task ends once the save has.
  // An error of the engine ends the task with that error before anything is saved (the state
  // may then be partly changed). A save that fails (rotation or write) is logged by the save
  // system, kept as LastSaveError(), and the task completes normally: the player plays on, and
  // the next response saves again. The task is lazily started and
  // resumes on the main thread after the save's file work; the caller awaits it before drawing
  // the next card and must not change the state meanwhile. The keeper must outlive the task.
  ZeltUtility::Task<void> SetResponse(std::string responseId);

  // Why the last save did not reach the disk: the folder and the reason; empty once a save
  // has succeeded. Every front-end checks it after each SetResponse (and after the game over's
  // DeleteGameState) and, while it is set, shows the notice of translation key "save_failed"
  // with {0} the folder and {1} the reason. What is on disk is then still the last good save.
  const std::optional<ZeltUtility::SaveFailure>& LastSaveError() const { return saves.LastSaveFailure(); }

  // Called by SetResponse with the table card and the response just before the engine plays
  // it, so that a tool can record the match's answers (the live-reloading game replays them on
  // a rebuilt engine). One observer; an empty function removes it.
  using ResponseObserver = std::function<void(const std::string& card, const std::string& responseId)>;
  void SetResponseObserver(ResponseObserver observer) { responseObserver = std::move(observer); }

  // Asks the next deal to put cardid on the table (the table-card request's data).
  void ForceNextCard(const std::string& cardid);

  // ---- Cards ----

  // The identifier of the card on the table (empty before the first deal).
  std::string getTableCard() const;
  // The character who presents the card.
  std::string GetCardCharacter(const std::string& cardId) const;
  std::vector<std::string> GetCardTags(const std::string& cardId) const;
  // The card's response identifiers, in the card's order.
  OrderedSet<std::string> GetCardResponses(const std::string& cardId) const;
  // The card's first mission when its tags contain "mission", else empty. A "mission" card
  // that is no mission card, or has no mission, is a CoreKeeperError.
  std::string GetMissionIdOfCard(const std::string& cardId) const;
  std::string GetCurrentCharacterStyle(const std::string& charID) const;
  // The cached blocked set: returned as it is once filled, whatever cardId names; otherwise
  // filled from the card state of cardId. A card without a card state is logged as a warning
  // and gives an empty set, leaving the cache unfilled. Never throws for a missing card.
  OrderedSet<std::string> GetBlockedResponses(const std::string& cardId);
  // Whether GetBlockedResponses(cardId) holds responseId (false when it could not be read).
  bool IsResponseBlocked(const std::string& cardId, const std::string& responseId);
  // The token's value, or "NULL" when it has none.
  std::string GetTokenValue(const std::string& tokenName) const;

  // ---- Calendar, indicators and effects ----

  int GetAct() const;
  int GetRound() const;
  int GetYear() const;
  // The year of the first and of the last day of act `act`, from the root log's act page (the
  // start year when the act has not begun).
  int GetStartYearOfAct(int act) const;
  int GetEndYearOfAct(int act) const;
  int getIndicatorRate(const std::string& id) const;
  int GetCurrentLawRate() const;
  // The effect effectID of the group indicatorId; an empty group names a global effect (an
  // effect directly under "Effects", or a path of group and effect).
  std::string getEffectLevel(const std::string& effectID, const std::string& indicatorId) const;
  bool getIndicatorEffect(const std::string& effectID, const std::string& indicatorId) const;
  int getIndicatorEffectRounds(const std::string& effectID, const std::string& indicatorId) const;
  // Response identifier -> predicted rate of the indicator, in the indicator's order; a
  // prediction without a value is -1. A new map on each call.
  OrderedMap<std::string, int> GetIndicatorPredictions(const std::string& id) const;

  // ---- Log statistics (page and offset: see the file comment) ----

  // Entry names of the page; an entry without a name gives an empty text.
  std::vector<std::string> GetAccomplishedAchievements(const std::string& page, int act) const;
  int GetNumAccomplishedAchievements(const std::string& page, int act) const;
  std::vector<std::string> GetAccomplishedMissions(const std::string& page, int act) const;
  int GetNumAccomplishedMissions(const std::string& page, int act) const;
  // Revealed character styles, each "<character>:<style>".
  std::vector<std::string> GetRevealedCardNames(const std::string& page, int act) const;
  int GetNumRevealedCards(const std::string& page, int act) const;
  // Days covered by the page of the root log.
  int GetDuration(const std::string& page, int act) const;
  int GetLawRateAverage(const std::string& page, int act) const;
  int GetNumLawChanges(const std::string& page, int act) const;
  // Reboots logged on the page whose offset is `act` as given (no offset rule).
  int GetDeathCount(const std::string& page, int act) const;
  // Reboots of the whole log, of every reason.
  int RebootCount() const;
  int GetGameoverDeathCountForReason(const std::string& reason) const;
  // Every revealed name of the past history, across matches; both arguments are ignored.
  std::vector<std::string> GetRevealedCardNamesInPast(const std::string& page, int act) const;
  // Whether the character has shown any style in any match.
  bool IsCardRevealedInPast(const std::string& cardId) const;
  bool IsAchievementAccomplished(const std::string& ID) const;
  bool IsAchievementAccomplishedInPast(const std::string& ID) const;

 private:
  ZeltCardKeloGame::KeloRootState& State() const;
  ZeltCardKeloGame::KeloGameService& Service() const;
  std::shared_ptr<ZeltCardGameEngine::GameCard> CardData(const std::string& cardId) const;
  // The page's offset by the offset rule.
  int Offset(const std::string& page, int act) const;
  // The log at section/subsections, which must exist.
  ZeltCardKeloGame::LogState& RequireLog(const std::shared_ptr<ZeltCardKeloGame::LogState>& log,
                                         const std::string& where) const;
  // The blocked set of the card's state; throws CoreKeeperError without one.
  OrderedSet<std::string> ReadBlockedResponses(const std::string& cardId) const;

  ZeltUtility::SaveSystem& saves;
  std::shared_ptr<ZeltCardKeloGame::KeloGameService> gameService;
  std::shared_ptr<ZeltCardKeloGame::KeloRootState> gameState;
  // The blocked set of the table card; unset until first filled.
  std::optional<OrderedSet<std::string>> blockedResponses;
  ResponseObserver responseObserver;
};

}  // namespace ZeltController
