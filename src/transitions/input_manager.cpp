#include "transitions/input_manager.h"

#include <algorithm>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/object.h"
#include "platform/settings.h"

namespace ZeltTransitionEngine {

using Kelo::Platform::Vec2;

void InputManager::Load(Kelo::Platform::Settings& s) {
  active = s.Bool("active", active);
}

void InputManager::AddListener(InputDragListener& listener) {
  Entry entry{&listener, {}, false};
  if (const auto* object = dynamic_cast<const Kelo::Platform::Object*>(&listener)) {
    entry.life = object->LifeToken();
    entry.tracked = true;
  }
  listeners_.push_back(std::move(entry));
}

void InputManager::RemoveListener(InputDragListener& listener) {
  const auto it = std::find_if(listeners_.begin(), listeners_.end(),
                               [&](const Entry& e) { return e.listener == &listener; });
  if (it != listeners_.end()) listeners_.erase(it);
}

std::size_t InputManager::listenerCount() const {
  return static_cast<std::size_t>(std::count_if(listeners_.begin(), listeners_.end(),
                                                [](const Entry& e) { return e.alive(); }));
}

InputDragListener* InputManager::selected() const {
  return selected_.alive() ? selected_.listener : nullptr;
}

void InputManager::Update() {
  std::erase_if(listeners_, [](const Entry& e) { return !e.alive(); });
  if (!active) return;
  const Kelo::Platform::Input& input = engine().input();
  if (input.mousePresent()) HandleMouse();
  if (input.touchSupported()) HandleTouch();
}

void InputManager::HandleMouse() {
  const Kelo::Platform::Input& input = engine().input();
  const Vec2 pointer = input.mousePosition();
  if (input.GetMouseButtonDown() && !inputActive_) {
    inputActive_ = true;
    source_ = Source::Mouse;
    Pick(pointer);
    SendTo(Send::Down, pointer);
    // A click pressed and released within one frame ends here; otherwise the gesture would
    // outlive the click and drag on until the next release.
    if (input.GetMouseButtonUp() && !input.GetMouseButton()) {
      SendTo(Send::Release, pointer);
      EndGesture();
    }
  } else if (inputActive_ && source_ == Source::Mouse && !input.GetMouseButtonUp()) {
    SendTo(Send::Drag, pointer);
  } else if (inputActive_ && source_ == Source::Mouse) {
    SendTo(Send::Release, pointer);
    EndGesture();
  }
}

void InputManager::HandleTouch() {
  const Kelo::Platform::Input& input = engine().input();
  bool touching = false;
  if (input.touchCount() > 0 && activeTouchId_ == -1) {
    activeTouch_ = input.GetTouch(0);
    activeTouchId_ = activeTouch_.fingerId;
    touching = true;
  } else if (input.touchCount() > 0) {
    for (const Kelo::Platform::Touch& t : input.touches())
      if (t.fingerId == activeTouchId_) {
        activeTouch_ = t;
        touching = true;
      }
    if (!touching) activeTouchId_ = -1;
  } else {
    activeTouchId_ = -1;
  }

  if (touching && inputActive_) {
    if (source_ == Source::Touch) SendTo(Send::Drag, activeTouch_.position);
  } else if (touching) {
    if (Pick(activeTouch_.position)) {
      inputActive_ = true;
      source_ = Source::Touch;
      SendTo(Send::Down, activeTouch_.position);
    }
  } else if (inputActive_ && source_ == Source::Touch) {
    SendTo(Send::Release, activeTouch_.position);
    EndGesture();
  }
}

std::optional<Vec2> InputManager::ToWorld(Vec2 screen) const {
  const Kelo::Platform::Camera* camera = engine().mainCamera();
  if (!camera) return std::nullopt;
  return camera->ScreenToWorldPoint(screen, 0).xy();
}

bool InputManager::Pick(Vec2 screen) {
  const auto world = ToWorld(screen);
  if (!world) return false;
  // A copy: isIn and getPosition may add or remove listeners.
  const std::vector<Entry> candidates = listeners_;
  for (const Entry& e : candidates) {
    if (!e.alive() || !e.listener->isIn(*world)) continue;
    selected_ = e;
    selectedPosition_ = e.listener->getPosition();
    return true;
  }
  return false;
}

void InputManager::SendTo(Send what, Vec2 screen) {
  InputDragListener* listener = selected();
  if (!listener) return;
  const auto world = ToWorld(screen);
  if (!world) return;
  const Vec2 relative = *world - selectedPosition_;
  switch (what) {
    case Send::Down:
      listener->down(relative);
      break;
    case Send::Drag:
      listener->drag(relative);
      break;
    case Send::Release:
      listener->release(relative);
      break;
  }
}

void InputManager::EndGesture() {
  selected_ = {};
  inputActive_ = false;
  source_ = Source::None;
}

}  // namespace ZeltTransitionEngine
