/*
 * Renders a small scene through a headless App and checks the mesh's corner glow by reading pixels
 * from the captured frame. Load writes the scene into a temporary content folder, loads it and
 * fills the grid by hand; a test then sets material parameters on the returned renderer, and Frame
 * turns them into a picture. The sample points and expected colours all follow from one scale, one
 * unit per pixel, so changing the camera, the grid's extent or glowSize means working them out
 * again.
 */
#include "platform/mesh_renderer.h"

#include <gtest/gtest.h>

#include "platform/app.h"
#include "platform/scene.h"
#include "platform/scene_builder.h"
#include "platform/test_support.h"

namespace Kelo::Platform {
namespace {

using Testing::PixelAt;
using Testing::UniqueSurface;

// Alpha is left out, so black gives 0 and the plain grey mesh about 3 × 128 = 384.
int Brightness(SDL_Color c) {
  return c.r + c.g + c.b;
}

// A 200 x 200 offscreen screen, one world unit per pixel, origin at the centre, and a grey
// 21 x 21 grid mesh over [-80, 80]² whose glow sprite is a white square of 40 units.
class MeshMaterialTest : public ::testing::Test {
 protected:
  // The picture is plain white so that the colours multiplied with it reach the screen unchanged,
  // which lets the tests compute expected values from the settings alone.
  void SetUp() override {
    Testing::WriteSolidPng(content_.root() / "art/white.png", 8, 8, {255, 255, 255, 255});
    AppOptions options = Testing::HeadlessApp(content_.root(), 200, 200);
    app_ = std::make_unique<App>(options);
  }
  // The mesh is filled after the scene is loaded, since no setting describes it. The returned
  // reference points to a component owned by the scene, so it is good only while that scene lives.
  MeshRenderer& Load(nlohmann::json settings = nlohmann::json::object()) {
    nlohmann::json component = {{"type", "MeshRenderer"}, {"sprite", "art/white.png"},
                                {"color", "#808080"},     {"glowSprite", "art/white.png"},
                                {"glowColor", "#FF8040"}, {"glowSize", 40}};
    // A merge patch replaces keys of the same name and keeps the others, so a test names only what
    // differs from the defaults above; a null value would remove the key.
    component.merge_patch(settings);
    // An orthographicSize of 100 shows 200 units over the 200 pixel height. World (-80, 80), the
    // mesh's upper left, therefore lands on pixel (20, 20).
    const nlohmann::json camera = {
        {"name", "Camera"},
        {"transform", {{"position", {0, 0, -10}}}},
        {"components",
         {{{"type", "Camera"}, {"orthographicSize", 100}, {"backgroundColor", "#000000"}}}}};
    content_.WriteScene("card",
                        {{"objects", {camera, {{"name", "Card"}, {"components", {component}}}}}});
    Scene& scene = app_->engine().scenes().Load("card");
    MeshRenderer& renderer = *scene.Find("Card")->GetComponent<MeshRenderer>();
    Mesh& mesh = renderer.mesh;
    constexpr int N = 20;
    for (int i = 0; i <= N; ++i)
      for (int j = 0; j <= N; ++j) {
        // Rows run upwards with v and columns to the right with u: vertex 0 is uv (0, 0) at (-80,
        // -80), and vertex 440 is uv (1, 1) at (80, 80).
        const Vec2 uv{0.05f * j, 0.05f * i};
        mesh.uv.push_back(uv);
        mesh.vertices.push_back({-80 + 160 * uv.x, -80 + 160 * uv.y, 0});
      }
    for (int i = 0; i < N; ++i)
      for (int j = 0; j < N; ++j) {
        // b is the cell's lower left vertex and b + N + 1 the one above it, as a row holds N + 1
        // vertices. Cell 0 gives the triangles 21, 22, 0 and 22, 1, 0, which share the diagonal.
        const int b = i * (N + 1) + j;
        mesh.indices.insert(mesh.indices.end(), {b + N + 1, b + N + 2, b, b + N + 2, b + 1, b});
      }
    return renderer;
  }
  UniqueSurface Frame() {
    app_->Frame();
    return UniqueSurface(app_->Capture());
  }

