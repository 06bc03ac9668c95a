#include "view/menu/background_layer_action_handler.h"

#include "platform/button.h"
#include "platform/settings.h"
#include "runtime/scheduler.h"
#include "runtime/task.h"

namespace ZeltViewGraphics {
namespace {

ZeltUtility::Task<void> EnableLater(BackgroundLayerActionHandler& handler,
                                    void (*enable)(BackgroundLayerActionHandler&)) {
  co_await ZeltUtility::Delay(100);
  enable(handler);
}

}  // namespace

void BackgroundLayerActionHandler::Load(Kelo::Platform::Settings& settings) {
  settings.BindList("menuButtons", menuButtons);
}

void BackgroundLayerActionHandler::ToggleMenuButtonInteractability(bool on) {
  if (!menuInteractabilityEnabled) return;
  // The only sequence of this component is the pending re-enable.
  StopAllSequences();
  if (!on) {
    SetButtonsInteractable(false);
    return;
  }
  if (!isActiveAndEnabled()) return;
  StartSequence(EnableLater(*this,
                            [](BackgroundLayerActionHandler& h) { h.SetButtonsInteractable(true); }),
                "menu buttons on");
}

void BackgroundLayerActionHandler::SetButtonsInteractable(bool on) {
  for (const auto& button : menuButtons)
    if (button) button->SetInteractable(on);
}

}  // namespace ZeltViewGraphics
