// The calendar of the current match, and the root of the past-history mirror that
// survives gameovers.
#pragma once

#include "game/kelo_root_state.h"

namespace ZeltCardKeloGame {

// At "History". A year is always 365 days.
class HistoryState : public KeloGameState {
  KELO_STATE(HistoryState)

 public:
  explicit HistoryState(std::string StateID) : KeloGameState(std::move(StateID)) {}

  // The start year plus Days / 365 (remainder dropped). Setting it sets the start year.
  int Year() const { return GetYear(Days); }
  void SetYear(int Value) { startYear_ = Value; }
  int Days = 0;   // days elapsed in the current match
  int Round = 0;  // rounds played in the current match
  int Act = 0;    // the current act, from 0

  int GetYear(int Day) const { return startYear_ + Day / 365; }
  // Days += n, then the root log refreshes its statistics (UpdateStats).
  void IncreaseDays(int n);
  // Round += 1, then the root log starts a new round page.
  void IncreaseRound();
  // Act += 1, then the root log starts the new act's page.
  void IncreaseAct();

 protected:
  // Days, Round and Act back to 0; the start year is left to the configured defaults.
  void OnReset() override;

 private:
  int startYear_ = 0;
};

// At "PastHistory": the root of a mirror of the tree that persists across matches.
class PastHistoryState : public KeloRootState {
  KELO_STATE(PastHistoryState)

 public:
  explicit PastHistoryState(std::string StateID) : KeloRootState(std::move(StateID)) {}

  int TotalMatches = 0;  // matches ended by gameover
  int TotalDays = 0;     // the sum of their Days

  void IncreaseTotalMatches() { ++TotalMatches; }
  void IncreaseTotalDays(int n) { TotalDays += n; }

 protected:
  void OnReset() override {
    TotalMatches = 0;
    TotalDays = 0;
  }
};

}  // namespace ZeltCardKeloGame
