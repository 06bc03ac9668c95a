// Swipe: a snapping selector — entries side by side in a horizontal scroll view, one of which
// is selected and enlarged, with a picture per entry elsewhere (imageContent) coloured to show
// the selection.
//
// The n entries are the children of the component's object; entry i sits at the scroll
// position i / (n - 1), and the entry within half a step of the remembered position
// (scroll_pos) is the selected one. Each frame: while the pointer is held, scroll_pos follows
// the scroll view; otherwise the view eases towards the selected entry by a tenth of the
// remaining distance. The selected entry eases towards scale 1 and its picture towards 1.2 in
// colors[1]; the others and their pictures ease towards 0.8, pictures in colors[0]; the
// warning "Current Selected Level" + index is logged. Clicking an entry's button
// (WhichBtnClicked, bound to every entry's button when the selector awakes) selects it and
// moves the view towards it for one second, by the fraction min(frame time, 1) of the distance
// each frame; the button is named "clicked" until the move renames it ".".
//
// The platform has no separate scroll bar: the scroll view's horizontal normalised position
// is the selector's value.
//
// Scene settings: {"type": "Swipe", "colors": ["#normal", "#selected"], "scrollbar": path of
// the ScrollView, "imageContent": path}. Thread: main only.
#pragma once

#include <vector>

#include "platform/button.h"
#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/scroll_view.h"
#include "platform/signal.h"

namespace ZeltViewGraphics {

class Swipe : public Kelo::Platform::Component {
 public:
  std::vector<Kelo::Platform::Color> colors;
  Kelo::Platform::Ref<Kelo::Platform::ScrollView> scrollbar;
  Kelo::Platform::Ref<Kelo::Platform::GameObject> imageContent;

  float scroll_pos = 0;
  std::vector<float> pos;
  bool runIt = false;
  float time = 0;
  Kelo::Platform::Ref<Kelo::Platform::Button> takeTheBtn;
  int btnNumber = 0;

  // Selects the entry whose button this is (its index among its siblings) and starts the
  // one-second move towards it. Expects a button among the entries.
  void WhichBtnClicked(Kelo::Platform::Button& button);

 protected:
  void Load(Kelo::Platform::Settings& settings) override;
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // Entry positions for the current children; returns the step between two entries.
  float UpdatePositions();
  bool Within(int entry, float step) const;
  float Value() const;
  void SetValue(float value);
  void Style(int entry, bool selected);

  std::vector<std::pair<Kelo::Platform::Ref<Kelo::Platform::Button>, Kelo::Platform::Signal<>::Id>>
      bound_;
};

}  // namespace ZeltViewGraphics
