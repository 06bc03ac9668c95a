/*
 * Builds the screens' part of the report from one table that pairs a key with a reader function.
 * The readers live in files of their own and are declared here by hand, so each signature must
 * match ReportReader. ReadReportSections walks the table in order, and what one reader throws
 * becomes that key's value while the loop goes on.
 */
#include "report_sections.h"

#include <exception>

namespace KeloApp {

nlohmann::ordered_json ReadIndicators(Kelo::Platform::Engine& engine);  // report_indicators.cpp
nlohmann::ordered_json ReadCitySection(Kelo::Platform::Engine& engine);
nlohmann::ordered_json ReadDebugReport(Kelo::Platform::Engine& engine);  // report_debug.cpp
nlohmann::ordered_json ReadBadges(Kelo::Platform::Engine& engine);  // report_badges.cpp
nlohmann::ordered_json ReadStamps(Kelo::Platform::Engine& engine);  // report_stamps.cpp
nlohmann::ordered_json ReadRoadmapReport(Kelo::Platform::Engine& engine);  // report_roadmap.cpp
nlohmann::ordered_json ReadCardReport(Kelo::Platform::Engine& engine);  // report_card.cpp
nlohmann::ordered_json ReadWatchReport(Kelo::Platform::Engine& engine);  // report_watch.cpp

namespace {

// One line a section; keep the order of the report.
constexpr ReportSection kSections[] = {
    {"indicators", &ReadIndicators},
    {"city", &ReadCitySection},
    {"debug_report", &ReadDebugReport},
    {"badges", &ReadBadges},
    {"stamps", &ReadStamps},
    {"roadmap", &ReadRoadmapReport},
    {"card", &ReadCardReport},
    {"watch", &ReadWatchReport},
};

}  // namespace

std::span<const ReportSection> ReportSections() { return kSections; }

nlohmann::ordered_json ReadReportSections(Kelo::Platform::Engine& engine) {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  for (const ReportSection& section : ReportSections()) {
    try {
      out[section.key] = section.read(engine);
    } catch (const std::exception& e) {
      // The nested braces make an object, {"error": "..."}, not an array. Only exceptions derived
      // from std::exception are caught; others leave the function.
      out[section.key] = {{"error", e.what()}};
    }
  }
  return out;
}

}  // namespace KeloApp
