// Meshes filled straight onto the software renderer's surface against SDL_RenderGeometry on
// the same surface, over the same background: both blends, colours, overlapping triangles,
// clipping and half-transparent texels, on both 32-bit screen formats.
#include "platform/direct_triangles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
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

constexpr int kDirectW = 150, kDirectH = 110;

// 48 x 48: colours that change smoothly, a transparent disc, a band of alpha 96 and a column of
// alpha 200, so that blending with SDL's rounding is seen on every channel.
SDL_Surface* MakeDirectSource() {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 48, 48, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < 48; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < 48; ++x) {
      Uint32 a = 255;
      if ((x - 30) * (x - 30) + (y - 14) * (y - 14) < 36) a = 0;
      else if (y >= 32 && y < 40) a = 96;
      else if (x >= 6 && x < 12) a = 200;
      const Uint32 r = static_cast<Uint32>(x * 5), g = static_cast<Uint32>(255 - y * 5), b = static_cast<Uint32>((x + y) * 2);
      row[x] = (a << 24) | (r << 16) | (g << 8) | b;
    }
  }
  return s;
}

// Opaque where SDL's window surfaces are; uneven colour and, on ARGB8888, uneven alpha, which
// SDL_BLENDMODE_BLEND changes too.
void PaintDirectBackground(SDL_Surface* screen) {
  for (int y = 0; y < screen->h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(screen->pixels) + y * screen->pitch);
    for (int x = 0; x < screen->w; ++x)
      row[x] = (static_cast<Uint32>(128 + (x * 127) / screen->w) << 24) | static_cast<Uint32>((x * 255 / screen->w) << 16) |
               static_cast<Uint32>(((x * 3 + y) % 64) * 4 << 8) | static_cast<Uint32>(y * 255 / screen->h);
  }
}

struct DirectCase {
  std::string name;
  TestMesh mesh;
  BlendMode blend;
  std::optional<SDL_Rect> clip;
  // Channel difference allowed on every pixel: 0 where SDL's arithmetic is followed exactly;
  // colours per vertex are interpolated by SDL in its own fixed point, a step or two from ours.
  int tolerance;
};

std::vector<DirectCase> DirectCases() {
  auto leaning = [](float u, float v) { return SDL_FPoint{22.4f + 100 * u - 9 * v, 8.7f + 88 * v + 11 * u * u}; };
  auto white = [](float, float) { return SDL_Color{255, 255, 255, 255}; };
  auto tint = [](float, float) { return SDL_Color{200, 150, 255, 180}; };
  auto graded = [](float u, float v) {
    return SDL_Color{static_cast<Uint8>(255 - 160 * u), static_cast<Uint8>(90 + 165 * v), static_cast<Uint8>(255 * u * v),
                     static_cast<Uint8>(255 - 190 * u * (1 - v))};
  };
  // Folded back over itself at u = 0.55: the far side faces away and lies over the near side.
  auto folded = [](float u, float v) {
    const float x = u < 0.55f ? 8 + 190 * u : 112.5f - 150 * (u - 0.55f);
    return SDL_FPoint{x, 12 + 86 * v + 5 * u};
  };
  auto beyond = [](float u, float v) { return SDL_FPoint{-40 + 240 * u, -30 + 180 * v - 25 * u}; };
  return {
      {"opaque and half-transparent texels", Grid(4, 4, leaning, white), BlendMode::Alpha, std::nullopt, 0},
      {"one tint with alpha", Grid(4, 4, leaning, tint), BlendMode::Alpha, std::nullopt, 0},
      {"colour and alpha per vertex", Grid(3, 3, leaning, graded), BlendMode::Alpha, std::nullopt, 3},
      {"fold, half transparent", Grid(8, 8, folded, tint), BlendMode::Alpha, std::nullopt, 0},
      {"additive, one tint", Grid(4, 4, leaning, tint), BlendMode::Additive, std::nullopt, 0},
      {"additive, colour per vertex", Grid(3, 3, leaning, graded), BlendMode::Additive, std::nullopt, 3},
      {"additive fold", Grid(8, 8, folded, white), BlendMode::Additive, std::nullopt, 0},
      {"beyond the edges, clipped", Grid(4, 4, beyond, tint), BlendMode::Alpha, SDL_Rect{20, 14, 85, 66}, 0},
  };
}

// Pixels (of 150 x 110) that may differ beyond the case's tolerance: where a pixel centre lies
// exactly on an edge, or a texel coordinate exactly on a texel's border, SDL's arithmetic and
// ours may pick the other side.
constexpr long kDirectAllowedDiffering = 12;

class DirectTrianglesTest : public ::testing::TestWithParam<Uint32> {
 protected:
  void SetUp() override {
    screen_.reset(SDL_CreateRGBSurfaceWithFormat(0, kDirectW, kDirectH, 32, GetParam()));
    sdl_ = SDL_CreateSoftwareRenderer(screen_.get());
    ASSERT_NE(sdl_, nullptr) << SDL_GetError();
    renderer_ = std::make_unique<Renderer>(sdl_, content_.root(), screen_.get());
    texture_ = renderer_->AdoptSprite("art/direct.png", false, MakeDirectSource(), "");
    ASSERT_NE(texture_, nullptr);
  }
  void TearDown() override {
    layer_.reset();
    renderer_.reset();
    if (sdl_) SDL_DestroyRenderer(sdl_);
  }

