/*
 * Turns simulated matches into a folder of data files, gnuplot charts and one HTML page.
 * WriteBalanceReport empties and refills the folder of the run's policy, draws that policy's
 * charts, then calls BuildReportPage. BuildReportPage works only from files on disk, which is how
 * a policy simulated in an earlier run gets onto the same page. The order of steps matters: data
 * files come before the gnuplot script that plots them, and SVGs must exist before Figure copies
 * them into the page. The file helpers report failure by throwing, and index.html is written last.
 */
#include "balance_report.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iomanip>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <stdexcept>

#include "gnuplot.h"
#include "runtime/atomic_file.h"

namespace KeloTool {

namespace {

namespace fs = std::filesystem;
using ZeltUtility::Json;

// These names are both folder names and page labels. BuildReportPage looks for these folders
// alone, so a name chosen in WriteBalanceReport must also appear here. Their order sets the order
// of histogram columns and of page sections.
const std::vector<std::string> kPolicies{"random", "cautious"};
// Entries 0 to 2 are indexed by a force's position in kForces, and entry 3 is used for the law, so
// reordering kForces changes which colour a force gets.
const char* const kColours[] = {"#c0504d", "#4f81bd", "#9bbb59", "#8064a2"};  // ex, an, ai, law
const char* const kPolicyColours[] = {"#d08a2e", "#2e7fb8"};                  // random, cautious

// Replaces the whole file. The explicit close comes before the check because buffered text may
// reach the disk only then, and a full disk would otherwise go unnoticed.
void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) throw std::runtime_error(path.string() + ": cannot write the file");
}

// Reads in binary mode, so the bytes come back unchanged. A file that can't be opened throws,
// while an empty one gives an empty string.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(path.string() + ": cannot open the file");
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Fixed notation keeps trailing zeros and avoids exponents: 2 gives "2.00" and, with decimals 3,
// 0.375 gives "0.375".
std::string Number(double value, int decimals = 2) {
  std::ostringstream out;
  out << std::fixed << std::setprecision(decimals) << value;
  return out.str();
}

// A word for a gnuplot data file: quoted, and safe (IDs have no quotes, but a text might).
std::string DataLabel(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) out += (c == '"' || c == '\\' || c == '\n') ? '_' : c;
  return out + "\"";
}

