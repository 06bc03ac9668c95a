// Slider: a value between minValue and maxValue chosen by pressing or dragging along it.
//
// The pointer is measured along the handle's parent rectangle (the slide area), else the fill's
// parent, else the slider's own rectangle. Its visuals follow the value after the frame's
// updates: the fill rect's anchors span 0..value along the direction, the handle rect's anchors
// sit at the value. Changing the value (by the pointer or SetValue) raises onValueChanged with
// the new value, then calls the "onValueChanged" bindings with it, only when it really changed.
#pragma once

#include <vector>

#include "platform/operation_binding.h"
#include "platform/selectable.h"
#include "platform/signal.h"

namespace Kelo::Platform {

class Slider : public Selectable {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  Direction direction = Direction::LeftToRight;
  Ref<GameObject> fillRect;
  Ref<GameObject> handleRect;
  Signal<float> onValueChanged;
  std::vector<OperationBinding> onValueChangedBindings;
  std::vector<const OperationBinding*> Bindings() const override {
    return BindingsOf(onValueChangedBindings);
  }

  float value() const { return value_; }
  // Clamps (and rounds with wholeNumbers), then notifies when the value changed.
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  float normalizedValue() const;
  void SetNormalizedValue(float normalized);

  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  bool wholeNumbers() const { return whole_; }
  // Each re-clamps the current value (notifying when it changes).
  void SetMinValue(float v);
  void SetMaxValue(float v);
  void SetWholeNumbers(bool on);

  bool HandlesDrag() const override { return true; }
  void OnPointerDown(const PointerEvent& event) override;
  void OnDrag(const PointerEvent& event) override;

 protected:
  // "minValue", "maxValue", "wholeNumbers", "value", "direction" (leftToRight, rightToLeft,
  // bottomToTop, topToBottom), "fillRect", "handleRect", "onValueChanged" (bindings).
  void Load(Settings& settings) override;
  void LateUpdate() override;

 private:
  float Constrain(float v) const;
  void SetFromPointer(Vec2 screen);
  void UpdateVisuals();
  bool Reversed() const {
    return direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  }
  bool Vertical() const {
    return direction == Direction::BottomToTop || direction == Direction::TopToBottom;
  }

  float min_ = 0, max_ = 1, value_ = 0;
  bool whole_ = false;
};

}  // namespace Kelo::Platform
