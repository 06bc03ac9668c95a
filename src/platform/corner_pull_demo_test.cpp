#include "platform/corner_pull_demo.h"

#include <gtest/gtest.h>

#include "platform/mesh_renderer.h"
#include "platform/particle_system.h"
#include "platform/scene.h"
#include "platform/test_support.h"

namespace Kelo::Platform {
namespace {

// The effects demo scene of the content folder, on the manual clock without a renderer.
TEST(CornerPullDemoTest, TheDemoPullsEachCardIntoItsCornerAndMirrorsTheParticles) {
  Engine engine(EngineOptions{Testing::SourceContent()});
  Scene& scene = engine.scenes().Load("effects_demo");
  struct Card {
    const char* name;
    Vec4 cornerUv;
    Vec2 scaleSigns;
  };
  const Card cards[] = {{"Card upper left", {0, 1, 0, 0}, {1, 1}},
                        {"Card upper right", {1, 1, 0, 0}, {-1, 1}},
                        {"Card lower right", {1, 0, 0, 0}, {-1, -1}},
                        {"Card lower left", {0, 0, 0, 0}, {1, -1}}};
  engine.Tick(16);
  for (const Card& card : cards) {
    GameObject* object = scene.Find(card.name);
    ASSERT_NE(object, nullptr) << card.name;
    EXPECT_FALSE(object->transform.position == Vec3{}) << "placed apart";
    EXPECT_FALSE(scene.Find(std::string(card.name) + "/Particles")->activeSelf())
        << "hidden until the pull passes 0.2";
  }
  for (int i = 0; i < 30; ++i) engine.Tick(1000.0 / 60);

  for (const Card& card : cards) {
    SCOPED_TRACE(card.name);
    GameObject* object = scene.Find(card.name);
    const auto& demo = *object->GetComponent<CornerPullDemo>();
    const auto& mesh = *object->GetComponent<MeshRenderer>();
    EXPECT_FLOAT_EQ(demo.pull(), demo.strength);
    EXPECT_EQ(mesh.GetVector(MeshRenderer::kCorner), card.cornerUv);
    EXPECT_FLOAT_EQ(mesh.GetFloat(MeshRenderer::kCornerFade), 0.4f + demo.strength);
    ASSERT_EQ(mesh.mesh.vertices.size(), 441u);
    ASSERT_EQ(mesh.mesh.indices.size(), 2400u);
    // The corner's vertex stays where the corner lay; the opposite corner moved towards it.
    const int corner =
        static_cast<int>(card.cornerUv.y * 20) * 21 + static_cast<int>(card.cornerUv.x * 20);
    const Vec2 rest{(card.cornerUv.x - 0.5f) * demo.size.x, (card.cornerUv.y - 0.5f) * demo.size.y};
    EXPECT_NEAR(mesh.mesh.vertices[corner].x, rest.x, 1e-4);
    EXPECT_NEAR(mesh.mesh.vertices[corner].y, rest.y, 1e-4);
    const Vec2 opposite = mesh.mesh.vertices[440 - corner].xy();
    EXPECT_LT((opposite - rest).Length(), demo.size.Length() - 0.1f);

    GameObject* particles = scene.Find(std::string(card.name) + "/Particles");
    ASSERT_TRUE(particles->activeSelf());
    const float k = std::min(demo.strength, 0.7f) + 1.2f;
    EXPECT_FLOAT_EQ(particles->transform.scale.x, card.scaleSigns.x * k);
    EXPECT_FLOAT_EQ(particles->transform.scale.y, card.scaleSigns.y * k);
    EXPECT_GT(particles->GetComponent<ParticleSystem>()->aliveCount(), 0);
  }
}

}  // namespace
}  // namespace Kelo::Platform