// Escapes text for element content and for attributes in double quotes. A single quote passes
// through unchanged, so don't use the result inside a single-quoted attribute.
std::string Html(const std::string& text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// Starts a new picture in a running script: the plot commands after it go to this SVG until the
// next output is set. The noenhanced option keeps underscores in card and task IDs literal instead
// of turning them into subscripts.
std::string Terminal(const fs::path& svg, int width, int height) {
  return "set terminal svg size " + std::to_string(width) + "," + std::to_string(height) +
         " noenhanced font 'DejaVu Sans,11' background rgb 'white'\nset output " + GnuplotQuote(svg.string()) + "\n";
}

// A chart with nothing to show still draws its axes and says so, rather than failing.
std::string EmptyPlot(const std::string& what) {
  // The constant 2 lies outside the y range 0 to 1, so the plot draws the frame and the label but
  // no visible line. A plot command is still needed, since gnuplot writes nothing for a label
  // alone. The label is removed afterwards so that it doesn't reappear in the next chart of the
  // script.
  return "set xrange [0:1]\nset yrange [0:1]\nunset xtics\nunset ytics\nset label 1 " + GnuplotQuote(what) +
         " at graph 0.5, graph 0.5 center\nplot 2 notitle\nunset label 1\n";
}

// Takes the vector by value and sorts that copy, so the caller's data keeps its order and can be
// passed again for another quantile.
double Quartile(std::vector<double> values, double q) {
  std::sort(values.begin(), values.end());
  return Quantile(values, q);
}

// The forces by round: up to the median length, the quartiles of each force over the
// matches still going.
std::string ForcesData(const std::vector<MatchResult>& results, int& lastRound) {
  // At least one result is needed, because the median index below is computed from size minus one.
  // WriteBalanceReport rejects an empty run before it gets here.
  std::vector<size_t> lengths;
  for (const auto& r : results) lengths.push_back(r.forces.size());
  std::sort(lengths.begin(), lengths.end());
  // Takes the lower median: lengths 3, 5, 8, 9 give index 1 and so 5 rounds. With a median above
  // zero, at least half of the matches still have a value in each row, so the quartiles never rest
  // on just a few long matches.
  const size_t rounds = std::max<size_t>(1, lengths[(lengths.size() - 1) / 2]);
  std::string out = "# round";
  for (auto force : kForces) out += " " + std::string(force) + "_q1 " + std::string(force) + "_median " + std::string(force) + "_q3";
  out += "\n";
  for (size_t k = 0; k < rounds; ++k) {
    out += std::to_string(k);
    // Each force fills three columns, q1, median and q3, after the round in column 1. In gnuplot's
    // counting from 1, force f has columns 2+3f to 4+3f, and WritePolicyCharts relies on this
    // layout.
    for (size_t f = 0; f < kForces.size(); ++f) {
      std::vector<double> values;
      for (const auto& r : results)
        if (k < r.forces.size()) values.push_back(r.forces[k][f]);
      out += " " + Number(Quartile(values, 0.25)) + " " + Number(Quartile(values, 0.5)) + " " +
             Number(Quartile(values, 0.75));
    }
    out += "\n";
  }
  // Rounds are numbered from 0, so the last row is one less than their count; the caller uses it
  // as the end of the x axis.
  lastRound = static_cast<int>(rounds) - 1;
  return out;
}

// Writes four data files and collects the commands for four SVGs in one script, which gnuplot runs
// once at the end. Settings carry over from one chart to the next, so each block undoes the
// ranges, labels and tick styles that would spoil the following one.
void WritePolicyCharts(const fs::path& folder, const std::vector<MatchResult>& results, const SimulationSetup& setup) {
  // Kept as a double so that dividing the integer counts below gives fractions rather than whole
  // numbers.
  const double matches = static_cast<double>(results.size());
  std::string script;

  // Forces and law over a typical match.
  int lastRound = 0;
  WriteFile(folder / "forces.dat", ForcesData(results, lastRound));
  const std::string forces = GnuplotQuote((folder / "forces.dat").string());
  script += Terminal(folder / "forces.svg", 960, 560);
  // Two plots share one SVG, forces above and law below. The upper end of the x range is at least
  // 1, since a single round would otherwise give a range of zero width.
  script += "set multiplot layout 2,1 title 'The forces and the law over a typical match (median and quartiles by round)'\n"
            "set grid\nset key outside right\nset xrange [0:" + std::to_string(std::max(lastRound, 1)) + "]\n"
            "set style fill transparent solid 0.18 noborder\nset yrange [0:100]\nset ylabel 'rate'\n"
            "plot ";
  for (int f = 0; f < 3; ++f) {
    // The band is filled between the q1 and q3 columns, and the median is drawn over it as a line.
    // For f = 1 that means columns 5 and 7 for the band and 6 for the line.
    const std::string c = std::to_string(2 + 3 * f);
    script += std::string(f ? ", " : "") + forces + " using 1:" + c + ":" + std::to_string(4 + 3 * f) +
              " with filledcurves lc rgb '" + kColours[f] + "' notitle, " + forces + " using 1:" + std::to_string(3 + 3 * f) +
              " with lines lw 2 lc rgb '" + kColours[f] + "' title '" + std::string(kForces[f]) + "'";
  }
  // The law is the fourth entry, so its columns are 11, 12 and 13 (2 + 3 * 3 onwards). It needs
  // its own y range because its scale differs from the 0 to 100 of the forces. The multiplot has
  // to be closed before the next chart sets its output.
  script += "\nset yrange [-2.2:2.2]\nset ylabel 'law'\nset xlabel 'answers'\nplot " + forces +
            " using 1:11:13 with filledcurves lc rgb '" + kColours[3] + "' notitle, " + forces +
            " using 1:12 with lines lw 2 lc rgb '" + kColours[3] + "' title 'law'\nunset multiplot\n"
            "unset xlabel\nunset ylabel\nset xrange [*:*]\nset yrange [*:*]\nset key inside\n";

  // Cards dealt, in pool order.
  std::map<std::string, std::pair<int, int>> deals;  // card: rounds shown, matches shown in
  // The lists dealt and dealtTimes run in parallel; a card without an entry in dealtTimes counts
  // as dealt once. The second number rises by one per list entry, so it counts matches as long as
  // a match lists a card once.
  for (const auto& r : results)
    for (size_t i = 0; i < r.dealt.size(); ++i) {
      auto& d = deals[r.dealt[i]];
      d.first += i < r.dealtTimes.size() ? r.dealtTimes[i] : 1;
      d.second += 1;
    }
  std::string cards = "# index card deals_per_match share_of_matches\n";
  // Walks the pool rather than the map, which keeps the pool's order and gives cards that were
  // never dealt a row of zeros. With 4 matches, a card dealt three times in one of them gets 0.750
  // deals per match and a share of 0.250.
  for (size_t i = 0; i < setup.cards.size(); ++i) {
    const auto it = deals.find(setup.cards[i]);
    const auto d = it == deals.end() ? std::pair<int, int>{0, 0} : it->second;
    cards += std::to_string(i) + " " + DataLabel(setup.cards[i]) + " " + Number(d.first / matches, 3) + " " +
             Number(d.second / matches, 3) + "\n";
  }
  WriteFile(folder / "cards.dat", cards);
  script += Terminal(folder / "cards.svg", 1400, 520);
  script += "set title 'How often each card is dealt (deals per match, pool order)'\nunset grid\nset grid ytics\nunset key\n"
            "set style fill solid 0.8 noborder\nset boxwidth 0.8\nset xtics rotate by 90 right font ',7' nomirror\n"
            "set ylabel 'deals per match'\nset xrange [-1:" + std::to_string(setup.cards.size()) + "]\n";
  // Plots column 3, the deals per match, with the names from column 2 as tick labels. The share in
  // column 4 is in the data file but isn't drawn.
  script += setup.cards.empty() ? EmptyPlot("no cards")
                                : "plot " + GnuplotQuote((folder / "cards.dat").string()) +
                                      " using 1:3:xtic(2) with boxes lc rgb '#4f81bd'\n";
  script += "set xtics norotate font ',11'\nunset ylabel\nset xrange [*:*]\nset yrange [*:*]\nset xtics auto\n";

  // First accomplishments of missions, then achievements.
  std::string tasks = "# index task median q1 q3 share kind\n";
  // Shared by both addTasks calls, so the achievements continue to the right of the missions
  // instead of starting again at 0. It also tells below whether there is anything to plot.
  int row = 0;
  // Collects, for each ID, the rounds at which matches accomplished it and writes one row. The two
  // accessors return references, which lets the same code read the mission or the achievement
  // lists without copying them.
  auto addTasks = [&](const std::vector<std::string>& ids, auto listOf, auto roundsOf, int kind) {
    for (const auto& id : ids) {
      std::vector<double> rounds;
      for (const auto& r : results) {
        const auto& list = listOf(r);
        const auto& at = roundsOf(r);
        // The ID and round lists are paired by index, and the shorter one ends the loop.
        for (size_t i = 0; i < list.size() && i < at.size(); ++i)
          if (list[i] == id) rounds.push_back(at[i]);
      }
      // An ID that no match accomplished has no quartiles and so gets no row; the page lists such
      // IDs from the summary instead.
      if (rounds.empty()) continue;
      // The quartiles cover just the matches that accomplished the task, while the share divides
      // by all of them: 3 out of 8 gives 0.375.
      tasks += std::to_string(row++) + " " + DataLabel(id) + " " + Number(Quartile(rounds, 0.5), 1) + " " +
               Number(Quartile(rounds, 0.25), 1) + " " + Number(Quartile(rounds, 0.75), 1) + " " +
               Number(static_cast<double>(rounds.size()) / matches, 3) + " " + std::to_string(kind) + "\n";
    }
  };
  addTasks(setup.missions, [](const MatchResult& r) -> const auto& { return r.missions; },
           [](const MatchResult& r) -> const auto& { return r.missionRounds; }, 0);
  addTasks(setup.achievements, [](const MatchResult& r) -> const auto& { return r.achievements; },
           [](const MatchResult& r) -> const auto& { return r.achievementRounds; }, 1);
  WriteFile(folder / "tasks.dat", tasks);
  script += Terminal(folder / "tasks.svg", 1200, 480);
  script += "set title 'When missions (orange) and achievements (blue) are first accomplished, in the matches that do'\n"
            "unset grid\nset grid ytics\nunset key\nset xtics rotate by 60 right font ',8' nomirror\nset ylabel 'answers'\n"
            "set xrange [-1:" + std::to_string(std::max(row, 1)) + "]\nset yrange [0:*]\n";
  // With yerrorbars the columns are x, the point, and the low and high ends of the bar, here the
  // median, q1 and q3. Column 7 holds the kind and picks the colour, 0 for missions and 1 for
  // achievements.
  script += row == 0 ? EmptyPlot("nothing was accomplished")
                     : "plot " + GnuplotQuote((folder / "tasks.dat").string()) +
                           " using 1:3:4:5:($7 == 0 ? 0xd08a2e : 0x2e7fb8):xtic(2) with yerrorbars pt 7 ps 1 lc rgb variable\n";
  script += "set xtics norotate font ',11'\nunset ylabel\nset xrange [*:*]\nset yrange [*:*]\nset xtics auto\n";

  // Causes of reboots and game overs, per match.
  std::vector<std::pair<std::string, int>> reboots;  // in first-seen order
  std::vector<std::pair<std::string, int>> gameovers;
  // Adds to the entry with this key or appends a new one. The linear search over a vector keeps
  // the order of first appearance, which a map would lose.
  auto bump = [](std::vector<std::pair<std::string, int>>& list, const std::string& key, int by) {
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.first == key; });
    if (it == list.end()) list.emplace_back(key, by);
    else it->second += by;
  };
  for (const auto& r : results) {
    for (const auto& [reason, count] : r.reboots) bump(reboots, reason, count);
    if (r.end == MatchResult::End::Gameover) bump(gameovers, r.endCard, 1);
  }
  std::string causes = "# index cause per_match kind\n";
  // The index runs on from reboots to game overs, so the two groups stand side by side on one
  // axis. It ends as the number of bars, and zero selects the empty plot.
  int cause = 0;
  for (const auto& [reason, count] : reboots)
    causes += std::to_string(cause++) + " " + DataLabel("reboot " + reason) + " " + Number(count / matches, 3) + " 0\n";
  for (const auto& [card, count] : gameovers)
    causes += std::to_string(cause++) + " " + DataLabel("game over " + card) + " " + Number(count / matches, 3) + " 1\n";
  WriteFile(folder / "causes.dat", causes);
  script += Terminal(folder / "causes.svg", 960, 420);
  script += "set title 'Causes of reboots (orange) and game overs (blue), per match'\nunset grid\nset grid ytics\nunset key\n"
            "set style fill solid 0.8 noborder\nset boxwidth 0.7\nset xtics rotate by 30 right font ',9' nomirror\n"
            "set ylabel 'per match'\nset xrange [-1:" + std::to_string(std::max(cause, 1)) + "]\nset yrange [0:*]\n";
  script += cause == 0 ? EmptyPlot("no reboot and no game over")
                       : "plot " + GnuplotQuote((folder / "causes.dat").string()) +
                             " using 1:3:($4 == 0 ? 0xd08a2e : 0x2e7fb8):xtic(2) with boxes lc rgb variable\n";

  // Run only now, when all four data files named in the script are on disk. The script stays in
  // the folder beside them.
  const fs::path gp = folder / "charts.gp";
  WriteFile(gp, script);
  RunGnuplot(gp);
}

