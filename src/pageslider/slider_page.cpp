#include "pageslider/slider_page.h"

#include <utility>

#include "platform/settings.h"

namespace KeloPageSlider {

void SliderPage::Load(Kelo::Platform::Settings& s) {
  s.Bind("_text", _text);
  s.Bind("_image", _image);
}

std::string SliderPage::Text() const {
  return _text ? _text->text() : std::string();
}

void SliderPage::SetText(std::string text) {
  if (_text) _text->SetText(std::move(text));
}

std::string SliderPage::Image() const {
  return _image ? _image->sprite() : std::string();
}

void SliderPage::SetImage(std::string sprite) {
  if (_image) _image->SetSprite(std::move(sprite));
}

}  // namespace KeloPageSlider
