/*
 * Builds the screen graph in two steps. Load copies the names from the settings and hands each
 * object reference over for binding; Start then looks for a Screen or Interlude component on each
 * bound object and registers it with screenManager. Screens go before interludes because an
 * interlude can only join two screens that are already registered, and the first screen starts
 * last, once the graph is whole. EndInterlude is the way back in for a running interlude.
 */
#include "transitions/screen_manager_behaviour.h"

#include <stdexcept>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/settings.h"
#include "transitions/interlude.h"
#include "transitions/screen.h"
#include "transitions/screen_manager_exception.h"

namespace ZeltTransitionEngine {

using Kelo::Platform::Settings;

namespace {

// The list of objects under `key` (absent or null: none). Each entry is read by `read` with
// its own Settings, so its references bind like top-level ones. `resize` is called with the
// count before any entry is read: deferred bindings keep the address of each slot.
template <class Resize, class Read>
void ReadEntries(Settings& s, const char* key, Resize resize, Read read) {
  const nlohmann::json* list = s.Find(key);
  if (!list || list->is_null()) {
    resize(0);
    return;
  }
  if (!list->is_array()) s.Fail(key, "expected a list of objects");
  resize(list->size());
  for (std::size_t i = 0; i < list->size(); ++i) {
    const nlohmann::json& entry = (*list)[i];
    if (!entry.is_object()) s.Fail(key, "expected a list of objects");
    // The entry shares the parent's owner and deferred bindings. Its place carries the index, so
    // the second screen has a place ending in [1].
    Settings sub(entry, s.Place(key) + "[" + std::to_string(i) + "]", s.owner(), s.deferred());
    read(sub, i);
  }
}

// Tries the components in order with a dynamic_cast, which also reaches an interface that is a
// second base beside Component. Returns null when none matches.
template <class T>
T* FirstOfInterface(const Kelo::Platform::GameObject& object) {
  for (const auto& c : object.components())
    if (auto* typed = dynamic_cast<T*>(c.get())) return typed;
  return nullptr;
}

}  // namespace

void ScreenManagerBehaviour::Load(Settings& s) {
  firstScreen = s.String("firstScreen", firstScreen);
  ReadEntries(
      s, "screens", [this](std::size_t n) { screens.assign(n, {}); },
      [this](Settings& e, std::size_t i) {
        screens[i].name = e.String("name", "");
        e.Bind("screenObject", screens[i].screenObject);
        screens[i].nextScreens = e.Strings("nextScreens");
      });
  ReadEntries(
      s, "interludes", [this](std::size_t n) { interludes.assign(n, {}); },
      [this](Settings& e, std::size_t i) {
        e.Bind("interludeObject", interludes[i].interludeObject);
        interludes[i].from = e.String("from", "");
        interludes[i].to = e.String("to", "");
      });
}

void ScreenManagerBehaviour::Start() {
  for (const ScreenDescription& d : screens) {
    Screen* screen = d.screenObject ? FirstOfInterface<Screen>(*d.screenObject) : nullptr;
    // An unset reference and an object without the component end in the same exception; the
    // screens before this one stay registered.
    if (!screen)
      throw ScreenManagerException("The object of the screen named " + d.name +
                                   " has no Screen component");
    screenManager.Register(*screen, d.name, d.nextScreens);
  }
  for (const InterludeDescription& d : interludes) {
    Interlude* interlude =
        d.interludeObject ? FirstOfInterface<Interlude>(*d.interludeObject) : nullptr;
    if (!interlude)
      throw ScreenManagerException("The object of the interlude from " + d.from + " to " + d.to +
                                   " has no Interlude component");
    screenManager.RegisterInterlude(*interlude, d.from, d.to);
  }
  screenManager.Start(firstScreen);
}

void ScreenManagerBehaviour::EndInterlude(Kelo::Platform::Engine& engine) {
  for (Kelo::Platform::Scene* scene : engine.scenes().scenes())
    if (auto* behaviour = scene->FindObjectOfType<ScreenManagerBehaviour>(true)) {
      // A request without a name goes to the sole next of the active node. ATOB leads only to B,
      // so there it ends the interlude and starts B.
      behaviour->screenManager.ChangeListener(std::nullopt);
      return;
    }
  throw std::logic_error("EndInterlude: the scene has no ScreenManagerBehaviour");
}

}  // namespace ZeltTransitionEngine
