/*
 * Implements a tree of named state nodes that is addressed by dotted paths, can grow children on
 * demand from a template, and can be restored to defaults or deep-copied. Parents own their
 * children through an ordered map, while the links to parent and root are weak and must be set
 * again whenever a node is attached or cloned. Set does this for attached nodes and DeepClone for
 * copies. Changes to a child map made here also raise childrenVersion_.
 */
#include "engine/game_state.h"

#include <regex>

namespace ZeltCardGameEngine {

using ZeltUtility::Access;
using ZeltUtility::ClassBuilder;
using ZeltUtility::ClassInfo;
using ZeltUtility::ClassKind;

const ClassInfo& GameState::StaticClassInfo() {
  static const ClassInfo info =
      ClassBuilder<GameState>("ZeltCardGameEngine.GameState", ClassKind::State)
          .Field("ID", &GameState::id_, Access::ReadOnly)
          .Field("DefaultDrop", &GameState::DefaultDrop)
          .Field("DeepAutoChild", &GameState::DeepAutoChild)
          .Field("RootState", &GameState::root_, Access::Structural)
          .Field("RootIsSelf", &GameState::rootIsSelf_, Access::Structural)
          .Field("Rootless", &GameState::rootless_, Access::Structural)
          .Field("ParentState", &GameState::parent_, Access::Structural)
          .Field("ChildStates", &GameState::children_, Access::Structural)
          .Field("AutoChildState", &GameState::autoChild_, Access::Structural)
          .Field("DefaultState", &GameState::defaultState_, Access::Structural)
          .Field("DefaultParameters", &GameState::defaultParameters_, Access::Structural)
          .StateFactory()
          .AfterRead(&GameState::CheckChildrenAfterRead)
          .Build();
  return info;
}

// A saved tree is a tree: each child is filed under its own ID and points back at the
// node that holds it, so no node is held twice (a crafted file sharing nodes between
// child maps would make every deep copy and dump exponential in the file's size).
std::string GameState::CheckChildrenAfterRead(const ZeltUtility::Reflectable& object) {
  const auto& state = static_cast<const GameState&>(object);
  for (const auto& [key, child] : state.children_) {
    if (!child) return "\"" + state.id_ + "\" holds no state under \"" + key + "\"";
    if (child->id_ != key) return "\"" + state.id_ + "\" holds \"" + child->id_ + "\" under \"" + key + "\"";
    // Compares node addresses, not IDs, since nodes in different places may carry the same ID.
    if (child->parent_.lock().get() != &state)
      return "\"" + state.id_ + "\" holds \"" + key + "\", which belongs to another node";
  }
  return {};
}

GameState::GameState(std::string StateID)
    : id_(std::move(StateID)), defaultParameters_(std::make_shared<NameSet>()) {}

// Copies only what a lone node can carry: children, parent, root and default state are left out,
// and DeepClone fills in what belongs to the copy. The auto-child template and the set of default
// parameter names are shared with the source, so a name added through one node is seen by its
// copies too.
GameState::GameState(const GameState& other)
    : ZeltUtility::Reflectable(other),
      std::enable_shared_from_this<GameState>(other),
      DefaultDrop(other.DefaultDrop),
      DeepAutoChild(other.DeepAutoChild),
      id_(other.id_),
      rootIsSelf_(false),
      rootless_(true),
      autoChild_(other.autoChild_),
      defaultParameters_(other.defaultParameters_) {}

GameStatePtr GameState::MemberwiseClone() const {
  return GameStatePtr(new GameState(*this));
}

// A node that is its own root is recorded by a flag, and its pointer is made on demand. Otherwise
// the weak link is locked, which gives null once the root has been destroyed.
GameStatePtr GameState::RootState() const {
  if (rootless_) return nullptr;
  if (rootIsSelf_) return std::const_pointer_cast<GameState>(shared_from_this());
  return root_.lock();
}

int GameState::DeepCount() const {
  // The node counts itself, so a leaf gives 1.
  int n = 1;
  for (const auto& [key, child] : children_) n += child->DeepCount();
  return n;
}

// Splits off the last segment and walks ParentState down the others: "a.b.c" leaves StateID as "c"
// and ParentState at the node a.b. If a segment is missing, ParentState becomes null and the loop
// goes on only to find the last dot. The path is a view into StateID, so StateID may be
// overwritten only at the end.
void GameState::DecomposeID(std::string& StateID, GameStatePtr& ParentState) {
  std::string_view path = StateID;
  size_t start = 0;
  for (size_t dot; (dot = path.find('.', start)) != std::string_view::npos; start = dot + 1) {
    if (!ParentState) continue;
    ParentState = ParentState->Get(path.substr(start, dot - start));
  }
  StateID = std::string(path.substr(start));
}

GameStatePtr GameState::Get(std::string_view StateID) {
  if (StateID.find('.') == std::string_view::npos) {
    // One segment, the common case: a child of this node, found without a copy of the ID.
    if (GameStatePtr* child = children_.Find(StateID)) return *child;
    // Without a template a missing child is simply null. With one, the lookup itself adds the
    // child, so Get can change the tree.
    if (!autoChild_) return nullptr;
    const std::string id(StateID);
    Set(id);
    GameStatePtr* created = children_.Find(id);
    return created ? *created : nullptr;
  }
  GameStatePtr parent = shared_from_this();
  std::string last(StateID);
  DecomposeID(last, parent);
  return parent ? parent->Get(last) : nullptr;  // last is one segment
}

// An empty optional ends the path early: {"a", nullopt, "b"} returns the node a. An empty list
// returns this node, and an entry may itself be a dotted path.
GameStatePtr GameState::Get(const std::vector<std::optional<std::string>>& StateIDs) {
  GameStatePtr node = shared_from_this();
  for (const auto& id : StateIDs) {
    if (!id) return node;
    node = node->Get(*id);
    if (!node) return nullptr;
  }
  return node;
}

GameStatePtr GameState::Get(const std::vector<std::string>& StateIDs) {
  GameStatePtr node = shared_from_this();
  for (const auto& id : StateIDs) {
    node = node->Get(id);
    if (!node) return nullptr;
  }
  return node;
}

// Goes through the parent's Get, so a missing sibling is created when the parent has an auto-child
// template.
GameStatePtr GameState::GetSibling(std::string_view StateID) {
  GameStatePtr parent = ParentState();
  return parent ? parent->Get(StateID) : nullptr;
}

std::vector<GameStatePtr> GameState::GetChildren(const std::string& RegexPattern) const {
  std::vector<GameStatePtr> out;
  out.reserve(children_.size());
  if (RegexPattern.empty()) {
    for (const auto& [key, child] : children_) out.push_back(child);
    return out;
  }
  // The search matches anywhere in the ID, so the pattern "1" also accepts "a10"; anchors are
  // needed for a whole match. A malformed pattern throws std::regex_error.
  const std::regex pattern(RegexPattern, std::regex::ECMAScript);
  for (const auto& [key, child] : children_)
    if (std::regex_search(child->ID(), pattern)) out.push_back(child);
  return out;
}

// Collects the nodes from this one upwards and joins them in reverse. The walk stops before the
// root or before the nearest ancestor called RootID: for c under root, a, b the result is "a.b.c",
// and with RootID "a" it is "b.c". The node's own ID is included even when it is the root.
std::string GameState::FullID(std::optional<std::string_view> RootID) const {
  std::vector<const GameState*> chain{this};
  GameStatePtr root = RootState();
  for (GameStatePtr p = ParentState(); p; p = p->ParentState()) {
    if (p == root || (RootID && p->ID() == *RootID)) break;
    chain.push_back(p.get());
  }
  std::string out;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (it != chain.rbegin()) out += '.';
    out += (*it)->ID();
  }
  return out;
}

