/*
 * Turns the keeper's game state into one long rich text string. BuildDebugReport calls
 * DebugStatisticsBlock once for each stretch of the game and then appends the smaller sections,
 * whose helpers return their own text, empty when there is nothing to list. Page and offset are
 * handed down unchanged to each log query, so all numbers of a block refer to the same stretch.
 * Log lookups go through Stats or NamesAndCount, which turn a missing log into zeros or an empty
 * list.
 */
#include "view/menu/debug_report.h"

#include <array>
#include <exception>
#include <memory>
#include <vector>

#include <fmt/format.h>

#include "controller/core_keeper.h"
#include "game/effect_states.h"
#include "game/history_state.h"
#include "game/indicator_state.h"
#include "game/kelo_root_state.h"
#include "game/log_state.h"
#include "runtime/log.h"

namespace ZeltViewGraphics {

namespace {

using ZeltCardKeloGame::KeloRootState;
using ZeltCardKeloGame::LogState;
using Page = std::optional<std::string>;

// These ids are both the printed names and the keys for the lookups. law is absent here because
// the reboot and effect rows are written for these three alone, while kIndicators adds it for
// rates and predictions.
constexpr std::array<const char*, 3> kForces{"ex", "an", "ai"};
constexpr std::array<const char*, 4> kIndicators{"ex", "an", "ai", "law"};
constexpr std::array<const char*, 4> kEffects{"inc", "dec", "safe", "freeze"};

// The leading line break leaves a blank line above the heading when the text before it already
// ended its own line.
std::string Heading(const std::string& title) {
  return "\n<b><color=#FFAE3E><align=center>" + title + "</align></color></b>\n";
}
std::string Label(const std::string& text) {
  return " <b><color=#58F1BA>" + text + "</color></b>";
}

// The page's statistics of a log, or the empty ones when the tree has no such log.
LogState::Stat Stats(const std::shared_ptr<LogState>& log, const Page& page, int offset) {
  return log ? log->Statistics(page, offset) : LogState::Stat{};
}

// The separator goes before each item except the first, so "1" and "3" with ", " give "1, 3" and
// an empty list gives an empty string.
std::string Joined(const std::vector<std::string>& items, const char* separator) {
  std::string out;
  for (std::size_t i = 0; i < items.size(); ++i) out += (i ? separator : "") + items[i];
  return out;
}

// "a, b (2)": the names of the page's entries and their number.
std::string NamesAndCount(const std::shared_ptr<LogState>& log, const Page& page, int offset) {
  std::vector<std::string> names;
  // An entry without a name is kept as an empty string, so it still counts: "a", no name and "b"
  // give "a, , b (3)". Without a log the result is " (0)".
  if (log)
    for (const auto& name : log->EntryNames(page, offset)) names.push_back(name.value_or(""));
  return fmt::format("{0} ({1})", Joined(names, ", "), names.size());
}

std::string Effects(KeloRootState& state) {
  std::string out = "<b><color=#58F1BA> Effects:</color></b>\n";
  for (const char* force : kForces) {
    out += fmt::format("  {0} : ", force);
    for (const char* effect : kEffects) {
      // A missing effect and a disabled one both print OFF. With inc on for 3 more rounds and the
      // others off, the row for ex reads "  ex : inc=3, dec=OFF, safe=OFF, freeze=OFF, ".
      const auto e = state.Effect(effect, std::string(force));
      out += fmt::format("{0}={1}, ", effect,
                         e && e->Enabled() ? std::to_string(e->Rounds) : std::string("OFF"));
    }
    out += "\n";
  }
  out += fmt::format("  {0} : ", "gl");
  const auto pred = state.Effect("pred", std::string("gl"));
  // The placeholders are out of order: {2} takes the rounds and {1} the level. Level 2 with 3
  // rounds left gives "pred=3 (lvl 2), ". The level is printed even while the effect is off, and
  // is 0 when there is no such effect.
  out += fmt::format("{0}={2} (lvl {1}), ", "pred", pred ? pred->Level : 0,
                     pred && pred->Enabled() ? std::to_string(pred->Rounds) : std::string("OFF"));
  return out + "\n";
}

std::string Predictions(KeloRootState& state) {
  std::string out;
  for (const char* id : kIndicators) {
    const auto indicator = state.Indicator(id);
    if (!indicator || indicator->Predictions.empty()) continue;
    out += fmt::format("Predictions {0}:\n", id);
    // A response without a rate is printed as "random" instead of being dropped.
    for (const auto& [response, rate] : indicator->Predictions)
      out += fmt::format("  Response {0}: {1}\n", response,
                         rate ? std::to_string(*rate) : std::string("random"));
  }
  return out;
}

std::string Blocked(ZeltController::CoreKeeper& keeper, const std::string& card) {
  // The handler encloses this section alone, so a failed lookup costs one line and the rest of the
  // report is still built.
  try {
    const auto blocked = keeper.GetBlockedResponses(card);
    if (blocked.empty()) return {};
    std::vector<std::string> ids(blocked.begin(), blocked.end());
    return fmt::format("Blocked Responses: {0}\n", Joined(ids, ", "));
  } catch (const std::exception& e) {
    ZeltUtility::LogWarning(e.what());
    return {};
  }
}

std::string Basic(ZeltController::CoreKeeper& keeper, KeloRootState& state) {
  const auto history = state.History();
  const auto past = state.PastHistory();
  // {4}, the number of matches, is the last argument but is printed first; it is 0 without a past
  // history. The current history is used without a check, so it must exist.
  std::string out = fmt::format(
      "<color=#58FFFE>Match: {4} - Act: {0} - Days: {1} - Year: {2} - Round: {3}</color>\n",
      history->Act, history->Days, history->Year(), history->Round, past ? past->TotalMatches : 0);
  out += fmt::format("<color=#58FFFE>ex = {0}, an = {1}, ai = {2}, law = {3}</color>\n",
                     keeper.getIndicatorRate("ex"), keeper.getIndicatorRate("an"),
                     keeper.getIndicatorRate("ai"), keeper.getIndicatorRate("law"));
  const std::string card = keeper.getTableCard();
  std::string character, style, responses;
  // Without a table card the lookups are skipped and the card line is printed with empty fields.
  // The style is asked for only when the card has a character.
  if (!card.empty()) {
    character = keeper.GetCardCharacter(card);
    style = character.empty() ? std::string() : keeper.GetCurrentCharacterStyle(character);
    const auto ids = keeper.GetCardResponses(card);
    responses = Joined(std::vector<std::string>(ids.begin(), ids.end()), ",");
  }
  out += fmt::format("<color=#58FFFE>Card: {0}, Character: {1}:{2}, Responses: {3}</color>\n",
                     card, character, style, responses);
  return out;
}

}  // namespace

// The logs come from state but the years from calendar, so the past history can be shown with the
// current match's calendar.
std::string DebugStatisticsBlock(KeloRootState& state,
                                 const ZeltCardKeloGame::HistoryState& calendar, const Page& page,
                                 int offset) {
  const LogState::Stat root = Stats(state.Log(std::nullopt), page, offset);
  // A year is taken as 365 days, so a duration of 730 days prints as 2 years.
  std::string out = fmt::format(
      "  Start: day {0} (year {1}) - End: day {2} (year {3}) - Duration: {4} days ({5} years)\n",
      root.Start, calendar.GetYear(root.Start), root.End(), calendar.GetYear(root.End()),
      root.Duration, root.Duration / 365);

  // The list given to RebootLog narrows the choice step by step: empty for all reboots, then one
  // indicator, then its "over" or "under" side.
  out += Label(fmt::format("Reboot Count: {0}", Stats(state.RebootLog({}), page, offset).EntryCount)) +
         "\n";
  for (const char* force : kForces) {
    const std::string f = force;
    out += fmt::format("    {0}: {1} (over: {2} - under: {3})\n", f,
                       Stats(state.RebootLog({f}), page, offset).EntryCount,
                       Stats(state.RebootLog({f, std::string("over")}), page, offset).EntryCount,
                       Stats(state.RebootLog({f, std::string("under")}), page, offset).EntryCount);
  }
  out += fmt::format("    {0}: {1}\n", "misc",
                     Stats(state.RebootLog({std::string("misc")}), page, offset).EntryCount);

  const auto indicators = state.Log(std::string("Indicators"));
  // Prints the figure for all indicators together and then one row for each id. The passed
  // function picks the figure, so counts and averages share the layout; rows go straight into out,
  // in the order of the calls below.
  const auto perIndicator = [&](const char* title, auto value) {
    out += Label(fmt::format("{0}: {1}", title, value(Stats(indicators, page, offset)))) + "\n";
    for (const char* id : kIndicators)
      out += fmt::format("    {0}: {1}\n", id, value(Stats(state.IndicatorLog(id), page, offset)));
  };
  perIndicator("Indicator Changes", [](const LogState::Stat& s) { return s.ChangeCount; });
  perIndicator("Indicator Entries", [](const LogState::Stat& s) { return s.EntryCount; });
  perIndicator("Indicator Averages", [](const LogState::Stat& s) { return s.Average(); });

  out += fmt::format(" <b><color=#58F1BA>Quiz Correct Answers:</color></b> {0}\n",
                     Stats(state.QuizAnswerLog(), page, offset).EntryCount);
  out += " <b><color=#58F1BA>Missions:</color></b> " + NamesAndCount(state.MissionLog(), page, offset) + "\n";
  out += " <b><color=#58F1BA>Characters:</color></b> " + NamesAndCount(state.CharacterLog(), page, offset) + "\n";
  out += " <b><color=#58F1BA>Achievements:</color></b> " +
         NamesAndCount(state.AchievementLog(), page, offset) + "\n";
  return out;
}

// The state is dereferenced at once, so the keeper must already hold a game.
std::string BuildDebugReport(ZeltController::CoreKeeper& keeper) {
  KeloRootState& state = *keeper.GetGameState();
  const auto history = state.History();
  const auto past = state.PastHistory();

  std::string out = Heading("Past Global Stats:");
  // Without a past history its heading stays, with no block under it.
  if (past) out += DebugStatisticsBlock(*past, *history, std::nullopt, 0);
  out += "\n" + Heading("Current Global Stats:") +
         DebugStatisticsBlock(state, *history, std::nullopt, 0);
  // The offset is the act's own number and the current act is included: with Act at 2, the pages
  // 0, 1 and 2 are printed. The Reboot and Round blocks below use offset 0 instead.
  for (int act = 0; act <= history->Act; ++act)
    out += "\n" + Heading(fmt::format("Act {0} Stats:", act)) +
           DebugStatisticsBlock(state, *history, std::string("Act"), act);
  out += "\n" + Heading("Reboot Stats:") + DebugStatisticsBlock(state, *history, std::string("Reboot"), 0);
  out += "\n" + Heading("Round Stats:") + DebugStatisticsBlock(state, *history, std::string("Round"), 0);
  out += "\n";
  out += Blocked(keeper, keeper.getTableCard());
  out += Predictions(state);
  out += Effects(state);
  out += "\n";
  out += Basic(keeper, state);
  return out + "\n";
}

}  // namespace ZeltViewGraphics
