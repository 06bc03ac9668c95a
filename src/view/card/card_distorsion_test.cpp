#include "view/card/card_distorsion.h"

#include <gtest/gtest.h>

#include "platform/mesh_renderer.h"
#include "platform/sprite_renderer.h"
#include "view/card/card_test_support.h"

namespace ZeltViewGraphics {
namespace {

using Kelo::Platform::Vec3;
using Kelo::Platform::Vec4;

class CardDistorsionTest : public ::testing::Test, public Testing::CardSceneFixture {
 protected:
  CardDistorsionTest() {
    distorsion = scene->Find("Card/Picture")->GetComponent<CardDistorsion>();
    particles = scene->Find("Card/Picture/Particles");
  }
  float Fade() const { return distorsion->meshRenderer()->GetFloat("_Corner_fade"); }
  Vec4 Corner() const { return distorsion->meshRenderer()->GetVector("_Corner"); }

  CardDistorsion* distorsion = nullptr;
  Kelo::Platform::GameObject* particles = nullptr;
};

TEST_F(CardDistorsionTest, TheGlowAndTheParticlesGrowWithThePull) {
  struct Case {
    int corner;
    float strength, fade;
    bool particlesShown;
    Vec3 scale;
    Vec4 uv;
  };
  const Case cases[] = {
      {0, 0.25f, 0.65f, true, {1.45f, 1.45f, 0}, {0, 1, 0, 0}},
      {0, 0.15f, 0.55f, false, {}, {0, 1, 0, 0}},
      {2, 0.9f, 1.3f, true, {-1.9f, -1.9f, 0}, {1, 0, 0, 0}},  // the scale caps the pull at 0.7
      {1, 0.5f, 0.9f, true, {-1.7f, 1.7f, 0}, {1, 1, 0, 0}},
      {3, -0.2f, 0.0f, false, {}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    distorsion->UpdateMaterial(c.corner, c.strength);
    EXPECT_NEAR(Fade(), c.fade, 1e-5) << c.strength;
    EXPECT_EQ(Corner(), c.uv) << c.corner;
    ASSERT_EQ(particles->activeSelf(), c.particlesShown) << c.strength;
    if (!c.particlesShown) continue;
    EXPECT_NEAR(particles->transform.scale.x, c.scale.x, 1e-5) << c.strength;
    EXPECT_NEAR(particles->transform.scale.y, c.scale.y, 1e-5) << c.strength;
    EXPECT_EQ(particles->transform.scale.z, 0.0f);
    EXPECT_EQ(particles->transform.position, distorsion->beaconsPosition[c.corner]);
    EXPECT_EQ(particles->transform.rotation, distorsion->beaconsRotation[c.corner]);
  }
}

TEST_F(CardDistorsionTest, TheGridReplacesTheFlatCardWhileHeldAndABlockedCornerLeavesTheMaterial) {
  auto* picture = scene->Find("Card/Picture")->GetComponent<Kelo::Platform::SpriteRenderer>();
  Deal(Testing::MakeModel({"0", "2", "3"}));  // no response at position 3: corner 3 inactive
  Play(1200);
  Down({0, -12});
  EXPECT_TRUE(distorsion->meshRenderer()->enabled());
  EXPECT_FALSE(picture->enabled());
  EXPECT_EQ(Fade(), 0.0f) << "at rest no corner glows";

  Move({-17, 12});  // up-left: the glow follows the pull
  const float pulled = Fade();
  EXPECT_NEAR(pulled, 0.4f + card->actualStrength, 1e-4);
  EXPECT_EQ(Corner(), (Vec4{0, 1, 0, 0}));
  Move({-17, -36});  // into the inactive lower-left corner: the material stays as it was
  EXPECT_EQ(Fade(), pulled);
  EXPECT_EQ(Corner(), (Vec4{0, 1, 0, 0}));

  Up({-17, -36}, 100);
  Play(800);  // the return queues behind the texts' transitions
  EXPECT_FALSE(distorsion->meshRenderer()->enabled());
  EXPECT_TRUE(picture->enabled());
  EXPECT_FALSE(particles->activeSelf());
}

}  // namespace
}  // namespace ZeltViewGraphics
