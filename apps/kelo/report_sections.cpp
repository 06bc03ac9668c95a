#include "report_sections.h"

#include <array>
#include <exception>

namespace KeloApp {

nlohmann::ordered_json ReadRoadmapReport(Kelo::Platform::Engine& engine);  // report_roadmap.cpp

namespace {

// One line a section; keep the order of the report.
constexpr std::array<ReportSection, 1> kSections{{
    {"roadmap", ReadRoadmapReport},
}};

}  // namespace

std::span<const ReportSection> ReportSections() { return kSections; }

nlohmann::ordered_json ReadReportSections(Kelo::Platform::Engine& engine) {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  for (const ReportSection& section : ReportSections()) {
    try {
      out[section.key] = section.read(engine);
    } catch (const std::exception& e) {
      out[section.key] = {{"error", e.what()}};
    }
  }
  return out;
}

}  // namespace KeloApp
