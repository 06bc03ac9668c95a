#include "view/death/death_loader.h"

#include "platform/game_object.h"
#include "platform/settings.h"
#include "runtime/log.h"
#include "view/death/gameover_loader.h"
#include "view/death/reboot_loader.h"
#include "viewmodel/card_model.h"
#include "viewmodel/view_model.h"

namespace ZeltViewGraphics {

void DeathLoader::Load(Kelo::Platform::Settings& settings) {
  settings.Bind("rebootPanel", rebootPanel);
  settings.Bind("gameoverPanel", gameoverPanel);
}

void DeathLoader::OnEnable() {
  ShowPanelOfCard();
}

void DeathLoader::ShowPanelOfCard() {
  const auto card = ZeltViewModel::ViewModel::instance().cardModel();
  if (rebootPanel) rebootPanel->SetActive(false);
  if (gameoverPanel) gameoverPanel->SetActive(false);
  if (!card) {
    ZeltUtility::LogError("DeathLoader: no card to show");
    return;
  }
  if (card->IsRebootCard()) {
    if (!rebootPanel) return;
    rebootPanel->SetActive(true);
    if (auto* loader = rebootPanel->GetComponent<RebootLoader>()) loader->LoadReboot(card);
  } else {
    if (!gameoverPanel) return;
    gameoverPanel->SetActive(true);
    if (auto* loader = gameoverPanel->GetComponent<GameoverLoader>()) loader->LoadGameover(card);
  }
}

}  // namespace ZeltViewGraphics
