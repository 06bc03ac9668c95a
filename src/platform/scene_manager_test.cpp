/*
 * Exercises scene loading and prefabs against real files written to a temporary content folder.
 * Most tests write scenes, load them at once or through the queue, and advance the engine with
 * Tick. They then check the object tree or the hook log that Recorder components fill in. That log
 * is shared by all recorders, so tests empty it before the step they want to observe.
 */
#include "platform/scene_manager.h"

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/settings.h"
#include "platform/test_support.h"

namespace Kelo::Platform {
namespace {

using Testing::Recorder;
using Log = std::vector<std::string>;

// Makes the definition of an object with one Recorder. The extra braces around the component
// matter: they make "components" a list holding one object, not the object itself.
nlohmann::json Recorded(const std::string& name, bool persistent = false) {
  return {{"name", name}, {"persistent", persistent}, {"components", {{{"type", "Recorder"}}}}};
}

// The shared log is cleared after the setup so that entries from an earlier test cannot leak in.
// The Recorder type has to be registered before a scene that uses it is loaded.
class SceneManagerTest : public ::testing::Test {
 protected:
  SceneManagerTest() : engine_(EngineOptions{content_.root()}) {
    Testing::RegisterRecorder(engine_);
    content_.WriteScene("loading", {{"objects", {Recorded("Carrier", true), Recorded("Spinner")}}});
    content_.WriteScene("game", {{"objects", {Recorded("Board")}}});
    engine_.scenes().SetBuildList({"loading", "game"});
    Recorder::Log().clear();
  }
  Log TakeLog() {
    Log log = std::move(Recorder::Log());
    // A moved-from vector has no guaranteed contents, so it is emptied explicitly.
    Recorder::Log().clear();
    return log;
  }

