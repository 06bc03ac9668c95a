#include "pageslider/swipe.h"

#include <algorithm>
#include <limits>
#include <string>

#include <spdlog/spdlog.h>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/image.h"
#include "platform/settings.h"

namespace ZeltViewGraphics {

using Kelo::Platform::GameObject;

namespace {

float Lerp(float a, float b, float t) {
  return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

void EaseScale(GameObject& object, float target, float t) {
  object.transform.scale.x = Lerp(object.transform.scale.x, target, t);
  object.transform.scale.y = Lerp(object.transform.scale.y, target, t);
}

}  // namespace

void Swipe::Load(Kelo::Platform::Settings& s) {
  if (s.Has("colors")) {
    const nlohmann::json& list = *s.Find("colors");
    if (!list.is_array()) s.Fail("colors", "expected a list of colours");
    colors.clear();
    for (std::size_t i = 0; i < list.size(); ++i)
      colors.push_back(
          Kelo::Platform::ParseColor(list[i], s.Place("colors") + "[" + std::to_string(i) + "]"));
  }
  s.Bind("scrollbar", scrollbar);
  s.Bind("imageContent", imageContent);
}

void Swipe::Awake() {
  for (const auto& child : gameObject().children())
    if (auto* button = child->GetComponent<Kelo::Platform::Button>()) {
      const auto id = button->onClick.Add([this, button] { WhichBtnClicked(*button); });
      bound_.emplace_back(button, id);
    }
}

void Swipe::OnDestroy() {
  for (auto& [button, id] : bound_)
    if (button) button->onClick.Remove(id);
  bound_.clear();
}

float Swipe::UpdatePositions() {
  const std::size_t n = gameObject().childCount();
  // One entry has no step: it is selected wherever the view is.
  const float step =
      n > 1 ? 1.0f / static_cast<float>(n - 1) : std::numeric_limits<float>::infinity();
  pos.assign(n, 0.0f);
  for (std::size_t i = 1; i < n; ++i) pos[i] = static_cast<float>(i) * step;
  return step;
}

bool Swipe::Within(int entry, float step) const {
  const float p = pos[static_cast<std::size_t>(entry)];
  return scroll_pos < p + step / 2 && scroll_pos > p - step / 2;
}

float Swipe::Value() const {
  return scrollbar ? scrollbar->horizontalNormalizedPosition() : 0;
}

void Swipe::SetValue(float value) {
  if (scrollbar) scrollbar->SetHorizontalNormalizedPosition(value);
}

void Swipe::WhichBtnClicked(Kelo::Platform::Button& button) {
  GameObject& object = button.gameObject();
  object.SetName("clicked");
  UpdatePositions();
  btnNumber = object.siblingIndex();
  if (btnNumber >= 0 && btnNumber < static_cast<int>(pos.size()))
    scroll_pos = pos[static_cast<std::size_t>(btnNumber)];
  takeTheBtn = &button;
  time = 0;
  runIt = true;
}

void Swipe::Update() {
  const float step = UpdatePositions();
  const int n = static_cast<int>(pos.size());
  if (n == 0) return;
  const float dt = static_cast<float>(engine().clock().deltaTime());

  if (runIt) {
    if (btnNumber >= 0 && btnNumber < n)
      for (int i = 0; i < n; ++i)
        if (Within(i, step))
          SetValue(Lerp(Value(), pos[static_cast<std::size_t>(btnNumber)], std::min(dt, 1.0f)));
    if (takeTheBtn) takeTheBtn->gameObject().SetName(".");
    time += dt;
    if (time > 1) {
      time = 0;
      runIt = false;
    }
  }

  const auto& input = engine().input();
  if (input.GetMouseButton() || input.touchCount() > 0) {
    scroll_pos = Value();
  } else {
    for (int i = 0; i < n; ++i)
      if (Within(i, step)) SetValue(Lerp(Value(), pos[static_cast<std::size_t>(i)], 0.1f));
  }

  for (int i = 0; i < n; ++i) {
    if (!Within(i, step)) continue;
    spdlog::warn("{}", "Current Selected Level" + std::to_string(i));
    for (int j = 0; j < n; ++j) Style(j, j == i);
  }
}

void Swipe::Style(int entry, bool selected) {
  GameObject& self = gameObject();
  EaseScale(self.child(static_cast<std::size_t>(entry)), selected ? 1.0f : 0.8f, 0.1f);
  if (!imageContent || entry >= static_cast<int>(imageContent->childCount())) return;
  GameObject& picture = imageContent->child(static_cast<std::size_t>(entry));
  EaseScale(picture, selected ? 1.2f : 0.8f, 0.1f);
  const std::size_t colour = selected ? 1 : 0;
  if (auto* image = picture.GetComponent<Kelo::Platform::Image>(); image && colour < colors.size())
    image->color = colors[colour];
}

}  // namespace ZeltViewGraphics
