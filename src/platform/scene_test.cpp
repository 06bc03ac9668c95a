/*
 * Pins down the life cycle of objects and components: the order of hooks, how activation and
 * destruction take effect, how references resolve and how bad scene files are reported. Small
 * components defined here disturb the tree or throw in the middle of a walk, and Recorder logs the
 * hooks that ran. Tests usually load a scene, take the log to discard what is not of interest,
 * act, and compare the log exactly, so an extra or reordered hook fails as surely as a lacking
 * one.
 */
#include "platform/scene.h"

#include <gtest/gtest.h>

#include "platform/component_registry.h"
#include "platform/engine.h"
#include "platform/scene_builder.h"
#include "platform/test_support.h"

namespace Kelo::Platform {
namespace {

using Testing::Recorder;
using Log = std::vector<std::string>;

// Deactivates its target when it wakes: a hook that changes the tree while the engine walks it.
class Deactivator : public Component {
 public:
  Ref<GameObject> target;

 protected:
  void Load(Settings& s) override { s.Bind("target", target); }
  void Awake() override {
    if (target) target->SetActive(false);
  }
};

// Activates its target during its first Update.
class Activator : public Component {
 public:
  Ref<GameObject> target;

 protected:
  void Load(Settings& s) override { s.Bind("target", target); }
  // Runs at each update, but once the target is active a further SetActive(true) triggers no
  // hooks, as the second tick of the test using it shows.
  void Update() override {
    if (target) target->SetActive(true);
  }
};

// Fails on each update, to show that the engine contains the exception.
class Thrower : public Component {
 protected:
  void Update() override { throw std::runtime_error("broken"); }
};

// Holds references resolved by path.
class Linker : public Component {
 public:
  Ref<GameObject> absolute, relative, sibling;
  Ref<Recorder> recorder;

 protected:
  void Load(Settings& s) override {
    s.Bind("absolute", absolute);
    s.Bind("relative", relative);
    s.Bind("sibling", sibling);
    s.Bind("recorder", recorder);
  }
};

// Component types are registered by the names that scene files use in "type", which must happen
// before the first Load. The recorder log is shared between tests and is therefore cleared here.
class SceneTest : public ::testing::Test {
 protected:
  SceneTest() : engine_(EngineOptions{content_.root()}) {
    Testing::RegisterRecorder(engine_);
    engine_.registry().Register<Deactivator>("Deactivator");
    engine_.registry().Register<Thrower>("Thrower");
    engine_.registry().Register<Activator>("Activator");
    engine_.registry().Register<Linker>("Linker");
    Recorder::Log().clear();
  }

  // A vector, not a json: a single braced json would be copied rather than made a list.
  Scene& Load(std::vector<nlohmann::json> objects) {
    // Overwrites the same file on each call, and loading it replaces the scene of an earlier call.
    content_.WriteScene("test", {{"objects", objects}});
    return engine_.scenes().Load("test");
  }
  Log TakeLog() {
    Log log = std::move(Recorder::Log());
    Recorder::Log().clear();
    return log;
  }
  // Makes an object with one Recorder. Children are taken as a vector so that they become a JSON
  // list whatever their number, including none.
  static nlohmann::json Object(const std::string& name, std::vector<nlohmann::json> children = {},
                               bool active = true) {
    return {{"name", name},
            {"active", active},
            {"components", {{{"type", "Recorder"}}}},
            {"children", std::move(children)}};
  }

