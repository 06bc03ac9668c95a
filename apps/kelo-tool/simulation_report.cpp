/*
 * Condenses the results of played matches into one JSON object and prints that object as text.
 * Summarise adds up the matches in local counters, and small helpers shape these into
 * distributions, ordered counts and task lists. WriteReport and FaultyMatches work from the
 * finished object alone and find its values by key, so a key renamed or dropped in Summarise has
 * to change in them too. Nothing is kept between calls.
 */
#include "simulation_report.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <map>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

namespace KeloTool {

namespace {

using ZeltUtility::Json;

// Takes its values by copy because Quantile needs them sorted and the caller's order should stay
// as it is. With no values all five numbers are 0, so the keys WriteDistribution reads exist even
// for an empty run.
Json Distribution(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return Json{{"median", Quantile(values, 0.5)},
              {"q1", Quantile(values, 0.25)},
              {"q3", Quantile(values, 0.75)},
              {"min", values.empty() ? 0.0 : values.front()},
              {"max", values.empty() ? 0.0 : values.back()}};
}

// A whole of zero gives 0 instead of a division by zero, which covers a run without matches and a
// pool without cards.
double Share(double part, double whole) { return whole > 0 ? part / whole : 0.0; }

// Counts as a JSON object, the largest first (ties by name), for a stable report.
Json ByCount(const std::unordered_map<std::string, int>& counts) {
  // An unordered_map iterates in no defined order, so the pairs are copied out and sorted. Counts
  // of b 2, a 2 and c 5 come out as c, a, b.
  std::vector<std::pair<std::string, int>> sorted(counts.begin(), counts.end());
  std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
    return a.second != b.second ? a.second > b.second : a.first < b.first;
  });
  Json out = Json::object();
  for (const auto& [name, count] : sorted) out[name] = count;
  return out;
}

// Per task, the matches that accomplished it; tasks the configuration names come first,
// in its order, then any other that a match accomplished.
Json Tasks(const std::vector<MatchResult>& results, const std::vector<std::string>& named,
           std::vector<std::string> MatchResult::*list) {
  // The member pointer `list` selects which list of a result is read, so missions and achievements
  // share this code. `known` guards `order`: an ID enters it once, even when the configuration
  // names it twice.
  std::vector<std::string> order;
  std::unordered_set<std::string> known;
  for (const auto& id : named)
    if (known.insert(id).second) order.push_back(id);
  std::unordered_map<std::string, int> counts;
  for (const auto& r : results)
    for (const auto& id : r.*list) {
      // Each list entry adds one, so the count equals the number of matches only as long as a
      // match lists an ID once.
      ++counts[id];
      if (known.insert(id).second) order.push_back(id);
    }
  Json accomplished = Json::object();
  Json never = Json::array();
  for (const auto& id : order) {
    // Indexing the map creates a zero for a task no match accomplished, so it appears in both
    // `accomplished` and `never`.
    accomplished[id] = counts[id];
    if (!counts[id]) never.push_back(id);
  }
  return Json{{"accomplished", accomplished}, {"never", never}};
}

std::string Fixed(double value, int decimals) {
  std::ostringstream s;
  s << std::fixed << std::setprecision(decimals) << value;
  return s.str();
}

// Whole numbers as they are, others with one decimal.
std::string Number(double value) {
  // The tolerance absorbs rounding left by interpolation, so a median of 12 prints as "12" and one
  // of 12.5 as "12.5".
  if (std::abs(value - std::round(value)) < 1e-9) return std::to_string(static_cast<long long>(std::llround(value)));
  return Fixed(value, 1);
}

// Expects a fraction, not a percentage: 0.125 becomes "12.5%".
std::string Percent(double share) { return Fixed(share * 100, 1) + "%"; }

// Expects an array of strings and throws on another element type. An empty array reads "none".
std::string Join(const Json& names) {
  std::string out;
  for (const auto& name : names) out += (out.empty() ? "" : ", ") + name.get<std::string>();
  return out.empty() ? "none" : out;
}

void WriteDistribution(std::ostream& out, const char* what, const Json& d) {
  out << what << ": median " << Number(d["median"]) << ", quartiles " << Number(d["q1"]) << " to " << Number(d["q3"])
      << ", min " << Number(d["min"]) << ", max " << Number(d["max"]) << "\n";
}

