#include "pageslider/slider_dot.h"

#include "platform/game_object.h"
#include "platform/settings.h"

namespace KeloPageSlider {

void SliderDot::Load(Kelo::Platform::Settings& s) {
  _colorDefault = s.GetColor("_colorDefault", _colorDefault);
  _colorSelected = s.GetColor("_colorSelected", _colorSelected);
  s.Bind("_image", _image);
  s.Bind("_dot", _dot);
}

void SliderDot::Awake() {
  if (!_image) _image = GetComponent<Kelo::Platform::Image>();
  if (!_dot) _dot = GetComponent<PageDot>();
  if (!_dot) return;
  Show(_dot->IsActive());
  listener_ = _dot->OnActiveStateChanged.Add([this](bool active) { Show(active); });
}

void SliderDot::OnDestroy() {
  if (_dot) _dot->OnActiveStateChanged.Remove(listener_);
}

void SliderDot::Show(bool active) {
  if (_image) _image->color = active ? _colorSelected : _colorDefault;
}

}  // namespace KeloPageSlider
