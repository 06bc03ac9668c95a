/*
 * Keeps the match calendar and reports its progress to the root log. Each Increase method changes
 * its counter first and then looks up the log through the root, so the log already sees the new
 * value. With no root or no log, the counter still moves and nothing else happens.
 */
#include "game/history_state.h"

#include "game/log_state.h"

namespace ZeltCardKeloGame {

using ZeltUtility::Access;
using ZeltUtility::ClassBuilder;
using ZeltUtility::ClassInfo;
using ZeltUtility::ClassKind;

const ClassInfo& HistoryState::StaticClassInfo() {
  // Year is computed, not stored: with StartYear 2000 and Days 800 it reads 2002, as 800 / 365
  // gives 2. Writing it replaces the start year, which is why StartYear is also described as a
  // field of its own.
  static const ClassInfo info =
      ClassBuilder<HistoryState>("ZeltCardKeloGame.HistoryState", ClassKind::State, &KeloGameState::StaticClassInfo())
          .Computed<int>(
              "Year", [](const HistoryState& h) { return h.Year(); }, [](HistoryState& h, int v) { h.SetYear(v); })
          .Field("Days", &HistoryState::Days)
          .Field("Round", &HistoryState::Round)
          .Field("Act", &HistoryState::Act)
          .Field("StartYear", &HistoryState::startYear_, Access::Structural)
          .StateFactory()
          .Build();
  return info;
}

const ClassInfo& PastHistoryState::StaticClassInfo() {
  static const ClassInfo info = ClassBuilder<PastHistoryState>("ZeltCardKeloGame.PastHistoryState", ClassKind::State,
                                                               &KeloRootState::StaticClassInfo())
                                    .Field("TotalMatches", &PastHistoryState::TotalMatches)
                                    .Field("TotalDays", &PastHistoryState::TotalDays)
                                    .StateFactory()
                                    .Build();
  return info;
}

void HistoryState::IncreaseDays(int n) {
  Days += n;
  if (auto root = RootState())
    if (auto log = root->Logs()) log->UpdateStats();
}

void HistoryState::IncreaseRound() {
  Round += 1;
  if (auto root = RootState())
    if (auto log = root->Logs()) log->InitPage(LogState::kNextRound);
}

// The page is chosen from Act after the increase, so the first call, from act 0, opens page kAct +
// 1.
void HistoryState::IncreaseAct() {
  Act += 1;
  if (auto root = RootState())
    if (auto log = root->Logs()) log->InitPage(LogState::kAct + Act);
}

// Assigns the counters directly, so this method opens no log page. With Days at 0, Year() equals
// the start year again.
void HistoryState::OnReset() {
  Days = 0;
  Round = 0;
  Act = 0;
}

// These KeloRootState accessors are defined here because the cast needs the complete history
// types, whose header itself includes the root's.
std::shared_ptr<HistoryState> KeloRootState::History() { return StateAs<HistoryState>(Get("History")); }
std::shared_ptr<ZeltCardKeloGame::PastHistoryState> KeloRootState::PastHistory() {
  return StateAs<ZeltCardKeloGame::PastHistoryState>(Get("PastHistory"));
}

}  // namespace ZeltCardKeloGame