  Testing::TempContent content_;
  std::unique_ptr<App> app_;
};

// Screen pixels just inside each corner of the mesh, and just outside it, by corner index
// 0 upper left, 1 upper right, 2 lower right, 3 lower left; with the corner's uv.
struct CornerPlace {
  // A Vec4 although only two parts are used, so it can be passed to SetVector as it is.
  Vec4 uv;
  int insideX, insideY, outsideX, outsideY;
};
// The mesh covers pixels 20 to 180, so 25 lies 5 pixels inside and 12 lies 8 outside. The 40 unit
// sprite reaches 20 pixels from the corner and so covers both points.
constexpr CornerPlace kCorners[4] = {{{0, 1, 0, 0}, 25, 25, 12, 12},
                                     {{1, 1, 0, 0}, 175, 25, 188, 12},
                                     {{1, 0, 0, 0}, 175, 175, 188, 188},
                                     {{0, 0, 0, 0}, 25, 175, 12, 188}};

TEST_F(MeshMaterialTest, ParametersAreKeptByNameAndReadZeroWhenNeverSet) {
  MeshRenderer& renderer = Load();
  EXPECT_EQ(renderer.GetFloat(MeshRenderer::kCornerFade), 0);
  EXPECT_EQ(renderer.GetVector(MeshRenderer::kCorner), Vec4{});
  renderer.SetFloat("_Unused", 3);
  renderer.SetVector(MeshRenderer::kCorner, {1, 0, 0, 0});
  renderer.SetVector(MeshRenderer::kCorner, {0, 1, 0, 0});
  EXPECT_EQ(renderer.GetFloat("_Unused"), 3);
  EXPECT_EQ(renderer.GetVector(MeshRenderer::kCorner), (Vec4{0, 1, 0, 0}));
}

// The corner is set, so the fade alone holds the glow back; zero and a negative value must both do
// so.
TEST_F(MeshMaterialTest, WithoutAPositiveFadeTheMeshDrawsPlain) {
  MeshRenderer& renderer = Load();
  renderer.SetVector(MeshRenderer::kCorner, kCorners[1].uv);
  for (float fade : {0.0f, -0.5f}) {
    SCOPED_TRACE(fade);
    renderer.SetFloat(MeshRenderer::kCornerFade, fade);
    auto shot = Frame();
    for (const CornerPlace& c : kCorners) {
      const SDL_Color inside = PixelAt(shot.get(), c.insideX, c.insideY);
      EXPECT_NEAR(inside.r, 128, 2);
      EXPECT_NEAR(inside.b, 128, 2);
      EXPECT_EQ(Brightness(PixelAt(shot.get(), c.outsideX, c.outsideY)), 0) << "no glow sprite";
    }
  }
}

TEST_F(MeshMaterialTest, TheGlowIsWarmAndBrightestAtTheNamedCorner) {
  MeshRenderer& renderer = Load();
  renderer.SetFloat(MeshRenderer::kCornerFade, 0.65f);
  for (int named = 0; named < 4; ++named) {
    SCOPED_TRACE(named);
    renderer.SetVector(MeshRenderer::kCorner, kCorners[named].uv);
    auto shot = Frame();
    for (int other = 0; other < 4; ++other) {
      const CornerPlace& c = kCorners[other];
      const SDL_Color inside = PixelAt(shot.get(), c.insideX, c.insideY);
      const SDL_Color outside = PixelAt(shot.get(), c.outsideX, c.outsideY);
      if (other == named) {
        // Both parts of the glow meet here: the tinted mesh and the sprite lying over its corner.
        EXPECT_GT(Brightness(inside), 3 * 128 + 150);
        EXPECT_GT(inside.r, inside.b + 60) << "tinted towards the warm glow colour";
        // Outside the mesh only the sprite draws: glowColor at alpha 0.65.
        EXPECT_NEAR(outside.r, 166, 3);
        // The background is black, so the additive sprite shows by itself: 255, 128 and 64 times
        // 0.65 give about 166, 83 and 42.
        EXPECT_NEAR(outside.g, 83, 3);
        EXPECT_NEAR(outside.b, 42, 3);
      } else {
        // Any other corner is at least 1 away in uv, beyond the default glowRadius of 0.55, so its
        // vertex gets no tint.
        EXPECT_NEAR(inside.r, 128, 2) << "corner " << other << " stays plain";
        EXPECT_EQ(Brightness(outside), 0) << "corner " << other;
      }
    }
    // The tint fades with the distance from the corner: half way along the edge it is gone.
    const SDL_Color middle =
        PixelAt(shot.get(), (kCorners[named].insideX + 100) / 2, kCorners[named].insideY);
    EXPECT_LT(Brightness(middle),
              Brightness(PixelAt(shot.get(), kCorners[named].insideX, kCorners[named].insideY)));
  }
}

// The sample lies off the mesh on black and the glow's red is 255, so the red read back is the
// alpha itself: 0.3 gives 77.
TEST_F(MeshMaterialTest, TheSpritesAlphaIsTheFadeCappedAtOne) {
  MeshRenderer& renderer = Load();
  renderer.SetVector(MeshRenderer::kCorner, kCorners[2].uv);
  const std::pair<float, int> cases[] = {{0.3f, 77}, {1.0f, 255}, {1.4f, 255}, {3.0f, 255}};
  for (const auto& [fade, red] : cases) {
    renderer.SetFloat(MeshRenderer::kCornerFade, fade);
    auto shot = Frame();
    EXPECT_NEAR(PixelAt(shot.get(), kCorners[2].outsideX, kCorners[2].outsideY).r, red, 3)
        << "fade " << fade;
  }
}

TEST_F(MeshMaterialTest, TheSpriteSitsOnTheCornersVertexWhereverTheMeshMovedIt) {
  // Grid vertices are 0.05 apart in uv, so a radius of 0.01 tints the corner vertex alone and
  // leaves the sprite to be judged by itself.
  MeshRenderer& renderer = Load({{"glowRadius", 0.01}});  // the tint reaches no pixel tested
  renderer.SetVector(MeshRenderer::kCorner, kCorners[3].uv);
  renderer.SetFloat(MeshRenderer::kCornerFade, 1);
  // The lower left corner (uv 0, 0) pulled to (40, 0): the rest of the card is left as it was.
  renderer.mesh.vertices[0] = {40, 0, 0};
  auto shot = Frame();
  EXPECT_EQ(Brightness(PixelAt(shot.get(), kCorners[3].outsideX, kCorners[3].outsideY)), 0);
  // Mesh point (40, 0) is pixel (140, 100), so the sprite spans 120 to 160 across and 80 to 120
  // down. Pixel (155, 85) is inside it, and (170, 85) is past its right edge.
  const SDL_Color lit = PixelAt(shot.get(), 140 + 15, 100 - 15);  // in the sprite, on the mesh
  EXPECT_NEAR(lit.r, 255, 2);
  EXPECT_NEAR(lit.g, 128 + 128, 3);
  EXPECT_NEAR(lit.b, 128 + 64, 3);
  EXPECT_NEAR(PixelAt(shot.get(), 140 + 30, 100 - 15).r, 128, 2) << "past the sprite's edge";
}

TEST_F(MeshMaterialTest, DrawingTheGlowEveryFrameKeepsItsScratchSpace) {
  MeshRenderer& renderer = Load();
  renderer.SetVector(MeshRenderer::kCorner, kCorners[0].uv);
  renderer.SetFloat(MeshRenderer::kCornerFade, 0.5f);
  Frame();
  // Read after one frame with the glow on, because that frame grows both vertex arrays; each must
  // hold the grid's 441 vertices.
  const size_t capacity = renderer.scratchCapacity();
  EXPECT_GE(capacity, 2 * renderer.mesh.vertices.size());
  for (int i = 0; i < 5; ++i) {
    // The fade runs from 0.4 to 1.2 while the corner changes and the mesh narrows by 2% a round,
    // so the arrays are reused with different contents each time.
    renderer.SetFloat(MeshRenderer::kCornerFade, 0.4f + 0.2f * static_cast<float>(i));
    renderer.SetVector(MeshRenderer::kCorner, kCorners[i % 4].uv);
    for (Vec3& v : renderer.mesh.vertices) v.x *= 0.98f;
    Frame();
  }
  EXPECT_EQ(renderer.scratchCapacity(), capacity);
}

// The falloff divides by glowRadius, so zero is refused there, while a glowSize of zero is allowed
// and only a negative one fails. The error leaves Load before the mesh is filled.
TEST_F(MeshMaterialTest, GlowSettingsOutOfRangeAreErrors) {
  for (const nlohmann::json& settings :
       {nlohmann::json{{"glowRadius", 0}}, nlohmann::json{{"glowSize", -1}}}) {
    EXPECT_THROW(Load(settings), SceneError) << settings.dump();
  }
}

}  // namespace
}  // namespace Kelo::Platform