// The SVG that gnuplot wrote, ready to sit inside the page: without its XML prologue, and
// with its element ids made unique to the chart (every gnuplot SVG defines the same ones).
std::string InlineSvg(const fs::path& svg, const std::string& prefix) {
  // Everything before the svg element is dropped, since an XML declaration or doctype isn't
  // allowed in the middle of an HTML page. A file without that element throws instead of leaving a
  // gap in the page.
  std::string text = ReadFile(svg);
  const size_t start = text.find("<svg");
  if (start == std::string::npos) throw std::runtime_error(svg.string() + ": not an SVG picture");
  text.erase(0, start);
  // Definitions and references have to be renamed together, or clip paths and reused symbols would
  // point at nothing. Only an href starting with # is matched, so other links stay as they are.
  // With the prefix "chart-random-forces-", url(#a) becomes url(#chart-random-forces-a).
  static const std::regex reference(R"((\sid\s*=\s*["']|url\(#|href\s*=\s*["']#))");
  // The prefix is part of the replacement format: it must not contain a dollar sign or start with
  // a digit, which could be read as part of the group number after $1.
  return std::regex_replace(text, reference, "$1" + prefix);
}

// The ID serves twice, for the figure itself and, with a dash added, as the prefix of the IDs
// inside its picture, so distinct figure IDs keep whole charts apart. The caption is escaped here,
// so pass it as plain text.
std::string Figure(const fs::path& svg, const std::string& id, const std::string& caption) {
  return "<figure id=\"" + id + "\" class=\"chart\">\n" + InlineSvg(svg, id + "-") + "\n<figcaption>" + Html(caption) +
         "</figcaption>\n</figure>\n";
}

