// The operations that the scene flow calls on the card's components, as small interfaces.
//
// The card's components (its text loader, its drag, its die) live in view/card and are placed
// by the card's prefab; the flow names only what it calls of them, so it neither includes their
// headers nor depends on where in the prefab each one sits. A card component implements the
// interface beside its Component base:
//
//   class CardInfoLoader : public Kelo::Platform::Component, public ZeltViewGraphics::ICardInfoLoader
//
// and a scene setting of the flow names the object that holds it (or an ancestor of it):
// PortRef binds the first component of that object's subtree that implements the interface.
// Thread: main only.
#pragma once

#include <string>
#include <string_view>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/object.h"
#include "platform/settings.h"
#include "runtime/log.h"
#include "runtime/task.h"

namespace ZeltViewGraphics {

// Builds the table card's display model, stores it in the view model and fills the card's
// picture and texts. The task is awaited by the caller's sequence.
class ICardInfoLoader {
 public:
  virtual ~ICardInfoLoader() = default;
  virtual ZeltUtility::Task<void> LoadInfo() = 0;
};

// Starts the dice roll of a dice card on the table.
class IDiceRoll {
 public:
  virtual ~IDiceRoll() = default;
  virtual void StartDice() = 0;
};

// Lets the player drag the card (the card screen turns it on when it starts, off when it ends).
class ICardDrag {
 public:
  virtual ~ICardDrag() = default;
  virtual void EnableCardDrag() = 0;
  virtual void DisableCardDrag() = 0;
};

// A reference to the component implementing I in an object's subtree; null once that component
// is destroyed, like Ref.
template <class I>
class PortRef {
 public:
  PortRef() = default;
  // Binds the first live component of `object`'s subtree (inactive objects included) that
  // implements I; empty when there is none.
  void BindTo(Kelo::Platform::GameObject* object) {
    component_ = nullptr;
    port_ = nullptr;
    if (object) Find(*object);
  }
  void BindTo(Kelo::Platform::Component& component, I& port) {
    component_ = &component;
    port_ = &port;
  }

  I* get() const { return component_ ? port_ : nullptr; }
  I* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }

  // Binds the slot to the path stored under `key`, once the scene is built. A missing object
  // is a scene error; an object whose subtree holds no such component is logged as an error
  // naming the key and leaves the slot empty (the scene still runs, without that part).
  static void Bind(Kelo::Platform::Settings& settings, std::string_view key, PortRef& slot,
                   const char* what) {
    Kelo::Platform::Ref<Kelo::Platform::GameObject> object;
    const nlohmann::json* value = settings.Find(key);
    if (!value || value->is_null()) return;
    if (!value->is_string()) settings.Fail(key, "expected a reference path");
    const std::string path = value->get<std::string>();
    const std::string place = settings.Place(key);
    Kelo::Platform::GameObject* from = &settings.owner();
    settings.deferred().push_back([from, path, place, what, &slot] {
      Kelo::Platform::GameObject* target = Kelo::Platform::ResolveReference(*from, path);
      if (!target) throw Kelo::Platform::SceneError(place + ": no object at \"" + path + "\"");
      slot.BindTo(target);
      if (!slot.port_)
        ZeltUtility::LogError(place + ": \"" + path + "\" holds no " + what);
    });
  }

 private:
  bool Find(Kelo::Platform::GameObject& object) {
    for (const auto& c : object.components()) {
      if (auto* port = dynamic_cast<I*>(c.get())) {
        component_ = c.get();
        port_ = port;
        return true;
      }
    }
    for (const auto& child : object.children())
      if (Find(*child)) return true;
    return false;
  }

  Kelo::Platform::Ref<Kelo::Platform::Component> component_;
  I* port_ = nullptr;
};

}  // namespace ZeltViewGraphics
