// MilesoneElement: what a row of a milestone's tab shows besides its name — a description
// line and a tooltip line (the teaser of a mission not yet accomplished). The base of the
// mission and achievement rows.
//
// Scene settings: "description", "tooltip" (objects shown or hidden), "descriptionText",
// "tooltipText" (their texts). Thread: main only.
#pragma once

#include <string>

#include "platform/component.h"
#include "platform/object.h"
#include "runtime/task.h"

namespace Kelo::Platform {
class GameObject;
class Text;
}  // namespace Kelo::Platform

namespace ZeltViewGraphics {

class MilesoneElement : public Kelo::Platform::Component {
 public:
  Kelo::Platform::Ref<Kelo::Platform::GameObject> description;
  Kelo::Platform::Ref<Kelo::Platform::Text> descriptionText;
  Kelo::Platform::Ref<Kelo::Platform::GameObject> tooltip;
  Kelo::Platform::Ref<Kelo::Platform::Text> tooltipText;

  // Shows the translation of `id` + ".d" as the description, when it is not empty.
  ZeltUtility::Task<void> AddDescription(std::string id);
  // The row's texts for `id`: the translation of ".n" on `name`, then the lines: accomplished,
  // the description; otherwise the teaser (".t") as the tooltip — or, when the teaser is empty
  // and `teaserFallsBackToDescription`, the description's text — and no line when it is empty.
  ZeltUtility::Task<void> TranslateRow(std::string id, Kelo::Platform::Ref<Kelo::Platform::Text> name,
                                       bool accomplished, bool teaserFallsBackToDescription);

 protected:
  void Load(Kelo::Platform::Settings& settings) override;
  // Hides the description and the tooltip.
  void HideLines();
};

}  // namespace ZeltViewGraphics
