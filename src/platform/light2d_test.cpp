#include "platform/light2d.h"

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/image.h"
#include "platform/scene.h"
#include "platform/test_support.h"

namespace Kelo::Platform {
namespace {

// A light over two overlays, one authored at half alpha and hidden, and a light on its own
// image.
class Light2DTest : public ::testing::Test {
 protected:
  Light2DTest() : engine_(EngineOptions{content_.root()}) {
    content_.WriteScene(
        "lights",
        {{"objects",
          {{{"name", "Canvas"},
            {"rect", nlohmann::json::object()},
            {"components", {{{"type", "Canvas"}}}},
            {"children",
             {{{"name", "Sky"}, {"rect", nlohmann::json::object()}, {"components", {{{"type", "Image"}}}}},
              {{"name", "Windows"},
               {"rect", nlohmann::json::object()},
               {"active", false},
               {"components", {{{"type", "Image"}, {"color", "#FFFFFF80"}}}}},
              {{"name", "Lamp"},
               {"rect", nlohmann::json::object()},
               {"components", {{{"type", "Image"}}, {{"type", "Light2D"}, {"intensity", 0.25}}}}},
              {{"name", "Light"},
               {"components",
                {{{"type", "Light2D"}, {"intensity", 0}, {"targets", {"Canvas/Sky", "Canvas/Windows"}}}}}}}}}}}});
    scene_ = &engine_.scenes().Load("lights");
    engine_.Tick(16);
  }
  float Alpha(const char* path) { return scene_->Find(path)->GetComponent<Image>()->color.a; }
  Light2D& Light(const char* path) { return *scene_->Find(path)->GetComponent<Light2D>(); }

  Testing::TempContent content_;
  Engine engine_;
  Scene* scene_ = nullptr;
};

TEST_F(Light2DTest, IntensityScalesEachTargetsAuthoredAlphaHiddenOrShown) {
  EXPECT_FLOAT_EQ(Alpha("Canvas/Sky"), 0);
  EXPECT_FLOAT_EQ(Alpha("Canvas/Windows"), 0);
  EXPECT_FLOAT_EQ(Alpha("Canvas/Lamp"), 0.25f);

  Light("Canvas/Light").SetIntensity(0.5f);
  EXPECT_FLOAT_EQ(Alpha("Canvas/Sky"), 0.5f);
  EXPECT_NEAR(Alpha("Canvas/Windows"), 0.25f, 0.01f);

  // Out of range is clamped, and going back to full restores the authored alpha, not 1.
  Light("Canvas/Light").SetIntensity(3);
  EXPECT_FLOAT_EQ(Light("Canvas/Light").intensity(), 1);
  EXPECT_FLOAT_EQ(Alpha("Canvas/Sky"), 1);
  EXPECT_NEAR(Alpha("Canvas/Windows"), 0.5f, 0.01f);
  Light("Canvas/Light").SetIntensity(-1);
  EXPECT_FLOAT_EQ(Alpha("Canvas/Sky"), 0);
}

TEST_F(Light2DTest, TheOperationIsBoundForScenes) {
  EXPECT_TRUE(Light("Canvas/Lamp").Invoke("SetIntensity", 0.75));
  EXPECT_FLOAT_EQ(Alpha("Canvas/Lamp"), 0.75f);
}

}  // namespace
}  // namespace Kelo::Platform
