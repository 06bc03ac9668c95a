// UI roots and modifiers.
//
// Canvas: on a root rect object, makes its subtree a user interface. An overlay canvas covers
// the whole screen: its size is the reference resolution (1080 x 1920) expanded to the screen's
// aspect, so the whole reference area is always visible and scaled to fit; its units are
// reference pixels with the origin at the lower left. A world canvas is placed in the world by
// its transform like any object (its rect is as authored) and draws among world drawables by
// its sortingOrder. Overlay canvases draw after the world, by sortingOrder. Elements whose
// depth (summed z) lies at or behind -planeDistance are behind the camera: not drawn, not hit.
// A Canvas on an object that is not a root has no effect.
//
// CanvasGroup: a fading group. Its alpha multiplies the opacity of everything drawn in its
// subtree; interactable false makes every selectable in the subtree non-interactable;
// blocksRaycasts false makes the subtree invisible to the UI raycast.
//
// RectMask: clips drawing and raycasts of its subtree to its rectangle (the screen-aligned
// bounds of it).
#pragma once

#include "platform/component.h"
#include "platform/math.h"

namespace Kelo::Platform {

class Canvas : public Component {
 public:
  enum class Mode { Overlay, World };
  Mode mode = Mode::Overlay;
  int sortingOrder = 0;
  float planeDistance = 100;

  // For an overlay canvas on a root: sets the object's rect and placement to cover the screen
  // (canvas size from the engine). Called by the engine every frame and by the drawing pass.
  void Fit();

 protected:
  void Load(Settings& settings) override;
  void OnEnable() override { Fit(); }
};

class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;

 protected:
  void Load(Settings& settings) override;
};

class RectMask : public Component {};

// True unless a live CanvasGroup on `object` or an ancestor has interactable false.
bool GroupsAllowInteraction(const GameObject& object);

}  // namespace Kelo::Platform
