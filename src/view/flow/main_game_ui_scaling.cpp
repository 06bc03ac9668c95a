#include "view/flow/main_game_ui_scaling.h"

#include "platform/game_object.h"
#include "platform/settings.h"

namespace ZeltViewGraphics {

void MainGameUIScaling::Load(Kelo::Platform::Settings& settings) {
  settings.Bind("canvasRect", canvasRect);
  settings.Bind("mainGameUIRect", mainGameUIRect);
}

void MainGameUIScaling::Start() {
  if (!mainGameUIRect) mainGameUIRect = &gameObject();
  if (!canvasRect) {
    Kelo::Platform::GameObject* root = &gameObject();
    while (root->parent()) root = root->parent();
    canvasRect = root;
  }
}

void MainGameUIScaling::Update() {
  if (!canvasRect || !mainGameUIRect || !mainGameUIRect->isRect()) return;
  // The rectangle's own size is what its anchors add to; with point anchors it is the size.
  const float height = canvasRect->LocalRect().h;
  auto& layout = mainGameUIRect->rect();
  const float span = layout.anchorMax.y - layout.anchorMin.y;
  const float parentHeight =
      mainGameUIRect->parent() && mainGameUIRect->parent()->isRect()
          ? mainGameUIRect->parent()->LocalRect().h
          : height;
  layout.size.y = height - parentHeight * span;
}

}  // namespace ZeltViewGraphics
