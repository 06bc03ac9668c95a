// Small reflectable classes for the reflection and serialiser tests.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "reflect/class_builder.h"

namespace ZeltUtility::testing {

// Gives the tests fields from many value families: scalars, optionals, sequences, ordered
// containers, object references, shared values and copy-on-write values.
class Node : public Reflectable {
  KELO_REFLECTABLE()
 public:
  Node() = default;
  explicit Node(std::string id) : ID(std::move(id)) {}
  std::string ID;
  int Rate = 0;
  float Coefficient = 0;
  bool Frozen = false;
  std::optional<int> MaxRounds;
  std::vector<std::string> Tags;
  OrderedSet<std::string> Seen;
  OrderedMap<std::string, int> Weights;
  OrderedMap<std::string, std::optional<int>> Predictions;
  std::vector<std::shared_ptr<Node>> Children;
  // Weak because Children owns the nodes below; a strong link back would form a cycle that is
  // never freed.
  std::weak_ptr<Node> Parent;
  std::shared_ptr<Node> Template;
  std::shared_ptr<OrderedSet<std::string>> Names;
  Cow<std::vector<int>> History;
  bool IsSuccess = false;
};

class SpecialNode : public Node {
  KELO_REFLECTABLE()
 public:
  using Node::Node;
  std::string Extra;
};

class Other : public Reflectable {
  KELO_REFLECTABLE()
 public:
  int Value = 0;
};

// The description is a local static, built on the first call, so it is ready whichever class asks
// for it first. The order of the Field calls becomes the order of Properties(), which the tests
// rely on. IsFailure has no storage: its getter and setter both negate IsSuccess, so configuring
// it as true stores false there.
inline const ClassInfo& Node::StaticClassInfo() {
  static const ClassInfo info =
      ClassBuilder<Node>("Test.Node", ClassKind::State)
          .Field("ID", &Node::ID, Access::ReadOnly)
          .Field("Rate", &Node::Rate)
          .Field("Coefficient", &Node::Coefficient)
          .Field("Frozen", &Node::Frozen)
          .Field("MaxRounds", &Node::MaxRounds)
          .Field("Tags", &Node::Tags, Access::ReadOnly)
          .Field("Seen", &Node::Seen, Access::Internal)
          .Field("Weights", &Node::Weights)
          .Field("Predictions", &Node::Predictions, Access::ReadOnly)
          .Field("Children", &Node::Children, Access::Structural)
          .Field("Parent", &Node::Parent, Access::Structural)
          .Field("Template", &Node::Template, Access::Structural)
          .Field("Names", &Node::Names, Access::Structural)
          .Field("History", &Node::History, Access::Internal)
          .Field("IsSuccess", &Node::IsSuccess)
          .Computed<bool>(
              "IsFailure", [](const Node& n) { return !n.IsSuccess; },
              [](Node& n, bool v) { n.IsSuccess = !v; })
          .StateFactory()
          .Build();
  return info;
}

inline const ClassInfo& SpecialNode::StaticClassInfo() {
  static const ClassInfo info =
      ClassBuilder<SpecialNode>("Test.SpecialNode", ClassKind::State, &Node::StaticClassInfo())
          .Field("Extra", &SpecialNode::Extra)
          .StateFactory()
          .Build();
  return info;
}

inline const ClassInfo& Other::StaticClassInfo() {
  static const ClassInfo info =
      ClassBuilder<Other>("Test.Other", ClassKind::Other).Field("Value", &Other::Value).DefaultFactory().Build();
  return info;
}

inline const ClassRegistry& TestRegistry() {
  // The registry may be returned by value because its keys view names inside the static
  // descriptions, not inside the registry. Those descriptions are finished before the registry is,
  // so they are also destroyed after it.
  static const ClassRegistry registry = [] {
    ClassRegistry r;
    r.Add(Node::StaticClassInfo());
    r.Add(SpecialNode::StaticClassInfo());
    r.Add(Other::StaticClassInfo());
    return r;
  }();
  return registry;
}

}  // namespace ZeltUtility::testing
