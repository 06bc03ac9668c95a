// lint and simulate: the content designer's checks of a configuration (lint.h) and its
// headless play (simulation.h, simulation_runner.h, simulation_report.h).
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <thread>
#include <unordered_set>

#include "balance_report.h"
#include "command.h"
#include "documents.h"
#include "game/kelo_game_service.h"
#include "game/kelo_json_factory.h"
#include "lint.h"
#include "lint_references.h"
#include "simulation_report.h"
#include "simulation_runner.h"

namespace KeloTool {

namespace {

// Keeps the first occurrence of an id and drops later ones, so references to a, b, a give a, b.
// The order of the references survives because the set merely answers whether an id was seen,
// while the vector holds the result.
std::vector<std::string> Unique(const std::vector<NamedReference>& references) {
  std::vector<std::string> ids;
  std::unordered_set<std::string> seen;
  for (const auto& r : references)
    if (seen.insert(r.id).second) ids.push_back(r.id);
  return ids;
}

// A bar on the terminal, redrawn in place; nothing when the stream is not one.
class ProgressBar {
 public:
  // The bar needs both conditions: err must be std::cerr itself, because the terminal test looks
  // at the process's standard error, and a string stream passed in its place must stay free of
  // control codes.
  ProgressBar(std::ostream& err, int total)
      : err_(err), total_(total), shown_(&err == &std::cerr && ::isatty(STDERR_FILENO)) {}
  // Returns to the start of the line and erases it, so the text that follows does not land behind
  // the bar. Nothing is written when no bar was drawn.
  ~ProgressBar() {
    if (shown_ && drawn_) err_ << "\r\033[K" << std::flush;
  }
  void Update(int done) {
    if (!shown_ || total_ <= 0) return;
    constexpr int kWidth = 40;
    // Multiplying before dividing keeps the integer division useful: 25 of 100 matches gives 25 *
    // 40 / 100 = 10 marks and 30 dots. done must not exceed total_, or the count of dots would
    // turn negative.
    const int filled = done * kWidth / total_;
    err_ << "\r[" << std::string(filled, '#') << std::string(kWidth - filled, '.') << "] " << done << "/" << total_
         << " matches" << std::flush;
    drawn_ = true;
  }

 private:
  std::ostream& err_;
  int total_;
  bool shown_;
  bool drawn_ = false;
};

struct SimulateOptions {
  std::vector<std::string> configs;
  int matches = 100;
  std::string policy = "random";
  uint64_t seed = 1;
  bool json = false;
  int maxRounds = 5000;
  int jobs = 0;    // 0: one per hardware thread
  int career = 5;  // matches per career
  std::string reportDir;  // empty: no balance report
};

// Loads and merges the documents, asks one engine what they contain, plays the matches, then
// prints the summary and optionally writes the balance report. Returns 1 when some match could not
// go on, otherwise 0; a document that cannot be loaded leaves as an exception.
int Simulate(const SimulateOptions& o, std::ostream& out, std::ostream& err) {
  const auto documents = LoadDocuments(o.configs);
  const ZeltUtility::Json merged = ZeltCardKeloGame::KeloJsonFactory::Merge(documents);

  // setup describes the configuration and the run for the summary and the report, while run drives
  // the matches. The policy, seed, career and round limit stand in both and have to agree, or the
  // report would describe other matches than those played.
  SimulationSetup setup;
  setup.policy = o.policy == "cautious" ? SimulationPolicy::Cautious : SimulationPolicy::Random;
  setup.seed = o.seed;
  setup.career = o.career;
  setup.maxRounds = o.maxRounds;
  {
    // One engine tells what the configuration holds; every match builds its own.
    ZeltCardKeloGame::KeloJsonFactory factory(merged);
    ZeltCardKeloGame::KeloGameService service(factory, nullptr);
    auto& pool = *service.GetCardDealer()->GetGameContext()->GetCardPool();
    setup.cards = pool.GetCardIDs();
    const auto refs = CollectReferences(documents, o.configs, merged, *service.GameState(), pool);
    setup.missions = Unique(refs.missions);
    setup.achievements = Unique(refs.achievements);
    setup.lastAct = refs.lastAct;
  }

  SimulationRun run;
  run.policy = setup.policy;
  run.seed = o.seed;
  run.matches = o.matches;
  run.maxRounds = o.maxRounds;
  run.career = o.career;
  // hardware_concurrency may return 0 when the number is unknown, so at least one job is asked
  // for.
  run.jobs = o.jobs > 0 ? o.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));

