// The debug panel's report: the game state after a card, as rich text for the panel.
//
// The report, in this order (every line ends with "\n"):
//   statistics   the past history's whole log, then, each after a blank line, the current
//                match's whole log, each act's page from act 0 to the current act, the page since
//                the last reboot and the last round's page; each block under its own heading
//   a blank line
//   blocked      "Blocked Responses: 1, 3" (only when the table card has some)
//   predictions  "Predictions ex:" and "  Response 0: 45" (or "random") per response, for each
//                of ex, an, ai and law that has predictions
//   effects      rounds left of inc, dec, safe and freeze of ex, an and ai ("OFF" while off),
//                then the level and rounds of the global prediction effect
//   a blank line
//   basic        match, act, days, year and round; the four rates; the table card, its
//                character and style, and its responses
//   a final line break
// A statistics block: the page's start, end and duration (days and years) of the root log;
// reboots in all and by indicator (over and under); changes, entries and averages of the
// indicator logs; correct quiz answers; the accomplished missions and achievements and the
// characters met, by name and count. A log the tree lacks (the past history keeps no
// indicator logs) counts as empty.
//
// Reads the keeper's state and asks it about the table card; expects a keeper with a core.
// A lookup may create a log from its container's template, as every accessor does.
// The blocked responses are read through the keeper, which logs what it cannot read; any
// error there is logged as a warning and the line left out. Thread: main only.
#pragma once

#include <optional>
#include <string>

namespace ZeltController {
class CoreKeeper;
}
namespace ZeltCardKeloGame {
class HistoryState;
class KeloRootState;
}  // namespace ZeltCardKeloGame

namespace ZeltViewGraphics {

std::string BuildDebugReport(ZeltController::CoreKeeper& keeper);

// One statistics block of `state` (the root or the past history) on a page (nullopt: the whole
// log) and offset; years are those of `calendar`.
std::string DebugStatisticsBlock(ZeltCardKeloGame::KeloRootState& state,
                                 const ZeltCardKeloGame::HistoryState& calendar,
                                 const std::optional<std::string>& page, int offset);

}  // namespace ZeltViewGraphics
