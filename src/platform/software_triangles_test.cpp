// Our triangle filler against SDL_RenderGeometry, both on SDL's software renderer over the
// same background, on a table of meshes; and the layer's and the CPU pixels' bookkeeping.
#include "platform/software_triangles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/renderer.h"
#include "platform/test_support.h"
#include "platform/triangle_test_support.h"
#include "platform/triangle_layer.h"

namespace Kelo::Platform {
namespace {

using Testing::Grid;
using Testing::TestMesh;
using Testing::UniqueSurface;

constexpr int kScreenW = 160, kScreenH = 120;

// A 64 x 64 picture with smooth colours (so that a sub-pixel difference in where a vertex
// lands changes a pixel only a little), a transparent hole, a half-transparent band, and a
// bright corner mark that shows which way up it is drawn.
SDL_Surface* MakeSourcePicture() {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < 64; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < 64; ++x) {
      Uint32 a = 255;
      const int hx = x - 40, hy = y - 24;
      if (hx * hx + hy * hy < 64) a = 0;
      else if (y >= 44 && y < 52) a = 128;
      Uint32 r = static_cast<Uint32>(x * 4), g = static_cast<Uint32>(y * 4), b = 200 - static_cast<Uint32>(x + y);
      if (x < 8 && y < 8) r = g = b = 255;
      row[x] = (a << 24) | (r << 16) | (g << 8) | b;
    }
  }
  return s;
}

// An opaque, uneven background, so that a blending error shows.
void PaintBackground(SDL_Surface* screen) {
  for (int y = 0; y < screen->h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(screen->pixels) + y * screen->pitch);
    for (int x = 0; x < screen->w; ++x)
      row[x] = 0xFF000000u | static_cast<Uint32>((x * 255 / screen->w) << 16) |
               static_cast<Uint32>(((x + y) % 32) * 6 << 8) | static_cast<Uint32>(y * 255 / screen->h);
  }
}

SDL_Color White(float, float) { return {255, 255, 255, 255}; }

struct MeshCase {
  std::string name;
  TestMesh mesh;
  BlendMode blend = BlendMode::Alpha;
  std::optional<SDL_Rect> clip;
};

// Pixels (of 160 x 120) allowed to differ by more than 24 in a channel: a pixel centre exactly
// on an edge may fall to the other triangle.
constexpr long kAllowedDiffering = 8;

std::vector<MeshCase> Cases() {
  std::vector<MeshCase> cases;
  // Turned a little: SDL draws an axis-aligned pair of triangles as a scaled blit instead.
  cases.push_back({"flat quad", Grid(1, 1, [](float u, float v) { return SDL_FPoint{20 + 120 * u - 4 * v, 12 + 96 * v + 3 * u}; }, White),
                   BlendMode::Alpha, std::nullopt});
  // A card pulled by its lower right corner: rows lean and stretch, at fractional places.
  cases.push_back({"bent card",
                   Grid(10, 12,
                        [](float u, float v) {
                          const float lift = u * v;
                          return SDL_FPoint{30.3f + 90.0f * u + 18.0f * lift * lift, 8.6f + 100.0f * v - 22.0f * lift * u};
                        },
                        [](float, float) { return SDL_Color{230, 210, 255, 255}; }),
                   BlendMode::Alpha, std::nullopt});
  // Folded over at u = 0.6: the far side's triangles face away and lie over the near side's,
  // half transparent, so the order of blending shows.
  cases.push_back({"fold facing away",
                   Grid(10, 3,
                        [](float u, float v) {
                          const float x = u < 0.6f ? 10 + 200 * u : 130 - 140 * (u - 0.6f);
                          return SDL_FPoint{x, 20 + 80 * v + 6 * u};
                        },
                        [](float, float) { return SDL_Color{255, 255, 255, 170}; }),
                   BlendMode::Alpha, std::nullopt});
  MeshCase degenerate{"degenerate triangles", {}, BlendMode::Alpha, std::nullopt};
  degenerate.mesh.vertices = {{{20, 20}, {255, 255, 255, 255}, {0, 0}},  {{100, 20}, {255, 255, 255, 255}, {1, 0}},
                              {{60, 20}, {255, 255, 255, 255}, {0.5f, 0}}, {{20, 100}, {255, 255, 255, 255}, {0, 1}},
                              {{140, 110}, {255, 255, 255, 255}, {1, 1}}};
  degenerate.mesh.indices = {0, 1, 2,  // on one line
                             3, 3, 4,  // a repeated vertex
                             0, 0, 0,  // a point
                             0, 1, 3,  // one real triangle
                             1, 4, 3};
  cases.push_back(degenerate);
  // Larger than the screen on every side, then also inside a clip rectangle.
  auto beyond = [](float u, float v) { return SDL_FPoint{-50 + 260 * u, -40 + 200 * v - 30 * u}; };
  cases.push_back({"beyond the screen's edges", Grid(4, 4, beyond, White), BlendMode::Alpha, std::nullopt});
  cases.push_back({"clipped", Grid(4, 4, beyond, White), BlendMode::Alpha, SDL_Rect{25, 15, 90, 70}});
  // Colours and alpha that vary per vertex, as the corner glow's tint does.
  auto graded = [](float u, float v) {
    return SDL_Color{static_cast<Uint8>(255 - 150 * u), static_cast<Uint8>(120 + 135 * v), static_cast<Uint8>(255 * u * v),
                     static_cast<Uint8>(255 - 200 * u * (1 - v))};
  };
  auto tilted = [](float u, float v) { return SDL_FPoint{30 + 100 * u - 10 * v, 10 + 90 * v + 12 * u}; };
  cases.push_back({"colour and alpha per vertex", Grid(3, 3, tilted, graded), BlendMode::Alpha, std::nullopt});
  cases.push_back({"additive, colour per vertex", Grid(3, 3, tilted, graded), BlendMode::Additive, std::nullopt});
  return cases;
}

class SoftwareTrianglesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    screen_.reset(SDL_CreateRGBSurfaceWithFormat(0, kScreenW, kScreenH, 32, SDL_PIXELFORMAT_ARGB8888));
    sdl_ = SDL_CreateSoftwareRenderer(screen_.get());
    ASSERT_NE(sdl_, nullptr) << SDL_GetError();
    renderer_ = std::make_unique<Renderer>(sdl_, content_.root());
    texture_ = renderer_->AdoptSprite("art/source.png", false, MakeSourcePicture(), "");
    ASSERT_NE(texture_, nullptr);
  }
  void TearDown() override {
    layer_.reset();
    renderer_.reset();
    if (sdl_) SDL_DestroyRenderer(sdl_);
  }

  // The screen after drawing `c` over the background, with SDL or through our layer.
  UniqueSurface Draw(const MeshCase& c, bool ours) {
    PaintBackground(screen_.get());
    if (c.clip) renderer_->SetClip(Rect{float(c.clip->x), float(c.clip->y), float(c.clip->w), float(c.clip->h)});
    renderer_->DrawTriangles(texture_, c.mesh.vertices, c.mesh.indices, c.blend, ours ? layer_.get() : nullptr);
    renderer_->SetClip(std::nullopt);
    SDL_RenderFlush(sdl_);
    return UniqueSurface(SDL_ConvertSurfaceFormat(screen_.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  }

  Testing::TempContent content_;
  UniqueSurface screen_;
  SDL_Renderer* sdl_ = nullptr;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<TriangleLayer> layer_ = std::make_unique<TriangleLayer>();
  const Texture* texture_ = nullptr;
};

TEST_F(SoftwareTrianglesTest, DrawsWhatSdlRenderGeometryDraws) {
  ASSERT_TRUE(renderer_->software());
  UniqueSurface background(SDL_ConvertSurfaceFormat(screen_.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  PaintBackground(background.get());
  for (const MeshCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    const UniqueSurface expected = Draw(c, false);
    const UniqueSurface actual = Draw(c, true);
    const auto difference = Testing::ComparePictures(actual.get(), expected.get(), 24);
    EXPECT_LE(difference.differing, kAllowedDiffering) << "largest channel difference " << difference.largest;
    // Both drew the mesh: a comparison of two untouched backgrounds would prove nothing.
    EXPECT_GT(Testing::ComparePictures(expected.get(), background.get(), 24).differing, 1000);
    if (c.clip) {  // nothing outside the clip
      for (int y = 0; y < kScreenH; y += 3)
        for (int x = 0; x < kScreenW; x += 3) {
          const SDL_Point p{x, y};
          if (SDL_PointInRect(&p, &*c.clip)) continue;
          const SDL_Color a = Testing::PixelAt(actual.get(), x, y), b = Testing::PixelAt(background.get(), x, y);
          ASSERT_TRUE(a.r == b.r && a.g == b.g && a.b == b.b) << x << "," << y;
        }
    }
  }
}

// The CPU copy of the picture is made once and counted in the sprite budget until the sprite is
// unloaded; the layer's texture is kept while the mesh fits it and grows when it does not.
TEST_F(SoftwareTrianglesTest, KeepsItsPixelsInTheBudgetAndItsLayerBetweenFrames) {
  const std::size_t textureBytes = 64 * 64 * 4;
  EXPECT_EQ(renderer_->spriteBytes(), textureBytes);
  const MeshCase small = Cases()[1];
  Draw(small, true);
  EXPECT_EQ(renderer_->spriteBytes(), 2 * textureBytes);
  const int width = layer_->width(), height = layer_->height();
  EXPECT_GT(width, 0);
  for (int i = 0; i < 3; ++i) Draw(small, true);
  EXPECT_EQ(renderer_->spriteBytes(), 2 * textureBytes);  // read back once, not per frame
  EXPECT_EQ(layer_->width(), width);
  EXPECT_EQ(layer_->height(), height);
  Draw(Cases()[4], true);  // the whole screen
  EXPECT_GE(layer_->width(), kScreenW);
  EXPECT_GE(layer_->height(), kScreenH);

  renderer_->SetSpriteBudget(0);
  for (std::uint64_t i = 0; i < Renderer::kIdleFrames + 2; ++i) renderer_->EndFrame();
  EXPECT_EQ(renderer_->spriteBytes(), 0u);  // both the texture and its pixels went
}

}  // namespace
}  // namespace Kelo::Platform