  Testing::TempContent content_;
  Engine engine_;
};

TEST_F(SceneTest, ActivationRunsAwakeAndEnableInTreeOrderThenStartBeforeTheFirstUpdate) {
  // C is inactive and must stay out of the logs below. D follows A's whole subtree, which shows
  // that the walk goes depth first.
  Load({Object("A", {Object("B"), Object("C", {}, false)}), Object("D")});
  EXPECT_EQ(TakeLog(),
            (Log{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "D.Awake", "D.OnEnable"}));

  // Start waits for a tick, and all three Starts run before the first Update.
  engine_.Tick(16);
  EXPECT_EQ(TakeLog(), (Log{"A.Start", "B.Start", "D.Start", "A.Update", "B.Update", "D.Update"}));
  engine_.Tick(16);
  EXPECT_EQ(TakeLog(), (Log{"A.Update", "B.Update", "D.Update"}));
}

TEST_F(SceneTest, ActivationChangesPairEnableWithDisableAndNeverRepeatAwakeOrStart) {
  Scene& scene = Load({Object("A", {Object("B"), Object("C", {}, false)})});
  engine_.Tick(16);
  TakeLog();
  GameObject& a = *scene.Find("A");
  GameObject& c = *scene.Find("A/C");

  a.SetActive(false);
  // The hooks run inside SetActive, parent before child. C is not listed because it was never
  // enabled.
  EXPECT_EQ(TakeLog(), (Log{"A.OnDisable", "B.OnDisable"}));
  EXPECT_FALSE(scene.Find("A/B")->activeInHierarchy());
  engine_.Tick(16);
  EXPECT_TRUE(TakeLog().empty()) << "inactive objects do not update";

  c.SetActive(true);  // its parent is still inactive: nothing runs yet
  EXPECT_TRUE(TakeLog().empty());
  a.SetActive(true);
  // A and B have woken before and get just OnEnable, while C, active in the hierarchy for the
  // first time, gets Awake as well.
  EXPECT_EQ(TakeLog(), (Log{"A.OnEnable", "B.OnEnable", "C.Awake", "C.OnEnable"}));
  engine_.Tick(16);
  // C alone is new, so it alone starts before the updates.
  EXPECT_EQ(TakeLog(), (Log{"C.Start", "A.Update", "B.Update", "C.Update"}));
}

TEST_F(SceneTest, DisabledComponentIsAwokenButEnabledOnlyWhenSwitchedOn) {
  Scene& scene =
      Load({{{"name", "A"}, {"components", {{{"type", "Recorder"}, {"enabled", false}}}}}});
  // Awake depends on the object being active, not on the component being enabled. OnEnable, Start
  // and Update need both.
  EXPECT_EQ(TakeLog(), (Log{"A.Awake"}));
  engine_.Tick(16);
  EXPECT_TRUE(TakeLog().empty());

  auto* recorder = scene.Find("A")->GetComponent<Recorder>();
  recorder->SetEnabled(true);
  EXPECT_EQ(TakeLog(), (Log{"A.OnEnable"}));
  engine_.Tick(16);
  EXPECT_EQ(TakeLog(), (Log{"A.Start", "A.Update"}));
}

TEST_F(SceneTest, ComponentAddedByAFrameHookStartsBeforeThatFramesUpdates) {
  Scene& scene = Load({Object("A")});
  engine_.Tick(16);
  TakeLog();
  GameObject& late = scene.CreateObject("Late");
  // The hook stays registered and is called on later ticks too, so the flag kept in the mutable
  // lambda limits it to adding one component.
  engine_.AddFrameHook([&late, done = false](double) mutable {
    // AddComponent runs Awake and OnEnable before it returns, while the tag is still empty. That
    // is why the log shows ".Awake" but "Late.Start".
    if (!done) late.AddComponent<Recorder>().tag = "Late";
    done = true;
  });
  engine_.Tick(16);
  // The hook runs before the updates: the new component wakes at once, starts this frame.
  EXPECT_EQ(TakeLog(), (Log{".Awake", ".OnEnable", "Late.Start", "A.Update", "Late.Update"}));
}

TEST_F(SceneTest, ObjectActivatedDuringUpdatesStartsAtTheNextFrame) {
  Load({{{"name", "Switch"}, {"components", {{{"type", "Activator"}, {"target", "Later"}}}}},
        Object("Later", {}, false)});
  // Later is activated in the middle of the updates. It wakes at once, but this frame's starts are
  // over, so Start and Update wait for the next tick.
  engine_.Tick(16);
  EXPECT_EQ(TakeLog(), (Log{"Later.Awake", "Later.OnEnable"}));
  engine_.Tick(16);
  EXPECT_EQ(TakeLog(), (Log{"Later.Start", "Later.Update"}));
}

TEST_F(SceneTest, DestroyWaitsForTheEndOfTheFrameAndClearsReferences) {
  Scene& scene = Load({Object("A", {Object("B")}), Object("C", {}, false)});
  engine_.Tick(16);
  TakeLog();
  GameObject* a = scene.Find("A");
  Ref<GameObject> ref(a);
  // Marks the object without running hooks; the reference and the tree stay as they are until the
  // flush.
  scene.Destroy(*a);
  scene.Destroy(*scene.Find("C"));
  EXPECT_TRUE(ref) << "still there until the frame ends";
  EXPECT_TRUE(TakeLog().empty());

  // Called directly and not through Tick, so that no updates mix into the log.
  scene.FlushDestroyed();
  // The whole subtree is disabled before the first OnDestroy runs, parents before children in both
  // passes.
  EXPECT_EQ(TakeLog(), (Log{"A.OnDisable", "B.OnDisable", "A.OnDestroy", "B.OnDestroy"}))
      << "C never woke, so it gets no OnDestroy";
  EXPECT_FALSE(ref);
  EXPECT_EQ(scene.Find("A"), nullptr);
  EXPECT_EQ(scene.Find("C"), nullptr);
}

TEST_F(SceneTest, HookThatDeactivatesALaterObjectKeepsHooksPaired) {
  // First comes earlier in the tree, so its Awake switches Second off before the activation walk
  // gets there.
  Load({{{"name", "First"}, {"components", {{{"type", "Deactivator"}, {"target", "Second"}}}}},
        Object("Second")});
  EXPECT_TRUE(TakeLog().empty()) << "Second was switched off before its turn";
  engine_.scenes().active()->Find("Second")->SetActive(true);
  // Awake was postponed, not lost: the first real activation delivers both hooks.
  EXPECT_EQ(TakeLog(), (Log{"Second.Awake", "Second.OnEnable"}));
  engine_.scenes().active()->Find("Second")->SetActive(false);
  EXPECT_EQ(TakeLog(), (Log{"Second.OnDisable"}));
}

TEST_F(SceneTest, ExceptionInOneUpdateDoesNotStopTheOthers) {
  // Bad stands before Good, so its exception is thrown before Good has had its turn in that frame.
  Load({{{"name", "Bad"}, {"components", {{{"type", "Thrower"}}}}}, Object("Good")});
  engine_.Tick(16);
  engine_.Tick(16);
  EXPECT_EQ(engine_.scenes().active()->Find("Good")->GetComponent<Recorder>()->updates, 2);
}

TEST_F(SceneTest, UnloadDisablesAndDestroysEverythingAwoken) {
  Load({Object("A", {Object("B", {}, false)})});
  TakeLog();
  engine_.scenes().UnloadAll();
  // B never woke, so unloading runs neither hook on it.
  EXPECT_EQ(TakeLog(), (Log{"A.OnDisable", "A.OnDestroy"}));
}

TEST_F(SceneTest, ReferencesResolveByPathForwardAndRelative) {
  // Holder is listed before Target, so its paths point at objects that are not built yet when it
  // loads. "./" starts at Holder itself and "../" at its parent level, here the top of the scene.
  Scene& scene = Load({{{"name", "Holder"},
                        {"components",
                         {{{"type", "Linker"},
                           {"absolute", "Target/Inner"},
                           {"relative", "./Child"},
                           {"sibling", "../Target"},
                           {"recorder", "Target/Inner"}}}},
                        {"children", {{{"name", "Child"}}}}},
                       {{"name", "Target"}, {"children", {Object("Inner")}}}});
  auto* linker = scene.Find("Holder")->GetComponent<Linker>();
  EXPECT_EQ(linker->absolute.get(), scene.Find("Target/Inner"));
  EXPECT_EQ(linker->relative.get(), scene.Find("Holder/Child"));
  EXPECT_EQ(linker->sibling.get(), scene.Find("Target"));
  // A reference to a component is written as the path of its object; the component is then found
  // there by type.
  EXPECT_EQ(linker->recorder.get(), scene.Find("Target/Inner")->GetComponent<Recorder>());
}

TEST_F(SceneTest, InstantiateCopiesTheDefinitionWithRelativeReferencesInsideTheCopy) {
  // The original is inactive, so neither loading it nor copying it runs a hook, and the log after
  // activation belongs to the copy alone.
  Scene& scene = Load({{{"name", "Row"},
                        {"active", false},
                        {"components", {{{"type", "Linker"}, {"relative", "./Label"}}}},
                        {"children", {Object("Label")}}},
                       {{"name", "List"}}});
  TakeLog();
  GameObject& copy = scene.Instantiate(*scene.Find("Row"), scene.Find("List"));
  EXPECT_TRUE(TakeLog().empty()) << "the copy is as defined: inactive";
  copy.SetActive(true);
  // Linker records nothing, so the one recorder, on Label, accounts for the whole log.
  EXPECT_EQ(TakeLog(), (Log{"Label.Awake", "Label.OnEnable"}));
  EXPECT_EQ(copy.parent(), scene.Find("List"));
  EXPECT_EQ(copy.GetComponent<Linker>()->relative.get(), scene.Find("List/Row/Label"));
  // The path "./Label" was resolved again for the copy; carrying over the original's pointer would
  // make these two equal.
  EXPECT_NE(copy.GetComponent<Linker>()->relative.get(), scene.Find("Row/Label"));

  GameObject& made = scene.CreateObject("Made");
  // An object created in code has no definition to copy from.
  EXPECT_THROW(scene.Instantiate(made, nullptr), SceneError);
}

TEST_F(SceneTest, MalformedScenesFailWithThePlaceNamed) {
  struct Case {
    std::vector<nlohmann::json> objects;
    std::string expected;
  };
  // Covers an unknown type, a wrong setting type, a path to nothing, a path to an object lacking
  // the component, a malformed rect and an object without a name. Messages are matched in part, so
  // the expected text may leave out the file name.
  const Case cases[] = {
      {{{{"name", "A"}, {"components", {{{"type", "Nope"}}}}}},
       "test.json: A components[0]: unknown component type \"Nope\""},
      {{{{"name", "A"}, {"components", {{{"type", "Recorder"}, {"tag", 3}}}}}},
       "A components[0] (Recorder).tag: expected a string"},
      {{{{"name", "A"}, {"components", {{{"type", "Linker"}, {"absolute", "Missing/Thing"}}}}}},
       "no object at \"Missing/Thing\""},
      {{{{"name", "A"}, {"components", {{{"type", "Linker"}, {"recorder", "A"}}}}}},
       "has no component of the expected type"},
      {{{{"name", "A"}, {"rect", {{"size", "wide"}}}}}, "A.rect.size: expected [x, y]"},
      {{{{"components", nlohmann::json::array()}}}, "\"name\" is required"},
  };
  for (const Case& c : cases) {
    content_.WriteScene("test", {{"objects", c.objects}});
    try {
      engine_.scenes().Load("test");
      ADD_FAILURE() << "no error for " << nlohmann::json(c.objects).dump();
    } catch (const SceneError& e) {
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
    }
  }
}

// Files that are not JSON at all: a syntax error, and a number no double holds, which the
// parser reports as out of range rather than as a syntax error.
TEST_F(SceneTest, SceneFilesThatAreNotJsonFailWithTheFileAndPlaceNamed) {
  // In the first text the second line is two spaces, a brace, the six characters of "name" in
  // quotes, a colon and a space, which puts the unexpected closing brace at column 12. The second
  // is valid in syntax, but 1e999 is beyond the largest double, about 1.8e308.
  const std::pair<const char*, const char*> cases[] = {
      {"{\"objects\": [\n  {\"name\": }]}", ": parse error at line 2, column 12"},
      {"{\"objects\": [{\"name\": \"A\", \"transform\": {\"rotation\": 1e999}}]}",
       ": number overflow parsing '1e999'"},
  };
  for (const auto& [text, problem] : cases) {
    content_.WriteFile("scenes/test.json", text);
    try {
      engine_.scenes().Load("test");
      ADD_FAILURE() << "no error for " << text;
    } catch (const SceneError& e) {
      const std::string message = e.what();
      // The file name is joined directly to the expected text, so the place must follow it with
      // nothing in between.
      EXPECT_NE(message.find("test.json" + std::string(problem)), std::string::npos) << message;
    }
  }
}

TEST_F(SceneTest, SendMessageReachesRegisteredOperations) {
  Scene& scene = Load({Object("A")});
  TakeLog();
  // The result tells whether an operation of that name was found, so an unknown name gives false
  // and does not throw.
  EXPECT_TRUE(scene.Find("A")->SendMessage("Ping", "hello"));
  EXPECT_FALSE(scene.Find("A")->SendMessage("Unknown"));
  // Sent as a message, SetActive still runs the usual hooks, hence the OnDisable in the log.
  EXPECT_TRUE(scene.Find("A")->SendMessage("SetActive", false));
  EXPECT_EQ(TakeLog(), (Log{"A.Ping(hello)", "A.OnDisable"}));
}

}  // namespace
}  // namespace Kelo::Platform
