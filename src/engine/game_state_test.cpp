/*
 * Checks the state tree through its public calls: path lookup with creation from templates,
 * restoring defaults, resetting and deep cloning. Each test builds its own tree, so no state
 * passes between tests. Parent and root links are non-owning, so a test keeps its root in a local
 * pointer while it asks nodes about their links. Comparing node pointers checks identity, and
 * comparing values checks what was copied.
 */
#include "engine/game_state.h"

#include <gtest/gtest.h>

#include <regex>

#include "engine/test_support.h"

namespace ZeltCardGameEngine::testing {
namespace {

std::vector<std::string> Ids(const std::vector<GameStatePtr>& nodes) {
  std::vector<std::string> out;
  for (auto& n : nodes) out.push_back(n->ID());
  return out;
}

// root
//  ├─ Indicators ── ex, an
//  └─ Effects (template "tmpl", which has its own template "inner")
GameStatePtr SampleTree() {
  auto root = std::make_shared<GameState>("root");
  auto indicators = std::make_shared<GameState>("Indicators");
  root->Set(indicators);
  indicators->Set(MakeState("ex", 50));
  indicators->Set(MakeState("an", 20));
  auto effects = std::make_shared<GameState>("Effects");
  // The values 7 and 1 differ so that a test can tell which of the two templates a created node
  // was copied from.
  auto tmpl = MakeState("tmpl", 7);
  tmpl->SetAutoChild(MakeState("inner", 1));
  effects->SetAutoChild(tmpl);
  root->Set(effects);
  return root;
}

TEST(GameStatePaths, LookupsAndTemplates) {
  auto root = SampleTree();
  auto ex = root->Get("Indicators.ex");
  ASSERT_TRUE(ex);
  EXPECT_EQ(ex, root->Get("Indicators")->Get("ex"));
  EXPECT_EQ(ex->RootState(), root);
  EXPECT_EQ(ex->ParentState(), root->Get("Indicators"));

  // The root has no template, so the walk ends at "a". The count stays at 2, for Indicators and
  // Effects.
  EXPECT_EQ(root->Get("a.b"), nullptr);
  EXPECT_EQ(root->Count(), 2) << "a failed lookup without template creates nothing";

  auto effects = root->Get("Effects");
  auto x = effects->Get("x");
  ASSERT_TRUE(x);
  EXPECT_EQ(x->ID(), "x");
  EXPECT_EQ(std::dynamic_pointer_cast<TestState>(x)->Value, 7) << "a copy of the template";
  EXPECT_EQ(effects->Get("x"), x) << "the second lookup finds the same node";
  EXPECT_EQ(x->RootState(), root);
  EXPECT_EQ(x->FullID(), "Effects.x");

  // DeepAutoChild false: the clone keeps the template's own template ("inner").
  auto y = root->Get("Effects.x.y");
  ASSERT_TRUE(y);
  // The 1 comes from "inner"; a 7 would mean that x had been given the template of Effects, as
  // DeepAutoChild does.
  EXPECT_EQ(std::dynamic_pointer_cast<TestState>(y)->Value, 1);
  EXPECT_EQ(root->Get("Effects.x.y.z"), nullptr) << "inner has no template";
}

TEST(GameStatePaths, DeepAutoChildCreatesAtAnyDepth) {
  auto root = std::make_shared<GameState>("root");
  auto logs = std::make_shared<GameState>("Log");
  logs->SetAutoChild(MakeState("entry", 3));
  logs->DeepAutoChild = true;
  root->Set(logs);
  // Log creates a, and each created node receives both the template and the flag, so a can create
  // b and b can create c.
  auto deep = root->Get("Log.a.b.c");
  ASSERT_TRUE(deep);
  EXPECT_EQ(deep->FullID(), "Log.a.b.c");
  EXPECT_TRUE(deep->DeepAutoChild);
  EXPECT_EQ(root->Get("Log.a")->Count(), 1) << "intermediate segments are created too";
}

TEST(GameStatePaths, ArrayLookups) {
  auto root = SampleTree();
  using Ids_ = std::vector<std::optional<std::string>>;
  EXPECT_EQ(root->Get(Ids_{}), root);
  EXPECT_EQ(root->Get(Ids_{"Indicators", std::nullopt, "ex"}), root->Get("Indicators"));
  EXPECT_EQ(root->Get(Ids_{"Indicators", "ex"}), root->Get("Indicators.ex"));
  EXPECT_EQ(root->Get(Ids_{"Indicators.ex"}), root->Get("Indicators.ex")) << "elements may be paths";
  EXPECT_EQ(root->Get(Ids_{"Nope", "ex"}), nullptr);
  EXPECT_EQ(root->Get("Indicators.ex")->GetSibling("an"), root->Get("Indicators.an"));
  EXPECT_EQ(root->GetSibling("x"), nullptr);
}

TEST(GameStatePaths, ChildrenByPatternAndOddIds) {
  auto root = std::make_shared<GameState>("root");
  // This insertion order is not alphabetical ("am" sorts before "m1"), so the expected lists also
  // show that the children are not sorted.
  for (const char* id : {"m1", "am", "m2", "x"}) root->Set(MakeState(id));
  EXPECT_EQ(Ids(root->GetChildren()), (std::vector<std::string>{"m1", "am", "m2", "x"}));
  EXPECT_EQ(Ids(root->GetChildren("m")), (std::vector<std::string>{"m1", "am", "m2"})) << "a search";
  EXPECT_EQ(Ids(root->GetChildren("^m")), (std::vector<std::string>{"m1", "m2"}));
  EXPECT_THROW(root->GetChildren("("), std::regex_error);

  root->Set(MakeState("a.b"));
  EXPECT_EQ(root->Count(), 5);
  // Set files the node under the whole key "a.b", while Get splits the path and looks for a child
  // "a". UnSet takes the key as it stands, so it can still remove the node.
  EXPECT_EQ(root->Get("a.b"), nullptr) << "no path reaches an ID with a dot";
  root->UnSet("a.b");
  EXPECT_EQ(root->Count(), 4);

  // An empty segment is the ID "".
  auto empty = MakeState("");
  empty->Set(MakeState("leaf"));
  root->Set(empty);
  EXPECT_EQ(root->Get(".leaf")->ID(), "leaf");
}

TEST(GameStatePaths, FullId) {
  auto root = SampleTree();
  auto ex = root->Get("Indicators.ex");
  struct Case {
    GameStatePtr node;
    std::optional<std::string_view> rootId;
    std::string expected;
  };
  auto detached = MakeState("lonely");
  // With RootID "Indicators" the path stops below that ancestor and leaves "ex"; "nope" matches no
  // ancestor, so the walk goes on to the root, whose ID is left out. A node without a parent gives
  // its own ID.
  for (const Case& c : std::vector<Case>{
           {root, std::nullopt, "root"},
           {ex, std::nullopt, "Indicators.ex"},
           {ex, "Indicators", "ex"},
           {ex, "nope", "Indicators.ex"},
           {root->Get("Indicators"), std::nullopt, "Indicators"},
           {detached, std::nullopt, "lonely"},
       })
    EXPECT_EQ(c.node->FullID(c.rootId), c.expected);
}

TEST(GameStateDefaults, RestoreDefaultDropAndReset) {
  auto root = std::make_shared<GameState>("root");
  auto node = MakeState("node", 50);
  node->Items = {"a"};
  // A separate object from node: as the first registration it becomes the snapshot itself, so
  // later changes to node must not reach it.
  auto snapshot = MakeState("node", 50);
  snapshot->Items = {"a"};
  node->AddDefaultParameters(NameSet{"Value", "Items", "NotAProperty"}, snapshot);
  root->Set(node);
  auto dropper = std::make_shared<GameState>("dropper");
  dropper->DefaultDrop = true;
  auto dropped = MakeState("dropped", 9);
  dropper->Set(dropped);
  root->Set(dropper);

  node->Value = 3;
  node->Items.push_back("b");
  node->Resets = 5;
  root->RestoreDefault();
  EXPECT_EQ(node->Value, 50);
  EXPECT_EQ(node->Items, (std::vector<std::string>{"a"}));
  // Resets is not a registered name, so the snapshot cannot have restored it: the 0 comes from
  // OnReset.
  EXPECT_EQ(node->Resets, 0) << "OnReset ran first";
  EXPECT_EQ(dropper->Count(), 0);
  // The local pointer keeps the removed node alive for this check; a visit by the recursion would
  // have run OnReset, which sets Value to 0.
  EXPECT_EQ(dropped->Value, 9) << "dropped children are removed before the recursion";

  // The restored container is a copy: changing it leaves the snapshot alone.
  node->Items.push_back("c");
  root->RestoreDefault();
  EXPECT_EQ(node->Items, (std::vector<std::string>{"a"}));

  // A second registration copies only its names into the existing snapshot.
  auto more = MakeState("node", 70);
  more->Items = {"zzz"};
  node->AddDefaultParameters(NameSet{"Value"}, more);
  root->RestoreDefault();
  EXPECT_EQ(node->Value, 70);
  EXPECT_EQ(node->Items, (std::vector<std::string>{"a"}));

  root->DeepAutoChild = true;
  dropper->DefaultDrop = true;
  node->DeepAutoChild = true;
  root->Reset();
  for (auto n : {root, std::static_pointer_cast<GameState>(node), std::static_pointer_cast<GameState>(dropper)}) {
    EXPECT_FALSE(n->DefaultDrop);
    EXPECT_FALSE(n->DeepAutoChild);
  }
  // Reset does not read the snapshot, so Value ends at 0 and not at the registered 70.
  EXPECT_EQ(node->Value, 0);
}

TEST(GameStateClone, IndependentTreeSharingTemplateAndNames) {
  auto root = SampleTree();
  auto ex = std::dynamic_pointer_cast<TestState>(root->Get("Indicators.ex"));
  ex->Items = {"one"};
  ex->AddDefaultParameters(NameSet{"Value"}, MakeState("ex", 50));
  // The node itself counts: root, Indicators, ex, an and Effects make 5. The template of Effects
  // is not a child and adds nothing.
  EXPECT_EQ(root->DeepCount(), 5);
  EXPECT_EQ(ex->DeepCount(), 1);

  auto clone = root->DeepClone();
  EXPECT_EQ(clone->ID(), "root");
  EXPECT_EQ(clone->DeepCount(), root->DeepCount());
  auto cex = std::dynamic_pointer_cast<TestState>(clone->Get("Indicators.ex"));
  ASSERT_TRUE(cex) << "concrete classes are kept";
  EXPECT_NE(cex, ex);
  EXPECT_EQ(cex->RootState(), clone);
  EXPECT_EQ(clone->Get("Indicators")->RootState(), clone);
  EXPECT_EQ(cex->ParentState(), clone->Get("Indicators"));

  cex->Value = 99;
  cex->Items.push_back("two");
  EXPECT_EQ(ex->Value, 50);
  EXPECT_EQ(ex->Items, (std::vector<std::string>{"one"}));

  EXPECT_EQ(clone->Get("Effects")->AutoChildState(), root->Get("Effects")->AutoChildState())
      << "the template is shared";
  EXPECT_EQ(&cex->DefaultParameters(), &ex->DefaultParameters()) << "the name set is shared";
  EXPECT_NE(cex->DefaultState(), ex->DefaultState()) << "the snapshot is owned";
  EXPECT_EQ(std::dynamic_pointer_cast<TestState>(cex->DefaultState())->Value, 50);

  // A clone of an inner node is detached and rootless until attached.
  auto inner = root->Get("Indicators")->DeepClone("copy");
  EXPECT_EQ(inner->ID(), "copy");
  EXPECT_EQ(inner->RootState(), nullptr);
  EXPECT_EQ(inner->ParentState(), nullptr);
  EXPECT_EQ(inner->Get("ex")->RootState(), nullptr);
  root->Set(inner);
  // Set hands the root to the whole attached subtree, so ex, which had none a moment ago, now
  // reports it.
  EXPECT_EQ(inner->Get("ex")->RootState(), root);
  EXPECT_EQ(root->Get("copy.ex")->FullID(), "copy.ex");
}

}  // namespace
}  // namespace ZeltCardGameEngine::testing
