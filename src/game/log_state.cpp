#include "game/log_state.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "game/history_state.h"
#include "game/indicator_state.h"

namespace ZeltCardKeloGame {

using ZeltUtility::Access;
using ZeltUtility::ClassBuilder;
using ZeltUtility::ClassInfo;
using ZeltUtility::ClassKind;

namespace {
// Statistics are 32-bit integers that wrap like the saved data's; the sums are done in
// 64 bits so that no intermediate overflows.
int Wrap(int64_t v) { return static_cast<int>(static_cast<int32_t>(static_cast<uint32_t>(v))); }
}  // namespace

const ClassInfo& LogState::StaticClassInfo() {
  static const ClassInfo info =
      ClassBuilder<LogState>("ZeltCardKeloGame.LogState", ClassKind::State, &KeloGameState::StaticClassInfo())
          .Field("MaxEntries", &LogState::MaxEntries)
          .Field("IsContainer", &LogState::isContainer_, Access::ReadWrite,
                 [](LogState& log, bool v) { log.SetIsContainer(v); })
          .Field("HasContainer", &LogState::HasContainer, Access::ReadOnly)
          .Field("Records", &LogState::records_, Access::ReadOnly)
          .Field("Indexes", &LogState::Indexes, Access::ReadOnly)
          .Field("SealedPages", &LogState::SealedPages, Access::ReadOnly)
          .Field("Stats", &LogState::Stats, Access::ReadOnly)
          .StateFactory()
          .Build();
  return info;
}

const ClassInfo& IndicatorLogState::StaticClassInfo() {
  static const ClassInfo info = ClassBuilder<IndicatorLogState>("ZeltCardKeloGame.IndicatorLogState",
                                                                ClassKind::State, &LogState::StaticClassInfo())
                                    .StateFactory()
                                    .Build();
  return info;
}

// ---- Stat ----

int LogState::Stat::Average() const {
  if (AvgCount <= 0) return 0;
  return static_cast<int>(std::rint(static_cast<float>(AvgSum) / static_cast<float>(AvgCount)));
}

std::optional<int> LogState::Stat::Item(std::string_view Name) const {
  if (Name == "LastValue") return LastValue;
  if (Name == "LastUpdate") return LastUpdate;
  if (Name == "EntryCount") return EntryCount;
  if (Name == "ChangeCount") return ChangeCount;
  if (Name == "Start") return Start;
  if (Name == "Duration") return Duration;
  if (Name == "AvgSum") return AvgSum;
  if (Name == "AvgCount") return AvgCount;
  if (Name == "End") return End();
  if (Name == "Average") return Average();
  return std::nullopt;
}

void LogState::Stat::Merge(const Stat& St, int TimeDiff, int Entries, int Changes) {
  if (St.Start < Start) Start = St.Start;
  if (Start + Duration < St.End()) Duration = St.End() - Start;
  EntryCount += Entries;
  ChangeCount += Changes;
  LastValue = St.LastValue;
  LastUpdate = St.LastUpdate;
  AvgSum = Wrap(int64_t{AvgSum} + int64_t{TimeDiff} * St.LastValue);
  AvgCount = Wrap(int64_t{AvgCount} + TimeDiff);
}

// ---- structure ----

LogState::PageId LogState::GetPage(const std::optional<std::string>& Name, int Offset) {
  PageId base;
  if (!Name || Name->empty() || *Name == "All")
    base = kAll;
  else if (*Name == "Round")
    base = kRound;
  else if (*Name == "NextRound")
    base = kNextRound;
  else if (*Name == "Reboot")
    base = kReboot;
  else if (*Name == "Act")
    base = kAct;
  else
    throw std::invalid_argument("\"" + *Name + "\" is not a log page (All, Round, NextRound, Reboot, Act)");
  return base + Offset;
}

void LogState::SetIsContainer(bool Value) {
  isContainer_ = Value;
  for (auto& child : ChildLogs()) child->HasContainer = Value;
}

void LogState::Set(GameStatePtr State) {
  auto log = std::dynamic_pointer_cast<LogState>(State);
  GameState::Set(std::move(State));
  if (log) log->HasContainer = isContainer_;
}

std::shared_ptr<LogState> LogState::Container() const {
  return std::dynamic_pointer_cast<LogState>(GameState::ParentState());
}

std::vector<std::shared_ptr<LogState>> LogState::ChildLogs() const {
  std::vector<std::shared_ptr<LogState>> out;
  for (const auto& [key, child] : Children())
    if (auto log = std::dynamic_pointer_cast<LogState>(child)) out.push_back(std::move(log));
  return out;
}

std::shared_ptr<LogState> LogState::PastHistory() {
  auto twin = std::dynamic_pointer_cast<LogState>(PastHistoryState());
  // A past-history log is its own twin; passing a log's data to itself would count it
  // twice, so a log never treats itself as its twin.
  return twin.get() == this ? nullptr : twin;
}

bool LogState::IsPastHistoryLog() {
  for (GameStatePtr p = GameState::ParentState(); p; p = p->ParentState())
    if (dynamic_cast<ZeltCardKeloGame::PastHistoryState*>(p.get())) return true;
  return false;
}

int LogState::CurrentValue() { return 0; }

int LogState::CurrentTime() {
  auto root = RootState();
  auto history = root ? root->History() : nullptr;
  return history ? history->Days : 0;
}

int LogState::CurrentAct() {
  auto root = RootState();
  auto history = root ? root->History() : nullptr;
  return history ? std::max(history->Act, 0) : 0;
}

int IndicatorLogState::CurrentValue() {
  auto root = RootState();
  auto indicator = root ? root->Indicator(ID()) : nullptr;
  return indicator ? indicator->Rate : 0;
}

void LogState::OnReset() {
  records_.Mutable().clear();
  Stats.Clear();
  Indexes.Clear();
  SealedPages.Clear();
  MaxEntries = INT_MAX;
}

// ---- writing ----

void LogState::NewEntry(const std::optional<std::string>& Name, int Value, bool LogPastHistory) {
  if (isContainer_) return;
  if (!Indexes.Contains(kAll)) InitDefaultPages();
  auto& records = MutableRecords();
  if (!records.empty() && records.size() >= static_cast<size_t>(std::max(MaxEntries, 0)))
    records.erase(records.begin());
  records.push_back(Entry{Name, CurrentTime(), Value});
  if (!IsPastHistoryLog()) RefreshAllStats(true, LogPastHistory);
  if (LogPastHistory)
    if (auto twin = PastHistory()) twin->NewEntry(Name, Value, false);
  if (MaxEntries <= 0) MutableRecords().clear();
}

// ---- pages ----

void LogState::RefreshAllStats(bool IsNewEntry, bool LogPastHistory) {
  for (PageId pg : Indexes.Keys())
    if (pg != kRound) RefreshStats(pg, IsNewEntry, LogPastHistory);
}

void LogState::RefreshStats(PageId Pg, bool IsNewEntry, bool LogPastHistory) {
  if (SealedPages.Contains(Pg)) return;
  Stat* st = Stats.Find(Pg);
  if (!st) {
    InitStats(Pg, CurrentValue());
    return;
  }
  const int now = CurrentTime();
  const int timeDiff = now - st->LastUpdate;
  st->Duration += timeDiff;
  st->LastUpdate = now;
  int value = st->LastValue;
  bool changed = false;
  if (IsNewEntry && !Records().empty()) {
    value = Records().back().Value;
    if (value != st->LastValue) {
      st->ChangeCount += 1;
      changed = true;
    }
    st->EntryCount += 1;
  }
  st->AvgSum = Wrap(int64_t{st->AvgSum} + int64_t{timeDiff} * st->LastValue);
  st->AvgCount = Wrap(int64_t{st->AvgCount} + timeDiff);
  st->LastValue = value;
  const Stat snapshot = *st;
  if (LogPastHistory)
    if (auto twin = PastHistory()) twin->MergeStats(Pg, snapshot, timeDiff, IsNewEntry, changed);
  if (HasContainer)
    if (auto container = Container()) container->MergeStats(Pg, snapshot, timeDiff, IsNewEntry, changed);
}

void LogState::MergeStats(PageId Pg, const Stat& St, int TimeDiff, bool IsNewEntry, bool HasChanged) {
  const Stat source = St;  // St may live in a log on the way up
  std::shared_ptr<LogState> keep;
  for (LogState* log = this; log;) {
    if (!log->Stats.Contains(Pg)) log->InitStats(Pg, log->CurrentValue());
    log->Stats.Find(Pg)->Merge(source, TimeDiff, IsNewEntry ? 1 : 0, HasChanged ? 1 : 0);
    if (!log->HasContainer) break;
    keep = log->Container();
    log = keep.get();
  }
}

void LogState::InitStats(PageId Pg, int Value) {
  std::shared_ptr<LogState> keep;
  for (LogState* log = this; log;) {
    Stat fresh;
    fresh.Start = fresh.LastUpdate = log->CurrentTime();
    fresh.LastValue = Value;
    fresh.AvgSum = Value;
    fresh.AvgCount = 1;
    if (Stat* existing = log->Stats.Find(Pg))
      existing->Merge(fresh, 1, 0, 0);
    else
      log->Stats.Set(Pg, fresh);
    if (log->IsPastHistoryLog()) return;
    if (auto twin = log->PastHistory()) twin->InitStats(Pg, Value);
    if (!log->HasContainer) return;
    keep = log->Container();
    log = keep.get();
  }
}

void LogState::DeleteStats(PageId Pg) {
  std::shared_ptr<LogState> keep;
  for (LogState* log = this; log;) {
    log->Stats.Remove(Pg);
    if (!log->HasContainer) return;
    keep = log->Container();
    log = keep.get();
  }
}

void LogState::RefreshPage(PageId Pg) {
  if (Pg < kAll) return;
  std::shared_ptr<LogState> keep;
  for (LogState* log = this; log;) {
    if (log->SealedPages.Contains(Pg)) return;
    log->Indexes.Set(Pg, static_cast<int>(log->Records().size()));
    if (!log->HasContainer) return;
    keep = log->Container();
    log = keep.get();
  }
}

void LogState::Refresh(PageId Pg) {
  RefreshPage(Pg);
  RefreshStats(Pg, false, true);
}

void LogState::InitDefaultPages() {
  // A log that starts after act 0 (a reason logged for the first time, say) opens the page
  // of the act in force: its entries belong there, and a page of an act that is over must
  // keep the end it had, here and in every log above.
  for (PageId pg : {kAll, kRound, kNextRound, kReboot, kAct + CurrentAct()}) {
    RefreshPage(pg);
    RefreshStats(pg, false, true);
  }
}

void LogState::InitPage(PageId Pg) {
  if (Pg == kNextRound && Stats.Contains(kNextRound)) {
    InitRoundPage();
    return;
  }
  if (isContainer_) {
    for (auto& child : ChildLogs()) child->InitPage(Pg);
    return;
  }
  if (Pg > kAct && !Indexes.Contains(Pg)) SealedPages.Add(Pg - 1);
  DeleteStats(Pg);
  RefreshPage(Pg);
  RefreshStats(Pg, false, true);
}

void LogState::InitRoundPage() {
  Stat* next = Stats.Find(kNextRound);
  if (!next) return;
  if (const int* start = Indexes.Find(kNextRound)) Indexes.Set(kRound, *start);
  Indexes.Set(kNextRound, static_cast<int>(Records().size()));
  Stats.Set(kRound, *Stats.Find(kNextRound));
  Stats.Remove(kNextRound);
  if (isContainer_) {
    for (auto& child : ChildLogs()) child->InitRoundPage();
  } else {
    InitStats(kNextRound, CurrentValue());
  }
}

void LogState::UpdateStats() {
  if (isContainer_) {
    for (auto& child : ChildLogs()) child->UpdateStats();
    return;
  }
  if (Indexes.Contains(kAll))
    RefreshAllStats(false, true);
  else
    InitDefaultPages();
}

// ---- reading ----

std::vector<LogState::Entry> LogState::Entries(PageId Pg) {
  std::vector<Entry> out;
  if (isContainer_) {
    for (auto& child : ChildLogs()) {
      auto part = child->Entries(Pg);
      out.insert(out.end(), part.begin(), part.end());
    }
    return out;
  }
  const auto& records = Records();
  const int* start = Indexes.Find(Pg);
  if (records.empty() || !start) return out;
  if (Pg == kAll) return records;
  const size_t s = static_cast<size_t>(std::max(*start, 0));
  if (s >= records.size()) return out;
  size_t e = records.size();
  if (Pg >= kAct)
    if (const int* next = Indexes.Find(Pg + 1)) e = std::min(e, static_cast<size_t>(std::max(*next, 0)));
  if (e > s) out.assign(records.begin() + static_cast<std::ptrdiff_t>(s), records.begin() + static_cast<std::ptrdiff_t>(e));
  return out;
}

std::vector<std::optional<std::string>> LogState::EntryNames(const std::optional<std::string>& PgName, int Offset) {
  std::vector<std::optional<std::string>> names;
  for (auto& e : Entries(PgName, Offset)) names.push_back(e.Name);
  return names;
}

LogState::Stat LogState::Statistics(PageId Pg) const {
  const Stat* st = Stats.Find(Pg);
  return st ? *st : Stat{};
}

// ---- accessors of the root ----

std::shared_ptr<LogState> KeloRootState::Logs() { return StateAs<LogState>(Get("Log")); }

std::shared_ptr<LogState> KeloRootState::Log(const std::optional<std::string>& Section,
                                             const std::vector<std::optional<std::string>>& SubSections) {
  auto logs = Logs();
  if (!logs) return nullptr;
  GameStatePtr node = logs;
  if (Section) node = node->Get(*Section);
  if (!node) return nullptr;
  return StateAs<LogState>(node->Get(SubSections));
}

std::shared_ptr<LogState> KeloRootState::RebootLog(const std::vector<std::optional<std::string>>& Reason) {
  return Log("Reboot", Reason);
}
std::shared_ptr<LogState> KeloRootState::IndicatorLog(const std::string& Indicator) {
  return Log("Indicators", {Indicator});
}
std::shared_ptr<LogState> KeloRootState::QuizAnswerLog() { return Log("QuizAnswer"); }
std::shared_ptr<LogState> KeloRootState::MissionLog() { return Log("Missions"); }
std::shared_ptr<LogState> KeloRootState::AchievementLog() { return Log("Achievements"); }
std::shared_ptr<LogState> KeloRootState::CharacterLog() { return Log("Characters"); }

}  // namespace ZeltCardKeloGame

