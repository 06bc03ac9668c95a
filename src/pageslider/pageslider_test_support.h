// Helpers for this layer's tests: a temporary content folder, an engine with the layer's
// components, and the pager scene most tests use. Header-only, so that the library's source
// pattern leaves it out; the temporary folder is the platform's (platform/test_support.cpp,
// linked into this layer's tests).
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "pageslider/pageslider_components.h"
#include "platform/engine.h"
#include "platform/test_support.h"

namespace KeloPageSlider::Testing {

using nlohmann::json;

// The platform's temporary content folder (removed with the object; the platform's test
// support also selects the headless SDL drivers), with canvas scenes written from their
// children.
class TempScenes : public Kelo::Platform::Testing::TempContent {
 public:
  // Writes a scene whose only root is a 1080 x 1920 overlay canvas named "Canvas" holding
  // `children`.
  void WriteCanvas(const std::string& name, const json& children) const {
    const json canvas = {{"name", "Canvas"},
                         {"rect", json::object()},
                         {"components", {{{"type", "Canvas"}}}},
                         {"children", children}};
    WriteScene(name, json{{"objects", {canvas}}});
  }
};

inline json PointRect(std::vector<float> size, std::vector<float> position = {0, 0}) {
  return {{"size", size}, {"position", position}};
}

// A pager in the middle of the canvas: "Canvas/Slider" (1000 x 600 view with a scroll view,
// a PageScroller and a PageSlider) whose content "Canvas/Slider/Content" lays pages out side by
// side, and the dots "Canvas/Dots" made from an inactive template. With `items`, a generator
// fills it from "Canvas/PageTemplate" when the scene starts.
inline json PagerObjects(const json& items = nullptr) {
  json objects = json::array();
  objects.push_back({{"name", "Slider"},
                     {"rect", PointRect({1000, 600})},
                     {"components",
                      {{{"type", "Image"}, {"color", "#203040"}},
                       {{"type", "RectMask"}},
                       {{"type", "ScrollView"},
                        {"content", "./Content"},
                        {"horizontal", true},
                        {"vertical", false},
                        {"inertia", false}},
                       {{"type", "PageScroller"}},
                       {{"type", "PageSlider"}, {"_dotsIndicator", "Canvas/Dots"}}}},
                     {"children",
                      {{{"name", "Content"},
                        {"rect",
                         {{"anchorMin", {0, 0.5}},
                          {"anchorMax", {0, 0.5}},
                          {"pivot", {0, 0.5}},
                          {"size", {0, 600}}}},
                        {"components",
                         {{{"type", "HorizontalLayoutGroup"},
                           {"fitContent", true},
                           {"childAlignment", "middleLeft"}}}}}}}});
  objects.push_back(
      {{"name", "Dots"},
       {"rect", PointRect({400, 60}, {0, -400})},
       {"components",
        {{{"type", "HorizontalLayoutGroup"}, {"spacing", 20}, {"childAlignment", "middleCenter"}},
         {{"type", "PageDotsIndicator"}, {"_dotTemplate", "Canvas/Dots/DotTemplate"}}}},
       {"children",
        {{{"name", "DotTemplate"},
          {"active", false},
          {"rect", PointRect({40, 40})},
          {"components",
           {{{"type", "Image"}},
            {{"type", "Button"}, {"onClick", {{{"component", "PageDot"}, {"operation", "Press"}}}}},
            {{"type", "PageDot"}},
            {{"type", "SliderDot"},
             {"_colorDefault", "#808080"},
             {"_colorSelected", "#FFAE3E"}}}}}}}});
  objects.push_back(
      {{"name", "PageTemplate"},
       {"active", false},
       {"rect", PointRect({100, 100})},
       {"components", {{{"type", "SliderPage"}, {"_text", "./Label"}, {"_image", "./Picture"}}}},
       {"children",
        {{{"name", "Picture"},
          {"rect", PointRect({300, 300}, {0, 60})},
          {"components", {{{"type", "Image"}}}}},
         {{"name", "Label"},
          {"rect", PointRect({800, 100}, {0, -200})},
          {"components", {{{"type", "Text"}}}}}}}});
  if (!items.is_null())
    objects.push_back({{"name", "Generator"},
                       {"components",
                        {{{"type", "GenerateSlideElements"},
                          {"_slider", "Canvas/Slider"},
                          {"_pageTemplate", "Canvas/PageTemplate"},
                          {"_items", items}}}}});
  return objects;
}

inline json ThreeItems() {
  return json::array({{{"_text", "One"}, {"_image", "scenes/art/one.svg"}},
                      {{"_text", "Two"}, {"_image", "scenes/art/two.svg"}},
                      {{"_text", "Three"}, {"_image", "scenes/art/three.svg"}}});
}

}  // namespace KeloPageSlider::Testing