// Stores one of three forms for the whole subtree: no root, this node as root, or a weak link to
// another node. The same root is passed down, so the descendants of a new root take the third
// form.
void GameState::SetRootOfSubtree(const GameStatePtr& root) {
  if (!root) {
    rootless_ = true;
    rootIsSelf_ = false;
    root_.reset();
  } else if (root.get() == this) {
    rootless_ = false;
    rootIsSelf_ = true;
    root_.reset();
  } else {
    rootless_ = false;
    rootIsSelf_ = false;
    root_ = root;
  }
  for (auto& [key, child] : children_) child->SetRootOfSubtree(root);
}

void GameState::Set(GameStatePtr State) {
  if (!State) return;
  // Parent and root are set before the node is stored, so it is never in the map with links to its
  // old place. The key is taken before State is moved from.
  State->parent_ = weak_from_this();
  GameStatePtr root = RootState();
  State->SetRootOfSubtree(root);
  std::string key = State->ID();
  children_.Set(key, std::move(State));
  ++childrenVersion_;
}

void GameState::Set(const std::string& StateID) {
  if (!autoChild_) return;
  GameStatePtr clone = autoChild_->DeepClone(StateID);
  clone->DeepAutoChild = DeepAutoChild;
  // Passing the template on lets growth continue below the new node: Get("x.y") first creates x,
  // then y from the template x was given.
  if (DeepAutoChild) clone->autoChild_ = autoChild_;
  Set(std::move(clone));
}

