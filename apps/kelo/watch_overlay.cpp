/*
 * Builds a text panel over the running game and switches it on and off. The constructor parses the
 * layout, has SceneBuilder make the objects in the persistent scene, and keeps pointers to the
 * root and its two Text components. Show and Hide work through those pointers, and shown and text
 * read the objects back, so there is no second record of the state to keep in step.
 */
#include "watch_overlay.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/scene_builder.h"
#include "platform/scene_manager.h"
#include "platform/text.h"

namespace KeloApp {

namespace {

// Over every canvas of the scenes (theirs sort at 0 and 1).
constexpr int kOverlaySortingOrder = 10000;
constexpr const char* kAlarm = "#FF5A5F";
constexpr const char* kLeaf = "#5FD38D";

// The panel: 1000 x 260 reference pixels, 24 above the foot of the screen, centred, over the
// button bar (the card and its texts stay in view).
std::shared_ptr<const nlohmann::json> OverlayDefinition() {
  // Lines is stretched over the panel, and its negative size is taken off the panel's 1000 x 260,
  // which leaves 920 x 160 for the text.
  return std::make_shared<const nlohmann::json>(nlohmann::json::parse(R"({
    "name": "WatchOverlay",
    "rect": {},
    "components": [
      {"type": "Canvas", "sortingOrder": 10000},
      {"type": "CanvasGroup", "interactable": false, "blocksRaycasts": false}
    ],
    "children": [{
      "name": "Panel",
      "rect": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
               "size": [1000, 260], "position": [0, 24]},
      "components": [{"type": "Image", "sprite": "scenes/art/ui/panel.svg", "color": "#FFFFFFF2"}],
      "children": [
        {"name": "Title",
         "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                  "size": [-80, 44], "position": [0, -28]},
         "components": [{"type": "Text", "font": "Lato", "bold": true, "fontSize": 32,
                         "color": "#FF5A5F", "alignment": "left"}]},
        {"name": "Lines",
         "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 1],
                  "size": [-80, -100], "position": [0, -80]},
         "components": [{"type": "Text", "font": "Lato", "fontSize": 26, "wrap": true,
                         "lineSpacing": 1.2, "color": "#F3EEE4", "alignment": "left"}]}
      ]
    }]
  })"));
}

}  // namespace

WatchOverlay::WatchOverlay(Kelo::Platform::Engine& engine) : engine_(engine) {
  auto& scene = engine_.scenes().persistent();
  root_ = &Kelo::Platform::SceneBuilder(scene, "the live-reload overlay").BuildObject(OverlayDefinition(), nullptr);
  // The JSON text cannot use the constant, so changing the constant stops the build here as a
  // reminder to change the definition too.
  static_assert(kOverlaySortingOrder == 10000, "keep the definition's sortingOrder in step");
  // The paths repeat the names in OverlayDefinition; rename them together.
  title_ = root_->Find("Panel/Title")->GetComponent<Kelo::Platform::Text>();
  lines_ = root_->Find("Panel/Lines")->GetComponent<Kelo::Platform::Text>();
  root_->SetActive(false);
}

WatchOverlay::~WatchOverlay() = default;  // the scene owns the objects and frees them with it

// The lines are shown as given: keeping to kMaxLines is the caller's part.
void WatchOverlay::Show(Tone tone, const std::string& title, const std::string& lines) {
  // The dereference relies on both constants being well-formed colours.
  title_->color = *Kelo::Platform::Color::FromHex(tone == Tone::Problem ? kAlarm : kLeaf);
  title_->SetText(title);
  lines_->SetText(lines);
  root_->SetActive(true);
}

void WatchOverlay::Hide() { root_->SetActive(false); }

bool WatchOverlay::shown() const { return root_->activeSelf(); }

std::string WatchOverlay::text() const {
  // The Text components keep their last words while hidden, so they must not be read then.
  if (!shown()) return {};
  return title_->text() + "\n" + lines_->text();
}

}  // namespace KeloApp