  // Declared before the engine because the engine's constructor is given this folder's root;
  // members are built in declaration order and destroyed in reverse.
  Testing::TempContent content_;
  Engine engine_;
};

TEST_F(SceneManagerTest, HeldBackActivationWaitsAndSurvivorsCarryOver) {
  SceneManager& scenes = engine_.scenes();
  scenes.Load(0);
  EXPECT_EQ(scenes.active()->name(), "loading");
  EXPECT_EQ(scenes.active()->buildIndex(), 0);
  EXPECT_NE(scenes.persistent().Find("Carrier"), nullptr) << "marked persistent in the file";
  EXPECT_EQ(scenes.active()->Find("Carrier"), nullptr);
  // Lets Carrier and Spinner run their Start now, so that the later logs hold none from them.
  engine_.Tick(16);
  TakeLog();

  auto load = scenes.LoadAsync(1);
  load->allowActivation = false;
  // Queuing builds nothing; the work waits for the next Tick.
  EXPECT_FLOAT_EQ(load->progress(), 0);
  // The first tick builds the scene and the next two find it built but still held, so progress
  // stays at 0.9.
  for (int i = 0; i < 3; ++i) engine_.Tick(16);
  EXPECT_FLOAT_EQ(load->progress(), 0.9f);
  EXPECT_FALSE(load->isDone());
  EXPECT_EQ(scenes.active()->name(), "loading");
  Log log = TakeLog();
  EXPECT_EQ(std::count(log.begin(), log.end(), "Board.Awake"), 0)
      << "nothing of the held scene runs";
  // One update per tick shows that the current scene keeps running while the next one waits.
  EXPECT_EQ(std::count(log.begin(), log.end(), "Spinner.Update"), 3);

  load->allowActivation = true;
  engine_.Tick(16);
  EXPECT_TRUE(load->isDone());
  EXPECT_FALSE(load->failed());
  EXPECT_EQ(scenes.active()->name(), "game");
  EXPECT_EQ(scenes.active()->buildIndex(), 1);
  // The old scene is torn down before the new one wakes. Carrier shows no OnDisable or second
  // Start because it lives in the persistent scene, and it updates before Board because that scene
  // comes first.
  EXPECT_EQ(TakeLog(), (Log{"Spinner.OnDisable", "Spinner.OnDestroy", "Board.Awake",
                            "Board.OnEnable", "Board.Start", "Carrier.Update", "Board.Update"}));
  EXPECT_NE(scenes.persistent().Find("Carrier"), nullptr);

  // Back to the first scene (a restart): the old carrier survives, the file's one joins it.
  scenes.LoadAsync(0);
  engine_.Tick(16);
  EXPECT_EQ(scenes.active()->name(), "loading");
  int carriers = 0;
  // Adds 1 for each root with the name, since the comparison converts to 0 or 1.
  for (const auto& root : scenes.persistent().roots()) carriers += root->name() == "Carrier";
  EXPECT_EQ(carriers, 2);
}

TEST_F(SceneManagerTest, ObjectsMadePersistentInCodeSurvive) {
  SceneManager& scenes = engine_.scenes();
  scenes.Load("game");
  // The reference is used again after the move and the scene change; comparing its address below
  // proves that the object itself was moved, not copied.
  GameObject& board = *scenes.active()->Find("Board");
  scenes.MarkPersistent(board);
  TakeLog();
  scenes.Load("loading");
  EXPECT_EQ(&board, scenes.persistent().Find("Board"));
  const Log log = TakeLog();
  // The log was emptied after MarkPersistent, so this covers the scene change and not the move
  // itself.
  EXPECT_EQ(std::count(log.begin(), log.end(), "Board.OnDisable"), 0);
  // The new child has a parent, which is what MarkPersistent refuses.
  EXPECT_THROW(scenes.MarkPersistent(board.CreateChild("Child")), std::invalid_argument);
}

TEST_F(SceneManagerTest, FailedLoadsKeepTheActiveSceneAndSayWhy) {
  SceneManager& scenes = engine_.scenes();
  scenes.Load(0);
  content_.WriteFile("scenes/broken.json", "{\"objects\": [");
  // The builder recurses once per level of children: a deep scene is refused before it runs.
  std::string deep = "{\"objects\": [";
  // Opens 100000 nested objects inside the outer list. The closing loop runs once more than this
  // one, to 100001, to close the outer list and document too, so the text is well formed and fails
  // on depth alone.
  for (int i = 0; i < 100000; ++i) deep += "{\"name\": \"n\", \"children\": [";
  for (int i = 0; i <= 100000; ++i) deep += "]}";
  content_.WriteFile("scenes/deep.json", deep);
  struct Case {
    std::shared_ptr<SceneLoad> load;
    const char* reason;
  };
  // The build list has two entries, so index 5 fails at the call itself; the other four fail when
  // the queue is processed.
  const Case cases[] = {
      {scenes.LoadAsync(5), "scene index 5 is not in the build list"},
      {scenes.LoadAsync("missing"), "missing.json: cannot be read"},
      {scenes.LoadAsync("broken"), "broken.json: "},
      {scenes.LoadAsync("../loading"), "is not a scene name"},
      {scenes.LoadAsync("deep"), "deep.json: JSON nested deeper than 512 levels"},
  };
  // One tick is enough for the whole queue, because a failed load is dropped and the next one is
  // tried in the same pass.
  engine_.Tick(16);
  for (const Case& c : cases) {
    EXPECT_TRUE(c.load->isDone());
    EXPECT_TRUE(c.load->failed());
    EXPECT_NE(c.load->error().find(c.reason), std::string::npos) << c.load->error();
  }
  EXPECT_EQ(scenes.active()->name(), "loading");
  // The immediate form has no handle to report on, so the same failure arrives as an exception.
  EXPECT_THROW(scenes.Load("missing"), SceneError);
}

TEST_F(SceneManagerTest, PrefabsInstantiateFromTheirFolder) {
  content_.WriteScene("prefabs/row", Recorded("Row"));
  SceneManager& scenes = engine_.scenes();
  Scene& scene = scenes.Load("game");
  TakeLog();
  auto prefab = scenes.LoadPrefab("row");
  // Compares the pointers, not the contents: the second call must hand back the cached document.
  EXPECT_EQ(prefab, scenes.LoadPrefab("row")) << "read once";
  scene.Instantiate(prefab, scene.Find("Board"));
  scene.Instantiate(prefab, scene.Find("Board"));
  // Both copies wake during Instantiate because Board is active. There is no Start, since no tick
  // has run.
  EXPECT_EQ(TakeLog(), (Log{"Row.Awake", "Row.OnEnable", "Row.Awake", "Row.OnEnable"}));
  EXPECT_EQ(scene.Find("Board")->childCount(), 2u);
  EXPECT_THROW(scenes.LoadPrefab("../game"), SceneError);
}

}  // namespace
}  // namespace Kelo::Platform

