// The state tree: every value a match remembers is a GameState node, addressed by IDs
// and "."-separated paths read from the node where a lookup starts.
//
// Four mechanisms make the tree data-driven and cheap to reset:
//  - automatic children: a node with a template (AutoChildState) creates a missing
//    child on lookup as a deep copy of the template;
//  - defaults: DefaultState holds a snapshot of configured values for the names in
//    DefaultParameters; RestoreDefault copies them back over the subtree, and
//    DefaultDrop makes a node forget its children at that moment;
//  - deep cloning of a whole subtree (predictions run on such copies);
//  - reset hooks: subclasses clear run-time fields in OnReset and copy what they must
//    in OnDeepClone.
//
// Ownership: a node owns its children. Parent and root links are non-owning. The
// template and the parameter-name set are shared between a node and its clones; the
// default snapshot is owned (cloned with the node). Nodes are always held by
// std::shared_ptr (create them with std::make_shared).
//
// Lookups of absent nodes return nullptr, which callers test; nothing here throws
// except a bad regular expression given to GetChildren. One thread at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reflect/class_builder.h"
#include "reflect/ordered_map.h"
#include "reflect/reflect.h"

namespace ZeltCardGameEngine {

using ZeltUtility::OrderedMap;
using ZeltUtility::OrderedSet;

class GameState;
using GameStatePtr = std::shared_ptr<GameState>;
using NameSet = OrderedSet<std::string>;

class GameState : public ZeltUtility::Reflectable, public std::enable_shared_from_this<GameState> {
  KELO_REFLECTABLE()

 public:
  // A detached node that is its own root. The ID is stored verbatim ("." included).
  explicit GameState(std::string StateID);
  ~GameState() override = default;
  GameState& operator=(const GameState&) = delete;

  const std::string& ID() const { return id_; }

  // Configurable flags.
  bool DefaultDrop = false;    // RestoreDefault removes all children of this node
  bool DeepAutoChild = false;  // automatic children get this node's template too

  // Links (non-owning). RootState is this node itself for a root, nullptr for a
  // detached clone that was never attached.
  GameStatePtr RootState() const;
  GameStatePtr ParentState() const { return parent_.lock(); }
  const GameStatePtr& AutoChildState() const { return autoChild_; }
  const GameStatePtr& DefaultState() const { return defaultState_; }
  const NameSet& DefaultParameters() const { return *defaultParameters_; }

  int Count() const { return static_cast<int>(children_.size()); }
  int DeepCount() const;

  // Resolves a path; may create nodes from templates (every missing segment under a
  // node with a template is created, intermediate ones included). nullptr if none.
  GameStatePtr Get(std::string_view StateID);
  // Applies Get element by element from this node; stops with nullptr as soon as a
  // step finds nothing, and returns the node reached so far at the first absent
  // element. An empty list returns this node.
  GameStatePtr Get(const std::vector<std::optional<std::string>>& StateIDs);
  GameStatePtr Get(const std::vector<std::string>& StateIDs);
  // Get on the parent; nullptr without a parent.
  GameStatePtr GetSibling(std::string_view StateID);
  // The direct children in map order whose ID contains a match of the regular
  // expression (a search, not a whole match); all children for an empty pattern.
  // Throws std::regex_error for an invalid pattern.
  std::vector<GameStatePtr> GetChildren(const std::string& RegexPattern = {}) const;
  // Children in map order (no copy). Only for reading; do not attach or remove while
  // iterating.
  const OrderedMap<std::string, GameStatePtr>& Children() const { return children_; }

  // The path of this node from the root: IDs joined by ".", stopping below the root,
  // below a parentless node, or below the first ancestor whose ID is RootID.
  std::string FullID(std::optional<std::string_view> RootID = std::nullopt) const;

  // Splits a path into the node that holds its last segment and that segment. On
  // return ParentState is that node (nullptr when some segment found nothing; the
  // lookups may create nodes) and StateID the last segment.
  static void DecomposeID(std::string& StateID, GameStatePtr& ParentState);

  // Makes State a child under State->ID() (replacing a child of that ID), its parent
  // this node and its whole subtree's root this node's root.
  virtual void Set(GameStatePtr State);
  // Creates an automatic child StateID from the template (replacing an existing child
  // of that ID); does nothing without a template.
  void Set(const std::string& StateID);
  // Removes the direct child keyed exactly StateID (no path); it keeps its own links.
  void UnSet(const std::string& StateID);
  void SetAutoChild(GameStatePtr State) { autoChild_ = std::move(State); }

  // Registers default values: the names join DefaultParameters; with a snapshot
  // already present the named values are copied from State into it, otherwise State
  // becomes the snapshot (its own snapshot is cleared).
  void AddDefaultParameters(const NameSet& Parameters, GameStatePtr State);

  // OnReset, then the configured values from a fresh copy of the snapshot, then (with
  // DefaultDrop) removal of all children, then RestoreDefault on each remaining child.
  virtual void RestoreDefault();
  // OnReset, DefaultDrop and DeepAutoChild false, then Reset on each child.
  void Reset();

  // A copy of the subtree of the same concrete classes. Without an ID the clone keeps
  // this node's. A clone of a root is a new independent tree; a clone of an inner node
  // is detached and rootless until attached.
  GameStatePtr DeepClone(std::optional<std::string> StateID = std::nullopt) const;

 protected:
  // Copies the node's own values: ID, flags, template and parameter-name set. Children,
  // links and the snapshot are left to DeepClone.
  GameState(const GameState& other);

  // A member-by-member copy of the concrete class; every state class overrides it
  // (KELO_STATE does).
  virtual GameStatePtr MemberwiseClone() const;
  virtual void OnReset() {}
  // Called on the source with its fresh clone, before the children are copied. Value
  // members are already copied; override only for what a plain copy gets wrong.
  virtual void OnDeepClone(GameState& /*Clone*/) const {}

  OrderedMap<std::string, GameStatePtr>& MutableChildren() {
    ++childrenVersion_;
    return children_;
  }
  // Changes whenever the child map may have changed (a child set, replaced or removed),
  // so that a subclass may keep the result of a lookup of its own children for as long as
  // the version stays the same. Meaningful only within one node: a copy starts afresh.
  uint64_t ChildrenVersion() const { return childrenVersion_; }

 private:
  static std::string CheckChildrenAfterRead(const ZeltUtility::Reflectable& object);
  void SetRootOfSubtree(const GameStatePtr& root);
  bool IsOwnRoot() const { return !rootless_ && rootIsSelf_; }

  std::string id_;
  std::weak_ptr<GameState> root_;  // when not rootIsSelf_
  bool rootIsSelf_ = true;
  bool rootless_ = false;
  std::weak_ptr<GameState> parent_;
  OrderedMap<std::string, GameStatePtr> children_;
  uint64_t childrenVersion_ = 0;
  GameStatePtr autoChild_;
  GameStatePtr defaultState_;
  std::shared_ptr<NameSet> defaultParameters_;
};

}  // namespace ZeltCardGameEngine

// Declares the reflection hooks and the member-by-member clone of a state class.
#define KELO_STATE(Class)                                               \
  KELO_REFLECTABLE()                                                    \
 protected:                                                             \
  ::ZeltCardGameEngine::GameStatePtr MemberwiseClone() const override { \
    return std::make_shared<Class>(*this);                              \
  }                                                                     \
                                                                        \
 public:
