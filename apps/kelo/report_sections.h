// The parts of a scripted run's report that the game's screens add: each section is a key of
// the report and the function that reads its value from the running game at the end of the run
// (what a player would see on that screen then).
//
// A screen adds its section by writing a reader in a file of its own (report_<screen>.cpp) and
// one line in the table of report_sections.cpp. A reader only reads: it must not change the
// game, and it answers null when its screen is not in the active scene (the demo scenes).
// Thread: main only, between frames.
#pragma once

#include <span>

#include <nlohmann/json.hpp>

namespace Kelo::Platform {
class Engine;
}

namespace KeloApp {

using ReportReader = nlohmann::ordered_json (*)(Kelo::Platform::Engine& engine);

struct ReportSection {
  const char* key;
  ReportReader read;
};

// Every section, in the order the report lists them (after "deaths").
std::span<const ReportSection> ReportSections();

// Each section's value read from `engine`, in order; a reader that throws gives
// {"error": message} so a broken screen shows in the report instead of hiding the rest.
nlohmann::ordered_json ReadReportSections(Kelo::Platform::Engine& engine);

}  // namespace KeloApp
