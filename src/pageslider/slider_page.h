// SliderPage: the content of one generated page — a label and a picture.
//
// Scene settings: {"type": "SliderPage", "_text": path of a Text, "_image": path of an
// Image}. Thread: main only.
#pragma once

#include <string>

#include "platform/component.h"
#include "platform/image.h"
#include "platform/object.h"
#include "platform/text.h"

namespace KeloPageSlider {

class SliderPage : public Kelo::Platform::Component {
 public:
  Kelo::Platform::Ref<Kelo::Platform::Text> _text;
  Kelo::Platform::Ref<Kelo::Platform::Image> _image;

  // The label; empty without a Text.
  std::string Text() const;
  void SetText(std::string text);
  // The picture's sprite path (relative to the content folder); empty without an Image.
  std::string Image() const;
  void SetImage(std::string sprite);

 protected:
  void Load(Kelo::Platform::Settings& settings) override;
};

}  // namespace KeloPageSlider
