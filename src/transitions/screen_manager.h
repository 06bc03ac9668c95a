// ScreenManager: the named screens of a scene and the graph of allowed changes between them,
// with interludes inserted automatically between two given screens.
//
// At most one node is active. A change request (the callback each screen gets at registration)
// names the next screen, or gives none when the active screen has exactly one next. The change
// ends the active screen and starts the target; when an interlude is registered between the two,
// the interlude's node is entered instead, and its own null request (EndOfInterlude) leads on to
// the screen it stands before:
//
//   Register(a, "A", {"B"}); Register(b, "B", {}); RegisterInterlude(i, "A", "B");
//   Start("A");                 // a.OnStart
//   ChangeListener("B");        // a.End, i.onStart   (node "ATOB" active)
//   EndOfInterlude();           // i.onEnd, b.OnStart (node "B" active)
//
// Errors: ScreenManagerException for a bad graph (messages below, used exactly); a name that
// is not registered, or a missing name where one is required, throws std::out_of_range. When a
// name is given the failure comes before the active screen is ended.
//
// Ownership: screens registered with Register are not owned and must outlive their
// registration; the manager owns the InterludeScreen wrappers it makes. A change callback
// called after the manager is gone does nothing. Not copyable or movable (screens hold
// callbacks bound to it). Thread: main only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "transitions/interlude.h"
#include "transitions/screen.h"
#include "transitions/screen_node.h"

namespace ZeltTransitionEngine {

class ScreenManager {
 public:
  ScreenManager() = default;
  ScreenManager(const ScreenManager&) = delete;
  ScreenManager& operator=(const ScreenManager&) = delete;

  // Stores a new node under `name` (replacing any node of that name), appends `next` to its
  // next list in order, then calls screen.onEnd with a callback bound to ChangeListener.
  void Register(Screen& screen, const std::string& name, const std::vector<std::string>& next);

  // Registers `interlude` between two registered screens under InterludeString(from, to), with
  // `to` as its only next, and allows the change from `from` to `to`. Returns the interlude's
  // name. Throws ScreenManagerException "Can't find both screens named FROM or TO. Interlude
  // must be registered after FROM and TO has been loaded as screen." when either is missing.
  // `interlude` must outlive its registration.
  std::string RegisterInterlude(Interlude& interlude, const std::string& from,
                                const std::string& to);

  // Starts the named screen and makes it the active one. Throws ScreenManagerException
  // "Can't find both screens named NAME" when it is not registered.
  void Start(const std::string& screenName);

  // The change request (see above). Throws ScreenManagerException "Can't change screen from
  // ACTIVE to TARGET. This may be due to a bad configuration of your ScreenManager" for a
  // target outside the active screen's next list. A request for the active screen itself is
  // ignored. Before Start, it only starts the named screen (nothing becomes active).
  void ChangeListener(const std::optional<std::string>& chosenNext);
  // ChangeListener(std::nullopt).
  void EndOfInterlude() { ChangeListener(std::nullopt); }

  // True when a screen is active and has this name.
  bool IsOn(std::string_view screenName) const;

  // The name of the interlude between two screens: from + "TO" + to.
  static std::string InterludeString(std::string_view from, std::string_view to);
  // The interlude registered between the active screen and `node`, if any, else `node`.
  // Expects an active node.
  std::shared_ptr<ScreenNode> ReplaceWithInterlude(const std::shared_ptr<ScreenNode>& node) const;

  // The active node; null before Start.
  const std::shared_ptr<ScreenNode>& activeNode() const { return activeNode_; }
  // The node registered under `name`, or null.
  std::shared_ptr<ScreenNode> Find(std::string_view name) const;

 private:
  // The node registered under `name`; std::out_of_range when absent or when no name is given.
  std::shared_ptr<ScreenNode> NodeOf(const std::optional<std::string>& name) const;

  std::unordered_map<std::string, std::shared_ptr<ScreenNode>> registeredScreens_;
  std::shared_ptr<ScreenNode> activeNode_;
  // Expires with the manager, so callbacks held by screens can tell it is gone.
  std::shared_ptr<char> alive_ = std::make_shared<char>(0);
};

}  // namespace ZeltTransitionEngine