// Each count is followed by its share of `matches`: a count of 3 in 12 matches prints "3 (25.0%)".
void WriteCounts(std::ostream& out, const Json& counts, double matches) {
  bool first = true;
  for (auto it = counts.begin(); it != counts.end(); ++it) {
    out << (first ? "" : ", ") << it.key() << " " << it.value().get<int>() << " (" << Percent(Share(it.value().get<int>(), matches))
        << ")";
    first = false;
  }
  // `first` is still true only if the loop had no entry to print.
  if (first) out << "none";
}

}  // namespace

double Quantile(const std::vector<double>& sorted, double q) {
  // The steps below need a last element, so the empty case has to leave first.
  if (sorted.empty()) return 0;
  // h is a fractional position between the first and the last element. For 1, 2, 4, 8 and q 0.25
  // it is 0.75, so the result lies three quarters of the way from 1 to 2: 1.75.
  const double h = (static_cast<double>(sorted.size()) - 1) * q;
  const size_t low = static_cast<size_t>(std::floor(h));
  // At q 1 `low` is already the last element, and the limit keeps `high` from running past the
  // end.
  const size_t high = std::min(low + 1, sorted.size() - 1);
  return sorted[low] + (h - static_cast<double>(low)) * (sorted[high] - sorted[low]);
}

Json Summarise(const std::vector<MatchResult>& results, const SimulationSetup& setup) {
  const double matches = static_cast<double>(results.size());
  std::vector<double> rounds, years;
  // All four endings start at zero because the readers of the report look up each key, whether or
  // not a match ended that way.
  std::map<std::string, int> ended{{"gameover", 0}, {"maxRounds", 0}, {"stuck", 0}, {"noTableCard", 0}};
  std::unordered_map<std::string, int> gameovers, stuck, noTableCard;
  std::unordered_map<std::string, int> reboots;
  std::vector<std::string> reasons;  // in order of first appearance
  int rebootTotal = 0;
  std::map<int, int> highestAct;
  int reachedLastAct = 0;
  int lastAct = setup.lastAct;
  // A match may reach an act above the configured last one, which then counts as the last. This
  // needs a pass of its own, since the main loop compares every match with the final value.
  for (const auto& r : results) lastAct = std::max(lastAct, r.act);
  std::unordered_set<std::string> dealt;
  QuizOutcomes quiz;

  for (const auto& r : results) {
    rounds.push_back(r.rounds);
    // Days become years of 365 days, so 730 days count as 2.
    years.push_back(r.days / 365.0);
    ++ended[std::string(EndName(r.end))];
    if (r.end == MatchResult::End::Gameover) ++gameovers[r.endCard];
    if (r.end == MatchResult::End::Stuck) ++stuck[r.endCard];
    if (r.end == MatchResult::End::NoTableCard) ++noTableCard[r.endCard];
    for (const auto& [reason, count] : r.reboots) {
      // The test must come before the addition, which creates the entry and would make the reason
      // look known.
      if (!reboots.count(reason)) reasons.push_back(reason);
      reboots[reason] += count;
      rebootTotal += count;
    }
    ++highestAct[r.act];
    if (r.act >= lastAct) ++reachedLastAct;
    dealt.insert(r.dealt.begin(), r.dealt.end());
    quiz.started += r.quiz.started;
    quiz.passed += r.quiz.passed;
    quiz.failed += r.quiz.failed;
    quiz.abandoned += r.quiz.abandoned;
    quiz.unfinished += r.quiz.unfinished;
  }

  // The totals sit in an unordered map, so `reasons` supplies the order of insertion.
  Json byReason = Json::object();
  for (const auto& reason : reasons) byReason[reason] = reboots[reason];
  Json acts = Json::object();
  for (const auto& [act, count] : highestAct) acts[std::to_string(act)] = count;
  Json neverDealt = Json::array();
  int dealtCards = 0;
  // Counting runs over the pool, not over the dealt cards, so a dealt card outside the pool is
  // left out and the share stays within 1 as a result.
  for (const auto& card : setup.cards) {
    if (dealt.count(card))
      ++dealtCards;
    else
      neverDealt.push_back(card);
  }

  return Json{
      {"matches", results.size()},
      {"policy", setup.policy == SimulationPolicy::Random ? "random" : "cautious"},
      {"seed", setup.seed},
      {"career", setup.career},
      {"maxRounds", setup.maxRounds},
      {"ended", Json(ended)},
      {"rounds", Distribution(rounds)},
      {"years", Distribution(years)},
      {"gameovers", ByCount(gameovers)},
      {"stuck", ByCount(stuck)},
      {"noTableCard", ByCount(noTableCard)},
      {"reboots", Json{{"total", rebootTotal}, {"perMatch", Share(rebootTotal, matches)}, {"byReason", byReason}}},
      {"acts", Json{{"highest", acts},
                    {"lastAct", lastAct},
                    {"reachedLastAct", reachedLastAct},
                    {"reachedLastActShare", Share(reachedLastAct, matches)}}},
      {"cards", Json{{"total", setup.cards.size()},
                     {"dealt", dealtCards},
                     {"share", Share(dealtCards, static_cast<double>(setup.cards.size()))},
                     {"neverDealt", neverDealt}}},
      {"missions", Tasks(results, setup.missions, &MatchResult::missions)},
      {"achievements", Tasks(results, setup.achievements, &MatchResult::achievements)},
      {"quiz", Json{{"started", quiz.started},
                    {"passed", quiz.passed},
                    {"failed", quiz.failed},
                    {"abandoned", quiz.abandoned},
                    {"unfinished", quiz.unfinished}}},
  };
}