  // The screen's pixels after drawing `c` over the background, by SDL or by us.
  std::vector<Uint32> Draw(const DirectCase& c, bool ours) {
    PaintDirectBackground(screen_.get());
    if (c.clip) renderer_->SetClip(Rect{float(c.clip->x), float(c.clip->y), float(c.clip->w), float(c.clip->h)});
    renderer_->DrawTriangles(texture_, c.mesh.vertices, c.mesh.indices, c.blend, ours ? layer_.get() : nullptr);
    renderer_->SetClip(std::nullopt);
    SDL_RenderFlush(sdl_);
    std::vector<Uint32> pixels;
    for (int y = 0; y < kDirectH; ++y) {
      const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(screen_->pixels) + y * screen_->pitch);
      pixels.insert(pixels.end(), row, row + kDirectW);
    }
    return pixels;
  }

  // The largest difference of a channel between two pixels; alpha only where the screen has it.
  int Difference(Uint32 a, Uint32 b) const {
    const int channels = GetParam() == SDL_PIXELFORMAT_ARGB8888 ? 4 : 3;
    int largest = 0;
    for (int k = 0; k < channels; ++k)
      largest = std::max(largest, std::abs(static_cast<int>((a >> (8 * k)) & 0xFF) - static_cast<int>((b >> (8 * k)) & 0xFF)));
    return largest;
  }

  Testing::TempContent content_;
  UniqueSurface screen_;
  SDL_Renderer* sdl_ = nullptr;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<TriangleLayer> layer_ = std::make_unique<TriangleLayer>();
  const Texture* texture_ = nullptr;
};

TEST_P(DirectTrianglesTest, DrawsWhatSdlRenderGeometryDraws) {
  ASSERT_NE(renderer_->DirectTarget(), nullptr);
  PaintDirectBackground(screen_.get());
  std::vector<Uint32> background;
  for (int y = 0; y < kDirectH; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(screen_->pixels) + y * screen_->pitch);
    background.insert(background.end(), row, row + kDirectW);
  }
  for (const DirectCase& c : DirectCases()) {
    SCOPED_TRACE(c.name);
    const std::vector<Uint32> expected = Draw(c, false), actual = Draw(c, true);
    long differing = 0, drawn = 0;
    int largest = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
      const int d = Difference(actual[i], expected[i]);
      if (d > c.tolerance) ++differing;
      largest = std::max(largest, d);
      if (Difference(expected[i], background[i]) > 8) ++drawn;
      if (c.clip) {
        const SDL_Point p{static_cast<int>(i) % kDirectW, static_cast<int>(i) / kDirectW};
        if (!SDL_PointInRect(&p, &*c.clip)) {
          ASSERT_EQ(actual[i], background[i]) << p.x << "," << p.y;
        }
      }
    }
    EXPECT_LE(differing, kDirectAllowedDiffering) << "largest channel difference " << largest;
    EXPECT_GT(drawn, 1500);  // both drew the mesh: two untouched backgrounds would prove nothing
  }
  EXPECT_EQ(layer_->width(), 0);  // drawn straight onto the screen, never through the layer
}

INSTANTIATE_TEST_SUITE_P(ScreenFormats, DirectTrianglesTest,
                         ::testing::Values(SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888),
                         [](const ::testing::TestParamInfo<Uint32>& format) {
                           return format.param == SDL_PIXELFORMAT_ARGB8888 ? std::string("ARGB8888") : std::string("RGB888");
                         });

// A render target set: the screen's pixels are not where drawing goes, so the layer draws.
TEST(DirectTrianglesFallback, UsesTheLayerWhileARenderTargetIsSet) {
  Testing::TempContent content;
  UniqueSurface screen(SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888));
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(screen.get());
  ASSERT_NE(sdl, nullptr);
  {
    Renderer renderer(sdl, content.root(), screen.get());
    const Texture* texture = renderer.AdoptSprite("art/direct.png", false, MakeDirectSource(), "");
    ASSERT_NE(texture, nullptr);
    UniqueTexture target(SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 64, 64));
    ASSERT_NE(renderer.SourcePixels(*texture), nullptr);  // read back before the target is set
    TriangleLayer layer;
    const TestMesh mesh = Grid(2, 2, [](float u, float v) { return SDL_FPoint{4 + 50 * u + 3 * v, 5 + 50 * v}; },
                                       [](float, float) { return SDL_Color{255, 255, 255, 255}; });
    ASSERT_EQ(SDL_SetRenderTarget(sdl, target.get()), 0);
    EXPECT_EQ(renderer.DirectTarget(), nullptr);
    renderer.DrawTriangles(texture, mesh.vertices, mesh.indices, BlendMode::Alpha, &layer);
    EXPECT_GT(layer.width(), 0);
    SDL_SetRenderTarget(sdl, nullptr);
  }
  SDL_DestroyRenderer(sdl);
}

}  // namespace
}  // namespace Kelo::Platform