namespace Kelo::Platform {
namespace {

// Scene files nest prefabs: the instance's keys replace the prefab's, its components and
// children are added after the prefab's own, and a prefab that includes itself is an error
// naming the place, not a stack overflow.
// A nested prefab hidden in its own file stays hidden where a scene places it, unless the
// instance says otherwise.
TEST(ScenePrefabsTest, AnInstanceKeepsThePrefabsActiveFlagUnlessItGivesItsOwn) {
  Testing::TempContent content;
  Engine engine(EngineOptions{content.root()});
  // The flag is set to the opposite of the default, so an instance that lost the prefab's value
  // would show up as active.
  content.WriteScene("prefabs/panel", {{"name", "Panel"}, {"active", false}});
  content.WriteScene("panels", {{"objects",
                                 {{{"name", "Root"},
                                   {"children",
                                    {{{"prefab", "panel"}, {"name", "Hidden"}},
                                     {{"prefab", "panel"}, {"name", "Shown"}, {"active", true}}}}}}}});
  Scene& scene = engine.scenes().Load("panels");
  // Asserted, not just expected, because the next line dereferences the result.
  ASSERT_NE(scene.Find("Root/Hidden"), nullptr);
  EXPECT_FALSE(scene.Find("Root/Hidden")->activeSelf());
  EXPECT_TRUE(scene.Find("Root/Shown")->activeSelf());
}

TEST(ScenePrefabsTest, InstancesInSceneFilesOverrideAndExtendTheirPrefab) {
  Testing::TempContent content;
  Engine engine(EngineOptions{content.root()});
  Testing::RegisterRecorder(engine);
  content.WriteScene("prefabs/stamp",
                     {{"name", "Stamp"},
                      {"transform", {{"position", {1, 2, 0}}}},
                      {"components", {{{"type", "Recorder"}, {"tag", "prefab"}}}},
                      {"children", {{{"name", "Border"}}}}});
  // Nests "stamp" without overriding a key, so Sheet/Stamp must show the prefab's own name and
  // position.
  content.WriteScene("prefabs/sheet", {{"name", "Sheet"}, {"children", {{{"prefab", "stamp"}}}}});
  // Includes itself, so expansion would never end without the depth limit.
  content.WriteScene("prefabs/loop", {{"name", "Loop"}, {"children", {{{"prefab", "loop"}}}}});
  content.WriteScene(
      "collection",
      {{"objects",
        {{{"prefab", "stamp"},
          {"name", "First"},
          {"transform", {{"position", {5, 6, 0}}}},
          {"components", {{{"type", "Recorder"}, {"tag", "extra"}}}},
          {"children", {{{"name", "Mark"}}}}},
         {{"prefab", "sheet"}}}}});
  content.WriteScene("looping", {{"objects", {{{"prefab", "loop"}}}}});
  Scene& scene = engine.scenes().Load("collection");

  GameObject* first = scene.Find("First");
  ASSERT_NE(first, nullptr);
  // The instance's transform replaces the prefab's, whose x was 1.
  EXPECT_FLOAT_EQ(first->transform.position.x, 5);
  std::vector<Testing::Recorder*> recorders;
  first->GetComponentsInChildren(recorders);  // the children have none
  // One recorder comes from the prefab and one from the instance, in that order, since added
  // components follow the prefab's own.
  ASSERT_EQ(recorders.size(), 2u);
  EXPECT_EQ(recorders[0]->tag, "prefab");
  EXPECT_EQ(recorders[1]->tag, "extra");
  EXPECT_NE(scene.Find("First/Border"), nullptr);
  EXPECT_NE(scene.Find("First/Mark"), nullptr);
  ASSERT_NE(scene.Find("Sheet/Stamp"), nullptr);
  // This y comes from the prefab's position [1, 2, 0], reached through two levels of prefab.
  EXPECT_FLOAT_EQ(scene.Find("Sheet/Stamp")->transform.position.y, 2);

  // Caught by hand because the message is checked too, not just the exception type.
  try {
    engine.scenes().Load("looping");
    ADD_FAILURE() << "a prefab that includes itself must fail";
  } catch (const SceneError& e) {
    EXPECT_NE(std::string(e.what()).find("prefabs nested deeper than"), std::string::npos)
        << e.what();
  }
}

// A prefab that starts hidden stays hidden where it is placed, at the top or nested, unless
// the placement says otherwise.
TEST(ScenePrefabsTest, APrefabsActiveFlagHoldsUnlessItsPlacementGivesOne) {
  Testing::TempContent content;
  Engine engine(EngineOptions{content.root()});
  content.WriteScene("prefabs/panel", {{"name", "Panel"}, {"active", false}});
  content.WriteScene("panels", {{"objects",
                                 {{{"prefab", "panel"}, {"name", "Top"}},
                                  {{"name", "Screen"},
                                   {"children",
                                    {{{"prefab", "panel"}, {"name", "Nested"}},
                                     {{"prefab", "panel"}, {"name", "Shown"}, {"active", true}}}}}}}});
  Scene& scene = engine.scenes().Load("panels");
  EXPECT_FALSE(scene.Find("Top")->activeSelf());
  EXPECT_FALSE(scene.Find("Screen/Nested")->activeSelf());
  EXPECT_TRUE(scene.Find("Screen/Shown")->activeSelf());
  // Builds straight from the prefab document with no instance keys around it, so the flag has to
  // come from the prefab file itself.
  GameObject& made = scene.Instantiate(engine.scenes().LoadPrefab("panel"), nullptr);
  EXPECT_FALSE(made.activeSelf());
}

// A prefab hidden in its own file stays hidden where it is placed, at the root or as a child,
// unless the instance says otherwise.
TEST(ScenePrefabsTest, APrefabNestedInAPrefabKeepsItsActiveFlag) {
  Testing::TempContent content;
  Engine engine(EngineOptions{content.root()});
  content.WriteScene("prefabs/panel", {{"name", "Panel"}, {"active", false}, {"children", {{{"name", "Row"}}}}});
  // Gives no "active" key and so defaults to active, while the panel inside it must still stay
  // hidden.
  content.WriteScene("prefabs/menu", {{"name", "Menu"}, {"children", {{{"prefab", "panel"}}}}});
  content.WriteScene("screen",
                     {{"objects",
                       {{{"prefab", "panel"}},
                        {{"name", "UI"},
                         {"children",
                          {{{"prefab", "menu"}}, {{"prefab", "panel"}, {"name", "Shown"}, {"active", true}}}}}}}});
  Scene& scene = engine.scenes().Load("screen");
  EXPECT_FALSE(scene.Find("Panel")->activeSelf()) << "a root";
  EXPECT_TRUE(scene.Find("UI/Menu")->activeSelf());
  EXPECT_FALSE(scene.Find("UI/Menu/Panel")->activeSelf()) << "a child of a prefab";
  // Row is not switched off itself; it is inactive because Panel above it is. That is why this
  // asks for activeInHierarchy, not activeSelf.
  EXPECT_FALSE(scene.Find("UI/Menu/Panel/Row")->activeInHierarchy());
  EXPECT_TRUE(scene.Find("UI/Shown")->activeSelf()) << "the instance's own flag";
  EXPECT_TRUE(scene.Find("UI/Shown/Row")->activeInHierarchy());
}

}  // namespace
}  // namespace Kelo::Platform
