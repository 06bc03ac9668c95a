// The report's "roadmap": each milestone the roadmap shows, in act order, with the year its act
// began, its missions accomplished of all, its achievements accomplished, and whether it is fresh (a new act not yet opened,
// or missions accomplished and not yet looked at).
#include <nlohmann/json.hpp>

#include "controller/core_keeper.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/scene_manager.h"
#include "view/progress/milestone.h"
#include "view/progress/roadmap_content_handler.h"

namespace KeloApp {

nlohmann::ordered_json ReadRoadmapReport(Kelo::Platform::Engine& engine) {
  Kelo::Platform::Scene* scene = engine.scenes().active();
  auto* handler =
      scene ? scene->FindObjectOfType<ZeltViewGraphics::RoadmapContentHandler>(true) : nullptr;
  if (!handler) return nullptr;
  auto& keeper = ZeltController::CoreKeeper::instance();
  nlohmann::ordered_json out = nlohmann::ordered_json::array();
  for (const ZeltViewGraphics::Milestone* milestone : handler->milestones()) {
    out.push_back({{"act", milestone->act()},
                   {"start_year", keeper.GetStartYearOfAct(milestone->act())},
                   {"missions", milestone->accomplishedMissionCount()},
                   {"total", milestone->missions().size()},
                   {"achievements", milestone->accomplishedAchievementCount()},
                   {"fresh", milestone->HasFreshContent()}});
  }
  return out;
}

}  // namespace KeloApp
