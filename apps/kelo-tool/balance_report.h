// The balance report: an HTML page of charts over simulated matches, for the content designer.
//
// A run of `simulate --report DIR` writes its policy's part into DIR/<policy>/ (replacing an
// earlier run of that policy): the report as JSON and as text (what `simulate` prints), the
// data of its charts, and the charts as SVG drawn by gnuplot. The page DIR/index.html is then
// built again from every policy's part found in DIR, so running both policies into one folder
// gives one page comparing them: the match lengths of each policy, then for each policy the
// three forces and the law over a typical match (median and quartile band of the matches
// still going, by round, up to the median length), how often each card is dealt (and which
// never are), when missions and achievements are first accomplished, and the causes of
// reboots and game overs.
//
// The page stands alone: the charts are inline SVG, the style is inline, and there is no
// script, so it opens offline from the file system and can be mailed as one file.
#pragma once

#include <filesystem>
#include <vector>

#include "reflect/reflect.h"
#include "simulation.h"
#include "simulation_report.h"

namespace KeloTool {

// The ids of the page's charts (elements <figure id="chart-..."> holding an <svg>) for the
// given policies: "chart-lengths", then "chart-<policy>-forces", "-cards", "-tasks", "-causes".
std::vector<std::string> ReportChartIds(const std::vector<std::string>& policies);

// Writes the run's part and rebuilds the page. `summary` is Summarise(results, setup).
// Expects results in index order, at least one. Throws std::runtime_error naming the file
// that could not be written, or with gnuplot's messages (gnuplot.h). Creates DIR as needed.
void WriteBalanceReport(const std::filesystem::path& dir, const std::vector<MatchResult>& results,
                        const SimulationSetup& setup, const ZeltUtility::Json& summary);

// Builds DIR/index.html (and the lengths chart) from the policies' parts in DIR; returns the
// policies found, in the order random, cautious.
std::vector<std::string> BuildReportPage(const std::filesystem::path& dir);

}  // namespace KeloTool
