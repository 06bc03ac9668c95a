/*
 * Draws copies and fills over a painted backdrop and compares the resulting surfaces pixel by
 * pixel. The reference is SDL's software renderer for the main copy test and the fill test, while
 * the clip and RGB888 tests compare our own draws with each other. One table of cases feeds the
 * copy tests, and two of them pick entries from it by index. Each draw starts on a fresh screen
 * with the same backdrop, so differences come from the draw alone.
 */
#include "platform/quad_blit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/test_support.h"

namespace Kelo::Platform {
namespace {

using Testing::UniqueSurface;

constexpr int kScreenW = 64, kScreenH = 48;

// A picture whose every texel differs from its neighbours, with opaque, clear and partly
// transparent texels, so that a sampling or blending fault shows.
UniqueSurface MakeBlitPicture(int w, int h) {
  UniqueSurface picture(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
  auto* texels = static_cast<std::uint32_t*>(picture->pixels);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Red and green ramp from 0 to 255 across the picture; dividing by w - 1 and h - 1 means
      // both sizes must be above 1.
      const std::uint32_t r = static_cast<std::uint32_t>(x * 255 / (w - 1));
      const std::uint32_t g = static_cast<std::uint32_t>(y * 255 / (h - 1));
      const std::uint32_t b = static_cast<std::uint32_t>((x * 37 + y * 91) & 0xFF);
      std::uint32_t a = static_cast<std::uint32_t>((x * 29 + y * 53) & 0xFF);
      if ((x + y) % 5 == 0) a = 255;
      // Comes after the opaque rule and wins over it: texel (4, 6) is made opaque because 10 % 5
      // is 0, then clear because 24 % 7 is 3.
      if ((x * y) % 7 == 3) a = 0;
      texels[y * picture->pitch / 4 + x] = (a << 24) | (r << 16) | (g << 8) | b;
    }
  return picture;
}

// What the screen holds before each draw: a pattern, opaque.
void PaintBackdrop(SDL_Surface* screen) {
  // The factors are fitted to a 64 by 48 screen: the channels peak at 63 * 4 = 252, 47 * 5 = 235
  // and (63 + 47) * 2 = 220. A larger screen could spill one channel into the next.
  for (int y = 0; y < screen->h; ++y)
    for (int x = 0; x < screen->w; ++x) {
      auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(screen->pixels) + y * screen->pitch);
      row[x] = 0xFF000000u | (static_cast<std::uint32_t>(x * 4) << 16) | (static_cast<std::uint32_t>(y * 5) << 8) |
               static_cast<std::uint32_t>((x + y) * 2);
    }
}

// One copy, described so that both SDL and BlitQuad can be given it. The target rectangle is in
// floats because SDL's call takes them; our side cuts it to whole pixels.
struct BlitCase {
  const char* name;
  SDL_Rect from;
  SDL_FRect to;
  // SDL_RendererFlip bits, held as an int so that two of them can be combined with |.
  int flip;
  SDL_Color tint;
  BlitBlend blend;
  BlitSampling sampling;
};

// SDL's own picture of the copy, on its software renderer over the same backdrop.
UniqueSurface DrawnBySdl(SDL_Surface* picture, const BlitCase& c) {
  UniqueSurface screen(SDL_CreateRGBSurfaceWithFormat(0, kScreenW, kScreenH, 32, SDL_PIXELFORMAT_ARGB8888));
  PaintBackdrop(screen.get());
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(screen.get());
  SDL_Texture* texture = SDL_CreateTextureFromSurface(sdl, picture);
  SDL_SetTextureScaleMode(texture, c.sampling == BlitSampling::Linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  SDL_SetTextureBlendMode(texture, c.blend == BlitBlend::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
  SDL_SetTextureColorMod(texture, c.tint.r, c.tint.g, c.tint.b);
  SDL_SetTextureAlphaMod(texture, c.tint.a);
  SDL_RenderCopyExF(sdl, texture, &c.from, &c.to, 0, nullptr, static_cast<SDL_RendererFlip>(c.flip));
  // SDL may queue the copy, so the flush makes it reach the surface while the texture still
  // exists. The surface outlives the renderer and is what the caller compares.
  SDL_RenderFlush(sdl);
  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(sdl);
  return screen;
}

// Takes the same case as DrawnBySdl, plus a clip that defaults to the whole screen.
UniqueSurface DrawnByUs(SDL_Surface* picture, const BlitCase& c, SDL_Rect clip = {0, 0, kScreenW, kScreenH}) {
  UniqueSurface screen(SDL_CreateRGBSurfaceWithFormat(0, kScreenW, kScreenH, 32, SDL_PIXELFORMAT_ARGB8888));
  PaintBackdrop(screen.get());
  QuadBlit quad;
  quad.from = c.from;
  // The casts cut towards zero, so a left edge of -10.7 becomes -10, where rounding down would
  // give -11 and shift the picture by a pixel.
  quad.to = {static_cast<int>(c.to.x), static_cast<int>(c.to.y), static_cast<int>(c.to.w), static_cast<int>(c.to.h)};
  quad.flipX = (c.flip & SDL_FLIP_HORIZONTAL) != 0;
  quad.flipY = (c.flip & SDL_FLIP_VERTICAL) != 0;
  quad.tint = c.tint;
  quad.blend = c.blend;
  quad.sampling = c.sampling;
  // SDL counts pitch in bytes and BlitPicture in pixels, hence the division by the four bytes of a
  // texel.
  const BlitPicture source{static_cast<const std::uint32_t*>(picture->pixels), picture->w, picture->h,
                           picture->pitch / 4};
  BlitQuad(screen.get(), clip, source, quad);
  return screen;
}

constexpr SDL_Color kWhite{255, 255, 255, 255};
constexpr SDL_Color kTint{200, 150, 90, 170};
constexpr auto kOver = BlitBlend::Over;
constexpr auto kAdd = BlitBlend::Additive;
constexpr auto kLinear = BlitSampling::Linear;
constexpr auto kNearest = BlitSampling::Nearest;

// Entries 0, 3, 7 and 11 are used by index in the clip test, and 3 again in the RGB888 test, so
// new cases belong at the end. Between them the cases cover growing and shrinking, flips,
// sub-rectangles, both blends, both samplings and targets that reach past the screen.
const BlitCase kBlitCases[] = {
    {"up", {0, 0, 16, 12}, {5, 4, 40, 30}, SDL_FLIP_NONE, kWhite, kOver, kLinear},
    {"down", {0, 0, 16, 12}, {9, 7, 7, 5}, SDL_FLIP_NONE, kWhite, kOver, kLinear},
    {"uneven", {0, 0, 16, 12}, {3.6f, 2.9f, 21.7f, 37.2f}, SDL_FLIP_NONE, kTint, kOver, kLinear},
    {"past every edge", {0, 0, 16, 12}, {-10.7f, -6.3f, 90.5f, 66.2f}, SDL_FLIP_NONE, kTint, kOver, kLinear},
    {"past one edge", {0, 0, 16, 12}, {30, 20, 45, 35}, SDL_FLIP_NONE, kWhite, kAdd, kLinear},
    {"flipped across", {0, 0, 16, 12}, {5, 4, 40, 30}, SDL_FLIP_HORIZONTAL, kTint, kOver, kLinear},
    {"flipped upright", {0, 0, 16, 12}, {5, 4, 40, 30}, SDL_FLIP_VERTICAL, kWhite, kOver, kLinear},
    {"flipped both, past edges", {0, 0, 16, 12}, {-7, -5, 75, 59}, SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL, kTint,
     kAdd, kLinear},
    {"additive tinted", {0, 0, 16, 12}, {5, 4, 50, 33}, SDL_FLIP_NONE, kTint, kAdd, kLinear},
    {"sub-rectangle", {3, 2, 8, 6}, {10, 8, 37, 29}, SDL_FLIP_NONE, kTint, kOver, kLinear},
    {"sub-rectangle down", {3, 2, 12, 9}, {10, 8, 5, 4}, SDL_FLIP_NONE, kWhite, kAdd, kLinear},
    {"nearest up", {0, 0, 16, 12}, {5, 4, 43, 31}, SDL_FLIP_NONE, kTint, kOver, kNearest},
    {"nearest down", {2, 1, 14, 11}, {5, 4, 9, 6}, SDL_FLIP_NONE, kWhite, kAdd, kNearest},
    {"nearest flipped past edges", {0, 0, 16, 12}, {-9, -3, 80, 57}, SDL_FLIP_HORIZONTAL, kTint, kOver, kNearest},
};

TEST(QuadBlitTest, DrawsWhatSdlsSoftwareRendererDraws) {
  UniqueSurface picture = MakeBlitPicture(16, 12);
  for (const BlitCase& c : kBlitCases) {
    UniqueSurface expected = DrawnBySdl(picture.get(), c);
    UniqueSurface actual = DrawnByUs(picture.get(), c);
    // The 2 matches the level or two per channel that quad_blit.h allows between the two blitters;
    // the tests that expect equal pictures pass 0.
    const auto difference = Testing::ComparePictures(actual.get(), expected.get(), 2);
    EXPECT_EQ(difference.differing, 0) << c.name << ": largest difference " << difference.largest;
  }
}

// A clip narrows what is drawn, not where the picture falls: inside it, the unclipped picture;
// outside it, the backdrop untouched.
TEST(QuadBlitTest, AClipCutsThePictureWithoutMovingIt) {
  UniqueSurface picture = MakeBlitPicture(16, 12);
  // Covers x 13 to 35 and y 9 to 25, which lies inside the target of each case used below, so the
  // clip cuts all four sides.
  const SDL_Rect clip{13, 9, 23, 17};
  UniqueSurface backdrop(SDL_CreateRGBSurfaceWithFormat(0, kScreenW, kScreenH, 32, SDL_PIXELFORMAT_ARGB8888));
  PaintBackdrop(backdrop.get());
  for (const BlitCase& c : {kBlitCases[0], kBlitCases[3], kBlitCases[7], kBlitCases[11]}) {
    UniqueSurface whole = DrawnByUs(picture.get(), c);
    UniqueSurface clipped = DrawnByUs(picture.get(), c, clip);
    int wrong = 0;
    for (int y = 0; y < kScreenH; ++y)
      for (int x = 0; x < kScreenW; ++x) {
        const SDL_Point p{x, y};
        // SDL_PointInRect leaves out the right and bottom edges, so x = 36 already counts as
        // outside and must still show the backdrop.
        const SDL_Color want = Testing::PixelAt(SDL_PointInRect(&p, &clip) ? whole.get() : backdrop.get(), x, y);
        const SDL_Color got = Testing::PixelAt(clipped.get(), x, y);
        // Adds at most one per pixel, however many of its channels differ. Alpha is not compared.
        wrong += want.r != got.r || want.g != got.g || want.b != got.b;
      }
    EXPECT_EQ(wrong, 0) << c.name;
  }
}

// The same copy on an RGB888 screen (a window's surface) gives the same colours.
TEST(QuadBlitTest, DrawsTheSameOnAScreenWithoutAlpha) {
  UniqueSurface picture = MakeBlitPicture(16, 12);
  // This case has no flip and uses Over and Linear, which are QuadBlit's defaults; that is why
  // only three fields are filled in below. Another case would need the rest set too.
  const BlitCase& c = kBlitCases[3];
  UniqueSurface expected = DrawnByUs(picture.get(), c);
  UniqueSurface screen(SDL_CreateRGBSurfaceWithFormat(0, kScreenW, kScreenH, 32, SDL_PIXELFORMAT_RGB888));
  PaintBackdrop(screen.get());
  QuadBlit quad;
  quad.from = c.from;
  // The case's rectangle after the casts in DrawnByUs: -10.7, -6.3, 90.5 and 66.2 cut towards
  // zero.
  quad.to = {-10, -6, 90, 66};
  quad.tint = c.tint;
  const BlitPicture source{static_cast<const std::uint32_t*>(picture->pixels), picture->w, picture->h, picture->pitch / 4};
  ASSERT_TRUE(CanBlitQuad(screen.get(), quad));
  BlitQuad(screen.get(), {0, 0, kScreenW, kScreenH}, source, quad);
  // Both pictures come from BlitQuad, so SDL's differing roundings play no part and the colours
  // must be equal.
  EXPECT_EQ(Testing::ComparePictures(screen.get(), expected.get(), 0).differing, 0);

  // The quad is the one accepted above, so the refusal can only come from the target's 16-bit
  // pixels.
  UniqueSurface indexed(SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 16, SDL_PIXELFORMAT_RGB565));
  EXPECT_FALSE(CanBlitQuad(indexed.get(), quad)) << "only 32-bit xRGB targets";
}

// Blended solid rectangles, against SDL's blended fill (exact), cut by the screen and a clip.
TEST(QuadBlitTest, FillsAsSdlsBlendedRectangleFill) {
  struct FillCase {
    SDL_FRect rect;
    SDL_Color color;
    BlitBlend blend;
    SDL_Rect clip;
  };
  // The second rectangle hangs over the left and bottom edges with fractions in all its numbers;
  // the last is cut on every side by a clip lying inside it.
  const FillCase cases[] = {
      {{0, 0, kScreenW, kScreenH}, {14, 20, 36, 115}, kOver, {0, 0, kScreenW, kScreenH}},
      {{-5.5f, 3.7f, 30.9f, 70.2f}, {250, 120, 7, 201}, kOver, {0, 0, kScreenW, kScreenH}},
      {{10.2f, 5, 41, 23}, {90, 200, 180, 77}, kAdd, {0, 0, kScreenW, kScreenH}},
      {{3, 2, 55, 40}, {255, 255, 255, 30}, kOver, {11, 7, 17, 9}},
  };
  for (const FillCase& c : cases) {
    UniqueSurface expected(SDL_CreateRGBSurfaceWithFormat(0, kScreenW, kScreenH, 32, SDL_PIXELFORMAT_ARGB8888));
    PaintBackdrop(expected.get());
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(expected.get());
    // SDL gets the clip as renderer state, FillQuad as an argument.
    SDL_RenderSetClipRect(sdl, &c.clip);
    SDL_SetRenderDrawBlendMode(sdl, c.blend == kAdd ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(sdl, c.color.r, c.color.g, c.color.b, c.color.a);
    SDL_RenderFillRectF(sdl, &c.rect);
    SDL_RenderFlush(sdl);
    SDL_DestroyRenderer(sdl);

    UniqueSurface actual(SDL_CreateRGBSurfaceWithFormat(0, kScreenW, kScreenH, 32, SDL_PIXELFORMAT_ARGB8888));
    PaintBackdrop(actual.get());
    // Cut towards zero as for the copies: -5.5, 3.7, 30.9, 70.2 becomes -5, 3, 30, 70.
    const SDL_Rect rect{static_cast<int>(c.rect.x), static_cast<int>(c.rect.y), static_cast<int>(c.rect.w),
                        static_cast<int>(c.rect.h)};
    FillQuad(actual.get(), c.clip, rect, c.color, c.blend);
    const auto difference = Testing::ComparePictures(actual.get(), expected.get(), 0);
    EXPECT_EQ(difference.differing, 0) << "fill at " << c.rect.x << "," << c.rect.y << ": largest "
                                       << difference.largest;
  }
}

}  // namespace
}  // namespace Kelo::Platform
