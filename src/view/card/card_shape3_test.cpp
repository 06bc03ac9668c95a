#include "view/card/card_shape3.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/mesh_renderer.h"
#include "view/card/card_mesh.h"

namespace ZeltViewGraphics {
namespace {

using Kelo::Platform::Affine2;
using Kelo::Platform::Rect;
using Kelo::Platform::Vec2;
using Kelo::Platform::Vec3;

constexpr CornerPoints kAttractors{{{-0.78f, 1.18f, 0}, {0.78f, 1.18f, 0},
                                    {0.78f, -1.18f, 0}, {-0.78f, -1.18f, 0}}};
constexpr Rect kPicture{-0.78f, -1.18f, 1.56f, 2.36f};
constexpr Vec2 kRest{0, -12};

// The card as the game places it: scale 30 at its rest position, moved by the drag's `d`.
Affine2 CardAt(Vec2 d) {
  return Affine2::TRS(kRest + d, 0, {30, 30});
}

// A shape initialised at rest, then followed to the drag displacement `d` (the controller
// hands the shape 1.5 times the card's displacement).
struct Pulled {
  CardShape3 shape;
  float strength = 0;
  Pulled(Vec2 d, CornerFlags active = {true, true, true, true}) {
    shape.Init(CardAt({}), kPicture, kAttractors, active);
    strength = shape.Update(CardAt(d), d * 1.5f);
  }
};

TEST(CardShape3Test, TheDisplacementChoosesTheCornerAndTheCardsTravelGivesTheStrength) {
  struct Case {
    Vec2 d;
    int corner;
    bool pulls;
    float strength;
  };
  const Case cases[] = {
      {{0, 0}, 0, false, -0.6974f},     // at rest: the corner used last (0), nothing pulled
      {{-10, 10}, 0, true, -0.1431f},   // up-left
      {{10, 10}, 1, true, -0.1431f},    // up-right
      {{10, 0.2f}, 2, true, -0.4835f},  // right, just above the middle: still the lower corner
      {{10, -10}, 2, true, -0.1431f},
      {{-10, -10}, 3, true, -0.1431f},
      {{-20, 30}, 0, true, 0.7448f},
      {{-28, 48}, 0, true, 1.5219f},    // the far end of the clamp
  };
  for (const Case& c : cases) {
    const std::string where = "d = (" + std::to_string(c.d.x) + ", " + std::to_string(c.d.y) + ")";
    Pulled pulled(c.d);
    EXPECT_EQ(pulled.shape.cornerIndex(), c.corner) << where;
    EXPECT_EQ(pulled.shape.cornerActivatedEffectively(), c.pulls) << where;
    EXPECT_NEAR(pulled.strength, c.strength, 1e-3) << where;
  }
}

TEST(CardShape3Test, AnInactiveCornerGivesExactlyZeroAndTheLastCornerIsKeptOnTheLeftAxis) {
  Pulled blocked({10, -10}, {true, true, false, true});
  EXPECT_EQ(blocked.strength, 0.0f);
  EXPECT_FALSE(blocked.shape.cornerActivatedEffectively());

  CardShape3 shape;
  shape.Init(CardAt({}), kPicture, kAttractors, {true, true, true, true});
  shape.Update(CardAt({-10, -10}), {-15, -15});
  const float kept = shape.Update(CardAt({-10, 0}), {-15, 0});
  EXPECT_EQ(shape.cornerIndex(), 3) << "x <= 0, y = 0 keeps corner 3";
  EXPECT_FALSE(shape.cornerActivatedEffectively());
  EXPECT_NEAR(kept, 1 - 1.2f * (1.4145f - 10 * 0.5514f / 30), 1e-3);
}

TEST(CardShape3Test, TheSmoothStepFallsFromOneAtTheStuckPointToZeroAtNineTenths) {
  EXPECT_EQ(CardShape3::SmoothStep(-1), 1.0f);
  EXPECT_EQ(CardShape3::SmoothStep(0), 1.0f);
  EXPECT_NEAR(CardShape3::SmoothStep(0.45f), 0.5f, 1e-5);
  EXPECT_NEAR(CardShape3::SmoothStep(0.9f), 0.0f, 1e-5);
  EXPECT_EQ(CardShape3::SmoothStep(0.95f), 0.0f);
}

// The grid's vertex at row i, column j.
Vec3 Vertex(const Kelo::Platform::Mesh& mesh, int i, int j) {
  return mesh.vertices.at(i * 21 + j);
}

void ExpectNear(Vec3 actual, Vec2 expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3) << what;
  EXPECT_EQ(actual.z, 0.0f) << what;
}

TEST(CardMeshTest, TheGridIsLaidOutOnceAndOnlyItsPositionsChange) {
  CardMesh cardMesh(std::make_unique<CardShape3>());
  cardMesh.cardShape().Init(CardAt({}), kPicture, kAttractors, {true, true, true, true});
  Kelo::Platform::Mesh mesh;
  cardMesh.Build(mesh);
  ASSERT_EQ(mesh.vertices.size(), 441u);
  ASSERT_EQ(mesh.uv.size(), 441u);
  ASSERT_EQ(mesh.indices.size(), 2400u);
  EXPECT_EQ(mesh.uv[22].x, 0.05f);
  EXPECT_EQ(mesh.uv[22].y, 0.05f);
  EXPECT_EQ((std::vector<int>(mesh.indices.begin(), mesh.indices.begin() + 6)),
            (std::vector<int>{21, 22, 0, 22, 1, 0}));
  const int last = 19 * 21 + 19;  // the last cell's lower-left vertex
  EXPECT_EQ((std::vector<int>(mesh.indices.end() - 6, mesh.indices.end())),
            (std::vector<int>{last + 21, last + 22, last, last + 22, last + 1, last}));

  // At rest no corner is chosen: the flat card, corner to corner.
  cardMesh.cardShape().Update(CardAt({}), {0, 0});
  cardMesh.Rebuild(mesh);
  ExpectNear(Vertex(mesh, 0, 0), {-0.78f, -1.18f}, "lower left at rest");
  ExpectNear(Vertex(mesh, 20, 20), {0.78f, 1.18f}, "upper right at rest");
  ExpectNear(Vertex(mesh, 10, 10), {0, 0}, "centre at rest");

  // Pulled up-left by (-20, 30): the corner stays where it lay at the start, (-0.78, 1.18) of
  // the card at rest, which is (-0.113, 0.18) of the moved card; what lies beyond it is
  // squashed into that point, the centre partly, the far corner not at all.
  const Vec3* before = mesh.vertices.data();
  const Vec2* uvBefore = mesh.uv.data();
  cardMesh.cardShape().Update(CardAt({-20, 30}), {-30, 45});
  cardMesh.Build(mesh);  // a second Build only rebuilds
  EXPECT_EQ(mesh.vertices.data(), before);
  EXPECT_EQ(mesh.uv.data(), uvBefore);
  ExpectNear(Vertex(mesh, 20, 0), {-0.1133f, 0.18f}, "the pulled corner");
  ExpectNear(Vertex(mesh, 10, 0), {-0.1133f, 0.18f}, "the left edge's middle, beyond the point");
  ExpectNear(Vertex(mesh, 10, 10), {-0.0973f, 0.1546f}, "the centre");
  ExpectNear(Vertex(mesh, 0, 20), {0.78f, -1.18f}, "the opposite corner");

  // A blocked corner leaves the grid flat.
  cardMesh.cardShape().Init(CardAt({}), kPicture, kAttractors, {false, true, true, true});
  cardMesh.cardShape().Update(CardAt({-20, 30}), {-30, 45});
  cardMesh.Rebuild(mesh);
  ExpectNear(Vertex(mesh, 20, 0), {-0.78f, 1.18f}, "a blocked corner is not pulled");
}

}  // namespace
}  // namespace ZeltViewGraphics