void GameState::UnSet(const std::string& StateID) {
  // The version changes only if a child was really removed.
  if (children_.Remove(StateID)) ++childrenVersion_;
}

// The first State given becomes the stored default itself; later calls copy just the named
// parameters into it. The stored default loses any default of its own, so cloning it does not
// clone a further one.
void GameState::AddDefaultParameters(const NameSet& Parameters, GameStatePtr State) {
  for (const auto& name : Parameters) defaultParameters_->Add(name);
  if (defaultState_) {
    if (State) ZeltUtility::CopyParameters(Parameters, *State, *defaultState_);
  } else {
    defaultState_ = std::move(State);
    if (defaultState_) defaultState_->defaultState_.reset();
  }
}

void GameState::RestoreDefault() {
  OnReset();
  if (defaultState_) {
    // Values are taken from a fresh clone, which keeps the stored default from being handed out to
    // the live node.
    GameStatePtr fresh = defaultState_->DeepClone();
    ZeltUtility::CopyParameters(*defaultParameters_, *fresh, *this);
  }
  // Tested after the copy, so a restored DefaultDrop decides. When it is set, the children are
  // dropped and the walk below finds none.
  if (DefaultDrop) {
    children_.Clear();
    ++childrenVersion_;
  }
  // A child's restore may not touch its parent's map, but a copy keeps the walk safe.
  std::vector<GameStatePtr> children;
  children.reserve(children_.size());
  for (auto& [key, child] : children_) children.push_back(child);
  for (auto& child : children) child->RestoreDefault();
}

// Unlike RestoreDefault, this applies no default values and keeps the children; it calls the hook
// and clears both flags through the whole subtree.
void GameState::Reset() {
  OnReset();
  DefaultDrop = false;
  DeepAutoChild = false;
  for (auto& [key, child] : children_) child->Reset();
}

// Copies the node, then its default state, then each child recursively, linking every child copy
// to its new parent. The new ID applies to the top node only, and the top copy has no parent until
// it is attached. OnDeepClone runs before the children are copied, so an override sees a clone
// without them.
GameStatePtr GameState::DeepClone(std::optional<std::string> StateID) const {
  GameStatePtr clone = MemberwiseClone();
  if (StateID) clone->id_ = std::move(*StateID);
  if (defaultState_) clone->defaultState_ = defaultState_->DeepClone();
  OnDeepClone(*clone);
  // Children are keyed by their IDs, which the copies keep: the clone's map has the
  // same keys in the same order.
  clone->children_ = children_.MapValues([&clone](const std::string&, const GameStatePtr& child) {
    GameStatePtr copy = child->DeepClone();
    copy->parent_ = clone;
    return copy;
  });
  ++clone->childrenVersion_;
  // Child copies start out rootless, so one pass from the top sets the root for all of them. A
  // clone of an inner node stays rootless until Set attaches it to a tree.
  if (IsOwnRoot()) clone->SetRootOfSubtree(clone);
  return clone;
}

}  // namespace ZeltCardGameEngine