// Shows the `none` text both for an empty list and for a value that isn't an array.
std::string List(const Json& ids, const std::string& none) {
  if (!ids.is_array() || ids.empty()) return "<p class=\"list\">" + Html(none) + "</p>\n";
  std::string out = "<p class=\"list\">";
  for (size_t i = 0; i < ids.size(); ++i) out += (i ? ", " : "") + std::string("<code>") + Html(ids[i].get<std::string>()) + "</code>";
  return out + "</p>\n";
}

// Gives text such as "42 (quartiles 30–55)" with decimals 0. A missing field shows as zero.
std::string Range(const Json& stats, int decimals) {
  return Number(stats.value("median", 0.0), decimals) + " (quartiles " + Number(stats.value("q1", 0.0), decimals) + "–" +
         Number(stats.value("q3", 0.0), decimals) + ")";
}

// Builds the section from the policy's summary.json and its four SVGs, all of which must already
// be in the folder. Nothing comes from the simulation in memory, so old and new runs are treated
// alike.
std::string PolicySection(const fs::path& dir, const std::string& policy) {
  const Json s = Json::parse(ReadFile(dir / policy / "summary.json"));
  const fs::path folder = dir / policy;
  std::string out = "<section id=\"policy-" + policy + "\">\n<h2>Policy “" + Html(policy) + "”</h2>\n";
  out += "<p>" + std::to_string(s.value("matches", 0)) + " matches, seed " + std::to_string(s.value("seed", 0)) +
         ", careers of " + std::to_string(s.value("career", 0)) + " matches, at most " +
         std::to_string(s.value("maxRounds", 0)) + " answers a match. Figures: <code>" + Html(policy) +
         "/summary.txt</code>, <code>" + Html(policy) + "/summary.json</code>.</p>\n<table>\n";
  const Json& ended = s["ended"];
  // Appends to `out` directly and escapes both cells, so callers pass plain text and must call it
  // between the opening and closing of the table.
  auto rowOf = [&](const std::string& name, const std::string& value) {
    out += "<tr><th>" + Html(name) + "</th><td>" + Html(value) + "</td></tr>\n";
  };
  rowOf("match length (answers)", Range(s["rounds"], 0));
  rowOf("match length (years)", Range(s["years"], 1));
  rowOf("ended by game over / at the round limit / stuck / without a table card",
        std::to_string(ended.value("gameover", 0)) + " / " + std::to_string(ended.value("maxRounds", 0)) + " / " +
            std::to_string(ended.value("stuck", 0)) + " / " + std::to_string(ended.value("noTableCard", 0)));
  rowOf("reboots per match", Number(s["reboots"].value("perMatch", 0.0)));
  // The share is stored as a fraction: 0.125 is shown as 12.5%.
  rowOf("matches reaching the last act", Number(100 * s["acts"].value("reachedLastActShare", 0.0), 1) + "%");
  rowOf("cards ever dealt", std::to_string(s["cards"].value("dealt", 0)) + " of " + std::to_string(s["cards"].value("total", 0)));
  out += "</table>\n";
  out += Figure(folder / "forces.svg", "chart-" + policy + "-forces",
                "Rates of Exchange (ex), Anima (an), Automata (ai) and the law after each answer: the line is the median "
                "of the matches still going, the band their quartiles; up to the median match length.");
  out += Figure(folder / "cards.svg", "chart-" + policy + "-cards", "Deals per match of every card in the pool.");
  out += "<h3>Never dealt</h3>\n" + List(s["cards"]["neverDealt"], "Every card was dealt.");
  out += Figure(folder / "tasks.svg", "chart-" + policy + "-tasks",
                "Answers given when each mission and achievement was first accomplished: median and quartiles over the "
                "matches that accomplished it.");
  out += "<h3>Missions never accomplished</h3>\n" + List(s["missions"]["never"], "None: every mission was accomplished.");
  out += "<h3>Achievements never accomplished</h3>\n" +
         List(s["achievements"]["never"], "None: every achievement was accomplished.");
  out += Figure(folder / "causes.svg", "chart-" + policy + "-causes",
                "Reboots by reason and game overs by card, per match.");
  return out + "</section>\n";
}

}  // namespace

