// Instances of prefabs made at run time (Scene::InstantiatePrefab).
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/settings.h"
#include "platform/test_support.h"

namespace Kelo::Platform {
namespace {

using Testing::Recorder;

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
  content.WriteScene("prefabs/row",
                     {{"name", "Row"},
                      {"active", false},
                      {"components", {{{"type", "Pointer"}, {"target", "./Label"}}}},
                      {"children", {{{"name", "Label"}, {"components", {{{"type", "Recorder"}}}}}}}});
  content.WriteScene("list", {{"objects", {{{"name", "List"}}}}});
  Scene& scene = engine.scenes().Load("list");
  engine.Tick(16);
  Recorder::Log().clear();

  GameObject& first = scene.InstantiatePrefab("row", scene.Find("List"), "row_0");
  GameObject& second = scene.InstantiatePrefab("row", scene.Find("List"), "row_1");
  EXPECT_EQ(scene.Find("List")->childCount(), 2u);
  EXPECT_TRUE(first.activeSelf()) << "an instance is made active";
  EXPECT_EQ(first.GetComponent<Pointer>()->target.get(), scene.Find("List/row_0/Label"));
  EXPECT_EQ(second.GetComponent<Pointer>()->target.get(), scene.Find("List/row_1/Label"));
  EXPECT_EQ(Recorder::Log(), (std::vector<std::string>{"Label.Awake", "Label.OnEnable",
                                                       "Label.Awake", "Label.OnEnable"}));
  EXPECT_EQ(scene.InstantiatePrefab("row", nullptr).name(), "Row") << "the prefab's own name";

  EXPECT_THROW(scene.InstantiatePrefab("missing", scene.Find("List")), SceneError);
  EXPECT_EQ(scene.Find("List")->childCount(), 2u) << "nothing is left of a failed instance";
}

}  // namespace
}  // namespace Kelo::Platform
