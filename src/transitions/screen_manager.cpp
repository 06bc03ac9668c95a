/*
 * Keeps a map of named nodes and one active node, and moves between them on request. Screens ask
 * for a change through the callback they get at registration, which leads to ChangeListener. That
 * method picks the target, swaps in an interlude if one is registered for the pair, ends the
 * active screen and starts the new one.
 */
#include "transitions/screen_manager.h"

#include <stdexcept>

#include "transitions/interlude_screen.h"
#include "transitions/screen_manager_exception.h"

namespace ZeltTransitionEngine {

void ScreenManager::Register(Screen& screen, const std::string& name,
                             const std::vector<std::string>& next) {
  auto node = std::make_shared<ScreenNode>(screen, name);
  for (const std::string& n : next) node->RegisterNext(n);
  // Stored before the callback is handed out, so a request made from within onEnd already finds
  // this node.
  registeredScreens_[name] = node;
  // The callback holds a raw pointer to the manager, so it carries this weak token and tests it
  // before touching the manager.
  std::weak_ptr<char> alive = alive_;
  screen.onEnd([this, alive](const std::optional<std::string>& chosenNext) {
    if (!alive.expired()) ChangeListener(chosenNext);
  });
}

std::string ScreenManager::RegisterInterlude(Interlude& interlude, const std::string& from,
                                             const std::string& to) {
  const auto fromNode = Find(from);
  if (!fromNode || !Find(to))
    throw ScreenManagerException("Can't find both screens named " + from + " or " + to +
                                 ". Interlude must be registered after " + from + " and " + to +
                                 " has been loaded as screen.");
  auto screen = std::make_shared<InterludeScreen>(interlude);
  std::string name = InterludeString(from, to);
  fromNode->RegisterNext(to);
  // The wrapper is passed a second time as a shared pointer, since the local one ends with this
  // method and the node needs the wrapper to live on.
  auto node = std::make_shared<ScreenNode>(*screen, name, screen);
  node->RegisterNext(to);
  registeredScreens_[name] = std::move(node);
  return name;
}

void ScreenManager::Start(const std::string& screenName) {
  const auto node = Find(screenName);
  if (!node) throw ScreenManagerException("Can't find both screens named " + screenName);
  node->Screen().OnStart();
  activeNode_ = node;
}

void ScreenManager::ChangeListener(const std::optional<std::string>& chosenNext) {
  if (!activeNode_) {
    NodeOf(chosenNext)->Screen().OnStart();
    return;
  }
  // Held locally: the screens' hooks may re-enter the manager.
  const std::shared_ptr<ScreenNode> active = activeNode_;
  std::shared_ptr<ScreenNode> target;
  // A request without a name also comes here when the active screen does not have exactly one
  // next. NodeOf then throws, so chosenNext surely holds a value when it is dereferenced below.
  if (chosenNext || !active->HasOneNext()) {
    const std::shared_ptr<ScreenNode> node = NodeOf(chosenNext);
    if (node->Name() == active->Name()) return;
    // The check uses the screen asked for, not the interlude that may take its place.
    if (!active->HasNext(*chosenNext))
      throw ScreenManagerException("Can't change screen from " + active->Name() + " to " +
                                   node->Name() +
                                   ". This may be due to a bad configuration of your "
                                   "ScreenManager");
    target = ReplaceWithInterlude(node);
    active->Screen().End();
  } else {
    active->Screen().End();
    target = ReplaceWithInterlude(NodeOf(active->FirstNext()));
  }
  target->Screen().OnStart();
  activeNode_ = target;
}

bool ScreenManager::IsOn(std::string_view screenName) const {
  return activeNode_ && activeNode_->Name() == screenName;
}

std::string ScreenManager::InterludeString(std::string_view from, std::string_view to) {
  std::string name(from);
  name += "TO";
  name += to;
  return name;
}

std::shared_ptr<ScreenNode> ScreenManager::ReplaceWithInterlude(
    const std::shared_ptr<ScreenNode>& node) const {
  // From "A" to "B" this looks for "ATOB". When that interlude ends, the active name is "ATOB" and
  // the lookup is for "ATOBTOB"; with nothing registered there, "B" itself is entered.
  if (auto interlude = Find(InterludeString(activeNode_->Name(), node->Name()))) return interlude;
  return node;
}

std::shared_ptr<ScreenNode> ScreenManager::Find(std::string_view name) const {
  const auto it = registeredScreens_.find(std::string(name));
  return it == registeredScreens_.end() ? nullptr : it->second;
}

// Unlike Find, a failed lookup throws here, so callers can use the result without a null test.
std::shared_ptr<ScreenNode> ScreenManager::NodeOf(const std::optional<std::string>& name) const {
  if (!name) throw std::out_of_range("No screen name was given where one is required");
  const auto it = registeredScreens_.find(*name);
  if (it == registeredScreens_.end())
    throw std::out_of_range("No screen is registered under the name \"" + *name + "\"");
  return it->second;
}

}  // namespace ZeltTransitionEngine
