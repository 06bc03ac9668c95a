// Instances of prefabs made at run time (Scene::InstantiatePrefab).
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/settings.h"
#include "platform/test_support.h"

namespace Kelo::Platform {
namespace {

using Testing::Recorder;

// Holds nothing but a reference read from the settings, so the test can see which object a path
// inside a prefab resolves to.
class Pointer : public Component {
 public:
  Ref<GameObject> target;

 protected:
  void Load(Settings& s) override { s.Bind("target", target); }
};

TEST(PrefabInstanceTest, BuildsNamedCopiesUnderAParentWithReferencesInsideEachCopy) {
  Testing::TempContent content;
  Engine engine{EngineOptions{content.root()}};
  Testing::RegisterRecorder(engine);
  engine.registry().Register<Pointer>("Pointer");
  // The path starts at the prefab's own root object, so each copy must find its own Label and not
  // that of a sibling.
  content.WriteScene("prefabs/row",
                     {{"name", "Row"},
                      {"components", {{{"type", "Pointer"}, {"target", "./Label"}}}},
                      {"children", {{{"name", "Label"}, {"components", {{{"type", "Recorder"}}}}}}}});
  content.WriteScene("list", {{"objects", {{{"name", "List"}}}}});
  Scene& scene = engine.scenes().Load("list");
  // Whatever loading and the first frame log is dropped, leaving only the events of the instances
  // below.
  engine.Tick(16);
  Recorder::Log().clear();

  GameObject& first = scene.InstantiatePrefab("row", scene.Find("List"), "row_0");
  GameObject& second = scene.InstantiatePrefab("row", scene.Find("List"), "row_1");
  EXPECT_EQ(scene.Find("List")->childCount(), 2u);
  EXPECT_TRUE(first.activeSelf());
  EXPECT_EQ(first.GetComponent<Pointer>()->target.get(), scene.Find("List/row_0/Label"));
  EXPECT_EQ(second.GetComponent<Pointer>()->target.get(), scene.Find("List/row_1/Label"));
  // No tick has run since the calls, so Awake and OnEnable happen inside InstantiatePrefab, and
  // the first copy is finished before the second begins.
  EXPECT_EQ(Recorder::Log(), (std::vector<std::string>{"Label.Awake", "Label.OnEnable",
                                                       "Label.Awake", "Label.OnEnable"}));
  EXPECT_EQ(scene.InstantiatePrefab("row", nullptr).name(), "Row") << "the prefab's own name";

  // The prefab file is written after the scene was loaded; it only has to exist when it is
  // instantiated. This instance is the List's third child, as the row made without a parent does
  // not count there.
  content.WriteScene("prefabs/hidden", {{"name", "Hidden"}, {"active", false}});
  EXPECT_FALSE(scene.InstantiatePrefab("hidden", scene.Find("List")).activeSelf())
      << "as the prefab says";
  EXPECT_EQ(scene.Find("List")->childCount(), 3u);

  EXPECT_THROW(scene.InstantiatePrefab("missing", scene.Find("List")), SceneError);
  EXPECT_EQ(scene.Find("List")->childCount(), 3u) << "nothing is left of a failed instance";
}

}  // namespace
}  // namespace Kelo::Platform

namespace Kelo::Platform {
namespace {

// Covers an instance at the top level, one nested without a name, which is found under the
// prefab's own name, and one whose "active" overrides the prefab's false.
TEST(PrefabInstanceTest, AnInstanceInASceneKeepsThePrefabsActiveFlagUnlessItGivesOne) {
  Testing::TempContent content;
  Engine engine{EngineOptions{content.root()}};
  content.WriteScene("prefabs/panel", {{"name", "Panel"}, {"active", false}});
  content.WriteScene("screen", {{"objects",
                                 {{{"prefab", "panel"}, {"name", "Root"}},
                                  {{"name", "UI"},
                                   {"children",
                                    {{{"prefab", "panel"}},
                                     {{"prefab", "panel"}, {"name", "Shown"}, {"active", true}}}}}}}});
  Scene& scene = engine.scenes().Load("screen");
  EXPECT_FALSE(scene.Find("Root")->activeSelf());
  EXPECT_FALSE(scene.Find("UI/Panel")->activeSelf());
  EXPECT_TRUE(scene.Find("UI/Shown")->activeSelf());
}

}  // namespace
}  // namespace Kelo::Platform
