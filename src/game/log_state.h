// Logs: a tree of logs below "Log". A leaf log records entries (a name, the day, a
// value) and keeps statistics over pages of time: the whole log, the previous round,
// the round in progress, since the last reboot, and each act. A container log keeps no
// entries; its statistics are merged from the logs below it and its entry lists are
// theirs put together. Entries and statistics may be passed on to the log's
// past-history twin, which keeps them across matches.
//
// Records grow with the match and are copy-on-write, so the deep copies made for
// predictions share them until one side writes.
#pragma once

#include <climits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/kelo_root_state.h"
#include "reflect/cow.h"
#include "reflect/value_traits.h"

namespace ZeltCardKeloGame {

class LogState : public KeloGameState {
  KELO_STATE(LogState)

 public:
  // Pages are integers: the named ones below, and act n at Act + n.
  enum class Page : int { All = -1, Round = 0, NextRound = 1, Reboot = 2, Act = 3 };
  using PageId = int;
  static constexpr PageId kAll = -1, kRound = 0, kNextRound = 1, kReboot = 2, kAct = 3;

  struct Entry {
    std::optional<std::string> Name;
    int Timestamp = 0;  // the day it was logged
    int Value = 0;
    bool operator==(const Entry&) const = default;
  };

  struct Stat {
    int LastValue = 0;
    int LastUpdate = 0;
    int EntryCount = 0;
    int ChangeCount = 0;
    int Start = -1;
    int Duration = 0;
    int AvgSum = 0;
    int AvgCount = 0;

    int End() const { return Start + Duration; }
    // AvgSum / AvgCount in single precision, rounded to nearest, ties to even; 0 when
    // AvgCount <= 0.
    int Average() const;
    // A statistic by name: "LastValue", "LastUpdate", "EntryCount", "ChangeCount",
    // "Start", "Duration", "AvgSum", "AvgCount", "End", "Average"; none otherwise.
    std::optional<int> Item(std::string_view Name) const;
    void Sum(int Value, int Time) {
      AvgSum += Value * Time;
      AvgCount += Time;
    }
    void Merge(const Stat& St, int TimeDiff, int EntryCount, int ChangeCount);
    bool operator==(const Stat&) const = default;
  };

  explicit LogState(std::string StateID) : KeloGameState(std::move(StateID)) {}

  // Configuration.
  int MaxEntries = INT_MAX;  // entries kept; 0 or less keeps none (statistics still count)
  bool IsContainer() const { return isContainer_; }
  // Also sets HasContainer of every child log that exists now.
  void SetIsContainer(bool Value);

  // Data.
  bool HasContainer = false;  // the parent is a container log
  const std::vector<Entry>& Records() const { return records_.Get(); }
  OrderedMap<PageId, int> Indexes;  // page -> position in Records where it starts
  OrderedSet<PageId> SealedPages;
  OrderedMap<PageId, Stat> Stats;

  // The page of a name and an offset; an absent or empty name means "All". Throws
  // std::invalid_argument for a name that is not one of the five.
  static PageId GetPage(const std::optional<std::string>& Name, int Offset = 0);

  // Writing.
  void NewEntry(const std::optional<std::string>& Name, int Value, bool LogPastHistory);

  // Page control.
  void UpdateStats();
  void InitPage(PageId Pg);
  // Opens the five pages of a log that has none yet: All, Round, NextRound, Reboot and the
  // page of the history's current act (act 0 without a history).
  void InitDefaultPages();
  void InitRoundPage();
  void Refresh(PageId Pg);
  void RefreshPage(PageId Pg);
  void RefreshStats(PageId Pg, bool IsNewEntry, bool LogPastHistory);
  void RefreshAllStats(bool IsNewEntry, bool LogPastHistory);
  void InitStats(PageId Pg, int Value);
  void MergeStats(PageId Pg, const Stat& St, int TimeDiff, bool IsNewEntry, bool HasChanged);
  void DeleteStats(PageId Pg);

  // Reading.
  std::vector<Entry> Entries(PageId Pg);
  std::vector<Entry> Entries(const std::optional<std::string>& PgName, int Offset) {
    return Entries(GetPage(PgName, Offset));
  }
  std::vector<std::optional<std::string>> EntryNames(const std::optional<std::string>& PgName, int Offset);
  // The page's statistics, or an empty Stat (not stored) when there are none.
  Stat Statistics(PageId Pg) const;
  Stat Statistics(const std::optional<std::string>& PgName, int Offset) const {
    return Statistics(GetPage(PgName, Offset));
  }

  // Structure.
  std::shared_ptr<LogState> Container() const;  // the parent as a log, or nullptr
  std::vector<std::shared_ptr<LogState>> ChildLogs() const;
  std::shared_ptr<LogState> PastHistory();  // the twin as a log, or nullptr

  // Adding a child to a container log marks the child.
  void Set(GameStatePtr State) override;
  using GameState::Set;

  // The value the log tracks (0 here) and the current day (the history's Days).
  virtual int CurrentValue();
  virtual int CurrentTime();

 protected:
  void OnReset() override;

 private:
  bool IsPastHistoryLog();
  int CurrentAct();  // the history's Act; 0 without a history
  std::vector<Entry>& MutableRecords() { return records_.Mutable(); }

  bool isContainer_ = false;
  ZeltUtility::Cow<std::vector<Entry>> records_;
};

// The log of the indicator whose ID is this log's ID: its value is that rate.
class IndicatorLogState : public LogState {
  KELO_STATE(IndicatorLogState)

 public:
  explicit IndicatorLogState(std::string StateID) : LogState(std::move(StateID)) {}
  int CurrentValue() override;
};

}  // namespace ZeltCardKeloGame

namespace ZeltUtility {

template <>
struct ValueTraits<ZeltCardKeloGame::LogState::Entry> {
  using Entry = ZeltCardKeloGame::LogState::Entry;
  static constexpr bool kContainer = false;
  static Json ToJson(const Entry& e);
  static void FromConfig(Entry& e, const Json& j, const std::string& path);
  static bool IsNull(const Entry&) { return false; }
  static void Write(GraphWriter& w, const Entry& e);
  static void Read(GraphReader& r, Entry& e);
};

template <>
struct ValueTraits<ZeltCardKeloGame::LogState::Stat> {
  using Stat = ZeltCardKeloGame::LogState::Stat;
  static constexpr bool kContainer = false;
  static Json ToJson(const Stat& s);
  static void FromConfig(Stat& s, const Json& j, const std::string& path);
  static bool IsNull(const Stat&) { return false; }
  static void Write(GraphWriter& w, const Stat& s);
  static void Read(GraphReader& r, Stat& s);
};

}  // namespace ZeltUtility