// The IDs repeat by hand those passed to Figure in PolicySection and BuildReportPage, so a chart
// that is added or renamed there must be changed here too.
std::vector<std::string> ReportChartIds(const std::vector<std::string>& policies) {
  std::vector<std::string> ids{"chart-lengths"};
  for (const auto& p : policies)
    for (const char* chart : {"forces", "cards", "tasks", "causes"}) ids.push_back("chart-" + p + "-" + chart);
  return ids;
}

void WriteBalanceReport(const fs::path& dir, const std::vector<MatchResult>& results, const SimulationSetup& setup,
                        const Json& summary) {
  // Checked before the folder is touched, so a call without matches doesn't wipe an earlier
  // report. The chart code also divides by the number of matches.
  if (results.empty()) throw std::invalid_argument("a balance report needs at least one match");
  const std::string policy = setup.policy == SimulationPolicy::Cautious ? "cautious" : "random";
  const fs::path folder = dir / policy;
  fs::create_directories(folder);
  // Clears what an earlier run of this policy left, so its files can't mix with the new ones. The
  // other policy's folder isn't touched.
  for (const auto& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
  // BuildReportPage takes the presence of this file as the sign that the policy has a report.
  WriteFile(folder / "summary.json", summary.dump(2) + "\n");
  std::ostringstream text;
  WriteReport(summary, text);
  WriteFile(folder / "summary.txt", text.str());
  // One match length per line, kept as raw numbers because the shared bins depend on the longest
  // match of all policies and are worked out again for each page.
  std::string lengths;
  for (const auto& r : results) lengths += std::to_string(r.rounds) + "\n";
  WriteFile(folder / "lengths.dat", lengths);
  WritePolicyCharts(folder, results, setup);
  BuildReportPage(dir);
}

std::vector<std::string> BuildReportPage(const fs::path& dir) {
  std::vector<std::string> policies;
  std::vector<std::vector<int>> lengths;
  // Starts at 1 so that the histogram has a positive width even when every length is zero or the
  // files are empty.
  int longest = 1;
  for (const auto& p : kPolicies) {
    if (!fs::exists(dir / p / "summary.json")) continue;
    policies.push_back(p);
    std::istringstream in(ReadFile(dir / p / "lengths.dat"));
    lengths.emplace_back(std::istream_iterator<int>(in), std::istream_iterator<int>());
    for (int l : lengths.back()) longest = std::max(longest, l);
  }
  if (policies.empty()) throw std::runtime_error(dir.string() + ": no policy's report in the folder");

  // Match lengths: one histogram a policy, on shared bins.
  const int width = std::max(1, static_cast<int>(std::ceil(longest / 40.0)));
  const int bins = longest / width + 1;
  std::string data = "# bin_start";
  for (const auto& p : policies) data += " " + p + "_percent";
  data += "\n";
  for (int b = 0; b < bins; ++b) {
    data += std::to_string(b * width);
    for (const auto& l : lengths) {
      // Integer division picks the bin: with width 3, lengths 99 to 101 fall into bin 33.
      // Percentages rather than counts make policies with different numbers of matches comparable.
      const auto n = std::count_if(l.begin(), l.end(), [&](int v) { return v / width == b; });
      data += " " + Number(l.empty() ? 0.0 : 100.0 * static_cast<double>(n) / static_cast<double>(l.size()));
    }
    data += "\n";
  }
  WriteFile(dir / "lengths.dat", data);
  std::string script = Terminal(dir / "lengths.svg", 960, 400);
  script += "set title 'Match lengths'\nset xlabel 'answers in the match'\nset ylabel 'share of matches (%)'\n"
            "unset grid\nset grid ytics\nset style fill transparent solid 0.5 noborder\nset boxwidth " + std::to_string(width) +
            "\nset xrange [0:" + std::to_string(bins * width) + "]\nset yrange [0:*]\nplot ";
  for (size_t i = 0; i < policies.size(); ++i) {
    // Chosen by name, not by position, so a policy keeps its colour when it is the only one in the
    // folder.
    const size_t colour = policies[i] == "cautious" ? 1 : 0;
    // Boxes are centred on x, so half a width is added to the bin's start: the bin from 99 to 101
    // is drawn around 100.5. Column 1 is the bin start, which puts policy i in column i + 2.
    script += std::string(i ? ", " : "") + GnuplotQuote((dir / "lengths.dat").string()) + " using ($1 + " +
              std::to_string(width / 2.0) + "):" + std::to_string(i + 2) + " with boxes lc rgb '" + kPolicyColours[colour] +
              "' title '" + policies[i] + "'";
  }
  script += "\n";
  WriteFile(dir / "lengths.gp", script);
  RunGnuplot(dir / "lengths.gp");

  std::string page =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>Kelo balance report</title>\n"
      "<style>\nbody { font-family: 'DejaVu Sans', sans-serif; margin: 2em auto; padding: 0 2em; max-width: 1400px; color: #222; }\n"
      "figure.chart { margin: 1.5em 0; } figure.chart svg { max-width: 100%; height: auto; }\n"
      "figcaption { font-size: 0.9em; color: #555; }\ntable { border-collapse: collapse; }\n"
      "th, td { text-align: left; padding: 0.2em 1em 0.2em 0; border-bottom: 1px solid #ddd; }\n"
      "p.list code { font-size: 0.85em; }\nsection { border-top: 2px solid #888; margin-top: 2em; }\n</style>\n"
      "</head>\n<body>\n<h1>Kelo balance report</h1>\n<p>Simulated matches of ";
  for (size_t i = 0; i < policies.size(); ++i) page += (i ? " and " : "") + std::string("the “") + policies[i] + "” policy";
  page += ". Written by <code>kelo-tool simulate --report</code>.</p>\n";
  page += Figure(dir / "lengths.svg", "chart-lengths", "Distribution of the match lengths, in answers, of each policy.");
  for (const auto& p : policies) page += PolicySection(dir, p);
  page += "</body>\n</html>\n";
  // Comes last, after every read and gnuplot run that can throw, so a failure on the way leaves
  // the previous page in place.
  ZeltUtility::WriteFileAtomically(dir / "index.html", page, 0644);
  return policies;
}

}  // namespace KeloTool