void WriteReport(const Json& report, std::ostream& out) {
  const double matches = report["matches"].get<double>();
  out << report["matches"].get<size_t>() << " matches in careers of " << report["career"].get<int>() << ", policy "
      << report["policy"].get<std::string>() << ", seed " << report["seed"].get<uint64_t>() << "\n";
  const Json& ended = report["ended"];
  out << "ended: " << ended["gameover"].get<int>() << " by gameover, " << ended["maxRounds"].get<int>() << " at "
      << report["maxRounds"].get<int>() << " rounds, " << ended["stuck"].get<int>() << " stuck, "
      << ended["noTableCard"].get<int>() << " without a table card\n";
  WriteDistribution(out, "rounds", report["rounds"]);
  WriteDistribution(out, "years", report["years"]);
  out << "gameovers by card: ";
  WriteCounts(out, report["gameovers"], matches);
  out << "\n";
  // This section and the next appear only when there is something to tell, while the gameovers
  // line is always written, with "none" if empty.
  if (!report["stuck"].empty()) {
    out << "stuck on: ";
    WriteCounts(out, report["stuck"], matches);
    out << "\n";
  }
  if (!report["noTableCard"].empty()) {
    out << "no table card after answering: ";
    WriteCounts(out, report["noTableCard"], matches);
    out << "\n";
  }
  const Json& reboots = report["reboots"];
  out << "reboots: " << Fixed(reboots["perMatch"].get<double>(), 2) << " per match";
  // A reboot can carry an empty reason, which would otherwise print as a bare number.
  for (auto it = reboots["byReason"].begin(); it != reboots["byReason"].end(); ++it)
    out << (it == reboots["byReason"].begin() ? "; " : ", ") << (it.key().empty() ? "(no reason)" : it.key()) << " "
        << it.value().get<int>();
  out << "\n";
  const Json& acts = report["acts"];
  out << "highest act: ";
  bool first = true;
  // `first` is cleared in the loop's own step, so the comma starts with the second act.
  for (auto it = acts["highest"].begin(); it != acts["highest"].end(); ++it, first = false)
    out << (first ? "" : ", ") << "act " << it.key() << " " << it.value().get<int>() << " ("
        << Percent(Share(it.value().get<int>(), matches)) << ")";
  out << "; the last act (" << acts["lastAct"].get<int>() << ") reached in "
      << Percent(acts["reachedLastActShare"].get<double>()) << "\n";
  const Json& cards = report["cards"];
  out << "cards dealt: " << cards["dealt"].get<int>() << " of " << cards["total"].get<size_t>() << " ("
      << Percent(cards["share"].get<double>()) << "); never dealt: " << Join(cards["neverDealt"]) << "\n";
  // Both sections come from Tasks and have the same shape, so one body prints them.
  for (const char* kind : {"missions", "achievements"}) {
    const Json& tasks = report[kind];
    out << kind << " (matches accomplishing each): ";
    WriteCounts(out, tasks["accomplished"], matches);
    out << "; never accomplished: " << Join(tasks["never"]) << "\n";
  }
  const Json& quiz = report["quiz"];
  out << "quizzes: " << quiz["started"].get<int>() << " started, " << quiz["passed"].get<int>() << " passed, "
      << quiz["failed"].get<int>() << " failed, " << quiz["abandoned"].get<int>() << " abandoned, "
      << quiz["unfinished"].get<int>() << " unfinished\n";
}

// A match has exactly one ending, so the sum counts none twice. A report without these keys
// throws.
int FaultyMatches(const Json& report) {
  const Json& ended = report.at("ended");
  return ended.at("stuck").get<int>() + ended.at("noTableCard").get<int>();
}

}  // namespace KeloTool