namespace ZeltUtility {

using ZeltCardKeloGame::LogState;

Json ValueTraits<LogState::Entry>::ToJson(const Entry& e) {
  return Json{{"Name", e.Name ? Json(*e.Name) : Json(nullptr)}, {"Timestamp", e.Timestamp}, {"Value", e.Value}};
}

void ValueTraits<LogState::Entry>::FromConfig(Entry& e, const Json& j, const std::string& path) {
  if (!j.is_object()) ThrowConversion(path, j, "an object with Name, Timestamp and Value");
  if (j.contains("Name")) ValueTraits<std::optional<std::string>>::FromConfig(e.Name, j["Name"], path + ".Name");
  if (j.contains("Timestamp")) ValueTraits<int>::FromConfig(e.Timestamp, j["Timestamp"], path + ".Timestamp");
  if (j.contains("Value")) ValueTraits<int>::FromConfig(e.Value, j["Value"], path + ".Value");
}

void ValueTraits<LogState::Entry>::Write(GraphWriter& w, const Entry& e) {
  w.WriteBool(e.Name.has_value());
  if (e.Name) w.WriteString(*e.Name);
  w.WriteInt(e.Timestamp);
  w.WriteInt(e.Value);
}

void ValueTraits<LogState::Entry>::Read(GraphReader& r, Entry& e) {
  if (r.ReadBool())
    r.ReadStringInto(e.Name.emplace());
  else
    e.Name.reset();
  e.Timestamp = r.ReadInt32();
  e.Value = r.ReadInt32();
}

namespace {
constexpr const char* kStatFields[] = {"LastValue", "LastUpdate", "EntryCount", "ChangeCount",
                                       "Start",     "Duration",   "AvgSum",     "AvgCount"};
int* StatField(LogState::Stat& s, int i) {
  int* fields[] = {&s.LastValue, &s.LastUpdate, &s.EntryCount, &s.ChangeCount,
                   &s.Start,     &s.Duration,   &s.AvgSum,     &s.AvgCount};
  return fields[i];
}
}  // namespace

Json ValueTraits<LogState::Stat>::ToJson(const Stat& s) {
  Json o = Json::object();
  Stat copy = s;
  for (int i = 0; i < 8; ++i) o[kStatFields[i]] = *StatField(copy, i);
  o["End"] = s.End();
  o["Average"] = s.Average();
  return o;
}

void ValueTraits<LogState::Stat>::FromConfig(Stat& s, const Json& j, const std::string& path) {
  if (!j.is_object()) ThrowConversion(path, j, "an object of statistics");
  for (int i = 0; i < 8; ++i)
    if (j.contains(kStatFields[i]))
      ValueTraits<int>::FromConfig(*StatField(s, i), j[kStatFields[i]], path + "." + kStatFields[i]);
}

void ValueTraits<LogState::Stat>::Write(GraphWriter& w, const Stat& s) {
  Stat copy = s;
  for (int i = 0; i < 8; ++i) w.WriteInt(*StatField(copy, i));
}

void ValueTraits<LogState::Stat>::Read(GraphReader& r, Stat& s) {
  // Field by field rather than through StatField: each read then stores straight into its
  // member.
  s.LastValue = r.ReadInt32();
  s.LastUpdate = r.ReadInt32();
  s.EntryCount = r.ReadInt32();
  s.ChangeCount = r.ReadInt32();
  s.Start = r.ReadInt32();
  s.Duration = r.ReadInt32();
  s.AvgSum = r.ReadInt32();
  s.AvgCount = r.ReadInt32();
}

}  // namespace ZeltUtility