  std::vector<MatchResult> results;
  {
    // The inner scope ends the bar before any report is printed; its destructor clears the line
    // first.
    ProgressBar bar(err, o.matches);
    results = RunMatches(merged, run, [&](int done) { bar.Update(done); });
  }
  const auto report = Summarise(results, setup);
  if (o.json)
    out << report.dump(2) << "\n";
  else
    WriteReport(report, out);
  if (!o.reportDir.empty()) {
    WriteBalanceReport(o.reportDir, results, setup, report);
    // The path goes to err, so that out holds nothing but the report and --json output stays
    // parseable.
    err << "report: " << (std::filesystem::path(o.reportDir) / "index.html").string() << "\n";
  }
  // A match that cannot go on is a fault of the configuration, not a balance figure.
  if (const int faulty = FaultyMatches(report); faulty > 0) {
    err << "error: " << faulty << (faulty == 1 ? " match" : " matches")
        << " could not go on (stuck on a card, or a round left no table card)\n";
    // The summary and the balance report are already written here, so a failing run can still be
    // examined.
    return 1;
  }
  return 0;
}

}  // namespace

// CLI11 writes the parsed values into the option structs through references, after this function
// has returned. The lambdas stored in commands share ownership of the structs, so commands must
// stay alive until parsing and running are over.
void AddDesignerCommands(CLI::App& app, std::vector<Command>& commands) {
  auto lintOptions = std::make_shared<LintOptions>();
  auto* lint = app.add_subcommand(
      "lint", "Check a configuration against its translation tables and content databases; one line per finding");
  lint->add_option("configs", lintOptions->configs, "Configuration documents, merged in order")
      ->required()
      ->check(CLI::ExistingFile);
  // Without this option i18nFolder stays unset, and Lint derives the folder from the first
  // configuration document.
  lint->add_option("--i18n", lintOptions->i18nFolder,
                   "Folder of the translation tables it.json, en.json, es.json (default: the content folder's i18n)")
      ->check(CLI::ExistingDirectory);
  lint->add_option("--db", lintOptions->dbFolder,
                   "Folder of the content databases (default: the content folder's db)")
      ->check(CLI::ExistingDirectory);
  commands.push_back({lint, [lintOptions](std::ostream& out, std::ostream&) { return RunLint(*lintOptions, out); }});

  auto o = std::make_shared<SimulateOptions>();
  auto* simulate = app.add_subcommand("simulate", "Play whole matches headlessly and report what happened");
  simulate->add_option("configs", o->configs, "Configuration documents, merged in order")
      ->required()
      ->check(CLI::ExistingFile);
  simulate->add_option("--matches", o->matches, "Matches to play")->check(CLI::Range(1, 10000000));
  simulate->add_option("--policy", o->policy, "How the player answers: random or cautious")
      ->check(CLI::IsMember({"random", "cautious"}));
  simulate->add_option("--seed", o->seed,
                       "Seed of the run: the career that begins with match i plays as `run --seed <seed + 2i>`");
  simulate->add_option("--career", o->career,
                       "Matches per career: consecutive matches on one engine, the past history carried over")
      ->check(CLI::Range(1, 1000000));
  simulate->add_flag("--json", o->json, "Print the report as one JSON object");
  simulate->add_option("--max-rounds", o->maxRounds, "Stop a match after this many answers")
      ->check(CLI::Range(1, 100000000));
  // The range starts at 1, so the 0 that means one job per hardware thread comes from the default
  // and cannot be typed.
  simulate->add_option("--jobs", o->jobs, "Processes that play careers (default: one per hardware thread)")
      ->check(CLI::Range(1, 1024));
  simulate->add_option("--report", o->reportDir,
                       "Also write a balance report with charts (gnuplot) into this folder: its index.html shows "
                       "every policy run into the folder");
  commands.push_back({simulate, [o](std::ostream& out, std::ostream& err) { return Simulate(*o, out, err); }});
}

}  // namespace KeloTool
