// GameEvents: the game scene's event bus. One per game scene, as a component of it; `current`
// is the bus of the scene that made the last one, and is cleared when that bus goes.
//
// Each event is a list of listeners called in the order they subscribed; raising an event with
// no listeners does nothing. Listeners are normally components of the same scene that stay
// subscribed for its life: subscribe them with Listen, which ties the listener to its component
// so that a component destroyed before the scene is simply skipped, never called.
//
//   events->Listen(events->onNewCardDraw, *this, [this] { OnNewCardDraw(); });
//
// Raisers: the card swipe (CardAnswerConfirm with the chosen response's identifier), the
// reboot panel ("0"), the debug panel (""); CardManager (NewCardDrawPreCardInfoLoad,
// NewCardDraw); the debug toggle (DebugInfoToggle); the mission detector switch
// (MissionDetectorToggle). Thread: main only.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "platform/component.h"
#include "platform/object.h"
#include "platform/signal.h"

namespace ZeltEventSystem {

class GameEvents : public Kelo::Platform::Component {
 public:
  // The bus of the current game scene, or nullptr when there is none.
  static GameEvents* current;

  Kelo::Platform::Signal<const std::string&> onCardAnswerConfirm;
  Kelo::Platform::Signal<> onNewCardDrawPreCardInfoLoad;
  Kelo::Platform::Signal<> onNewCardDraw;
  Kelo::Platform::Signal<> onDebugInfoToggle;
  Kelo::Platform::Signal<> onMissionDetectorToggle;

  void CardAnswerConfirm(const std::string& answerId) { onCardAnswerConfirm.Invoke(answerId); }
  void NewCardDrawPreCardInfoLoad() { onNewCardDrawPreCardInfoLoad.Invoke(); }
  void NewCardDraw() { onNewCardDraw.Invoke(); }
  void DebugInfoToggle() { onDebugInfoToggle.Invoke(); }
  void MissionDetectorToggle() { onMissionDetectorToggle.Invoke(); }

  // Subscribes `listener` to `event` for as long as `owner` exists; returns the id for Remove.
  template <class... Args, class F>
  static typename Kelo::Platform::Signal<Args...>::Id Listen(Kelo::Platform::Signal<Args...>& event,
                                                             Kelo::Platform::Component& owner,
                                                             F listener) {
    Kelo::Platform::Ref<Kelo::Platform::Component> alive(&owner);
    return event.Add([alive, listener = std::move(listener)](Args... args) {
      if (alive) listener(args...);
    });
  }

  ~GameEvents() override;

 protected:
  // Becomes `current` when created (its object woken), not when the scene file is read.
  void Awake() override;
};

}  // namespace ZeltEventSystem
