/*
 * Checks drawing mostly through whole scenes: a fixture writes pictures and a scene file into a
 * temporary content folder, loads the scene in a headless app, runs a frame and compares pixels of
 * the captured screen. The sprite cache is checked through byte counts, generations and look-ups
 * between frames. DirectTarget() is tested without an app, on SDL software renderers made over
 * plain surfaces. World y points up and screen y down, so in the fixture a world point (x, y)
 * lands at pixel (100 + x, 100 - y).
 */
#include "platform/renderer.h"

#include <gtest/gtest.h>

#include "platform/app.h"
#include "platform/mesh_renderer.h"
#include "platform/scene.h"
#include "platform/test_support.h"
#include "platform/sprite_preload.h"
#include "platform/text.h"
#include "runtime/scheduler.h"

namespace Kelo::Platform {
namespace {

using Testing::PixelAt;
using Testing::UniqueSurface;

// Alpha is not compared. The default tolerance absorbs rounding in blending; pass 0 where the
// colour must be exact.
bool Near(SDL_Color c, int r, int g, int b, int tolerance = 3) {
  return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance &&
         std::abs(c.b - b) <= tolerance;
}
std::string Show(SDL_Color c) {
  return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

// A 200 x 200 offscreen screen whose camera shows one world unit per pixel, origin at the centre.
class RendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Testing::WriteSolidPng(content_.root() / "art/white.png", 8, 8, {255, 255, 255, 255});
    Testing::WriteSolidPng(content_.root() / "art/red.png", 8, 8, {255, 0, 0, 255});
    AppOptions options = Testing::HeadlessApp(content_.root(), 200, 200);
    app_ = std::make_unique<App>(options);
  }
  // Adds the camera to its own copy of the objects. An orthographicSize of 100 is half the view's
  // height, so 200 units fall on 200 pixels. The black background lets a test read black as
  // nothing drawn there.
  Scene& Load(std::vector<nlohmann::json> objects) {
    objects.push_back(
        {{"name", "Camera"},
         {"transform", {{"position", {0, 0, -10}}}},
         {"components",
          {{{"type", "Camera"}, {"orthographicSize", 100}, {"backgroundColor", "#000000"}}}}});
    content_.WriteScene("draw", {{"objects", objects}});
    return app_->engine().scenes().Load("draw");
  }
  UniqueSurface Frame() {
    app_->Frame();
    return UniqueSurface(app_->Capture());
  }
  // The sprite reaches 20 units to each side of `at`: at (-50, 50) it covers pixels 30 to 70 both
  // ways. A type or size already in `settings` is overwritten.
  static nlohmann::json Sprite(const std::string& name, Vec2 at, nlohmann::json settings) {
    settings["type"] = "SpriteRenderer";
    settings["size"] = {40, 40};
    return {
        {"name", name}, {"transform", {{"position", {at.x, at.y}}}}, {"components", {settings}}};
  }

  // Declared before the app so that it is destroyed after it: members go in reverse order, and the
  // app has this folder as its content root.
  Testing::TempContent content_;
  std::unique_ptr<App> app_;
};

// Glow's sortingOrder of 1 draws it after Base. The other way round, the opaque red would cover
// the green and the overlap would not turn yellow.
TEST_F(RendererTest, SpritesTintGreyOutAndGlowAdditively) {
  Load({Sprite("Red", {-50, 50}, {{"sprite", "art/red.png"}}),
        Sprite("Grey", {50, 50}, {{"sprite", "art/red.png"}, {"greyscale", true}}),
        Sprite("Base", {-50, -50}, {{"sprite", "art/white.png"}, {"color", "#FF0000"}}),
        Sprite("Glow", {-40, -50},
               {{"sprite", "art/white.png"},
                {"color", "#00FF00"},
                {"blend", "additive"},
                {"sortingOrder", 1}}),
        Sprite("Half", {50, -50}, {{"sprite", "art/white.png"}, {"color", "#0000FF80"}})});
  auto shot = Frame();
  EXPECT_TRUE(Near(PixelAt(shot.get(), 50, 50), 255, 0, 0)) << Show(PixelAt(shot.get(), 50, 50));
  EXPECT_TRUE(Near(PixelAt(shot.get(), 150, 50), 76, 76, 76)) << Show(PixelAt(shot.get(), 150, 50));
  // Base covers x 30 to 70 and Glow 40 to 80: x = 55 lies in both, x = 35 in Base alone.
  EXPECT_TRUE(Near(PixelAt(shot.get(), 55, 150), 255, 255, 0))
      << "red + green overlap: " << Show(PixelAt(shot.get(), 55, 150));
  EXPECT_TRUE(Near(PixelAt(shot.get(), 35, 150), 255, 0, 0)) << Show(PixelAt(shot.get(), 35, 150));
  EXPECT_TRUE(Near(PixelAt(shot.get(), 150, 150), 0, 0, 128))
      << Show(PixelAt(shot.get(), 150, 150));
  EXPECT_TRUE(Near(PixelAt(shot.get(), 100, 100), 0, 0, 0)) << "the camera's background";
}

TEST_F(RendererTest, MeshOfTheCardGridDrawsAndFollowsRewrittenVertices) {
  Scene& scene =
      Load({{{"name", "Card"},
             {"components",
              {{{"type", "MeshRenderer"}, {"sprite", "art/white.png"}, {"color", "#00FF00"}}}}}});
  Mesh& mesh = scene.Find("Card")->GetComponent<MeshRenderer>()->mesh;
  // 20 x 20 cells need 21 x 21 = 441 vertices, and two triangles per cell make 20 x 20 x 6 = 2400
  // indices. The positions run from -40 to 40, which is pixels 60 to 140.
  constexpr int N = 20;
  for (int i = 0; i <= N; ++i)
    for (int j = 0; j <= N; ++j) {
      const Vec2 uv{0.05f * j, 0.05f * i};
      mesh.uv.push_back(uv);
      mesh.vertices.push_back({-40 + 80 * uv.x, -40 + 80 * uv.y, 0});
    }
  for (int i = 0; i < N; ++i)
    for (int j = 0; j < N; ++j) {
      // b is the cell's corner at row i, column j; b + 1 is the next column and b + N + 1 the next
      // row. The first cell gives the triangles 21, 22, 0 and 22, 1, 0.
      const int b = i * (N + 1) + j;
      mesh.indices.insert(mesh.indices.end(), {b + N + 1, b + N + 2, b, b + N + 2, b + 1, b});
    }
  ASSERT_EQ(mesh.vertices.size(), 441u);
  ASSERT_EQ(mesh.indices.size(), 2400u);

  auto shot = Frame();
  EXPECT_TRUE(Near(PixelAt(shot.get(), 100, 100), 0, 255, 0));
  EXPECT_TRUE(Near(PixelAt(shot.get(), 135, 65), 0, 255, 0));
  EXPECT_TRUE(Near(PixelAt(shot.get(), 150, 100), 0, 0, 0));

  // `mesh` refers to the component's own data, so the next frame draws the new positions with no
  // other call. The square moves to pixels 110 to 190, which takes in x = 150 and leaves x = 70.
  for (Vec3& v : mesh.vertices) v.x += 50;  // the deformer rewrites positions in place
  shot = Frame();
  EXPECT_TRUE(Near(PixelAt(shot.get(), 150, 100), 0, 255, 0));
  EXPECT_TRUE(Near(PixelAt(shot.get(), 70, 100), 0, 0, 0));

  // Valid indices run from 0 to 440. Only the last triangle, in a corner cell, is broken, while
  // the pixel checked is mid-square: it turns black only if the whole mesh is left out.
  mesh.indices.back() = 441;  // out of range: the mesh is refused, not drawn out of bounds
  shot = Frame();
  EXPECT_TRUE(Near(PixelAt(shot.get(), 150, 100), 0, 0, 0));
}

TEST_F(RendererTest, SpritesLoadFromSvgAndStayInsideTheContentFolder) {
  content_.WriteFile(
      "art/dot.svg",
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="30" height="20"><rect width="30" height="20" fill="#00f"/></svg>)");
  Renderer& renderer = app_->renderer();
  const Texture* dot = renderer.Sprite("art/dot.svg");
  ASSERT_NE(dot, nullptr);
  EXPECT_EQ(dot->width, 30);
  EXPECT_EQ(dot->height, 20);
  EXPECT_EQ(renderer.Sprite("art/dot.svg"), dot) << "cached";
  EXPECT_EQ(renderer.Sprite("../outside.png"), nullptr);
  // SetUp wrote this file, so the null comes from the refusal of the path and not from a failed
  // read.
  EXPECT_EQ(renderer.Sprite((content_.root() / "art/white.png").string()), nullptr)
      << "absolute paths are refused";
  EXPECT_EQ(renderer.Sprite("art/missing.png"), nullptr);
}

// A budget of one 8 x 8 sprite: the one not drawn for a while is unloaded, the one on screen is
// kept, and the unloaded one comes back, the same colour, when its object shows again.
TEST_F(RendererTest, SpritesPastTheBudgetAreUnloadedWhenIdleAndComeBackWhenShown) {
  Scene& scene = Load({Sprite("Red", {-50, 0}, {{"sprite", "art/red.png"}}),
                       Sprite("White", {50, 0}, {{"sprite", "art/white.png"}})});
  Renderer& renderer = app_->renderer();
  Testing::WriteSolidPng(content_.root() / "art/kept.png", 8, 8, {0, 0, 255, 255});
  ASSERT_NE(renderer.Sprite("art/kept.png"), nullptr);
  // Has to follow the look-up above, because it does nothing for a sprite that is not cached yet.
  renderer.KeepSprite("art/kept.png");
  renderer.SetSpriteBudget(8 * 8 * 4);
  Frame();
  const std::uint64_t before = renderer.generation();
  // A sprite stretched on the software renderer keeps its CPU pixels beside its texture (our
  // blitter draws from them), and the budget counts both.
  EXPECT_EQ(renderer.spriteBytes(), (2u * 2 + 1) * 8 * 8 * 4) << "both drawn: both kept though past the budget";

  scene.Find("White")->SetActive(false);
  for (std::uint64_t i = 0; i < Renderer::kIdleFrames + 2; ++i) app_->Frame();
  // Red counts twice, texture and CPU pixels, and the kept picture once: 3 x 256 = 768 bytes. That
  // is still past the budget of 256, since sprites in use or kept are not unloaded to meet it.
  EXPECT_EQ(renderer.spriteBytes(), (2u + 1) * 8 * 8 * 4);
  EXPECT_FALSE(renderer.HasSprite("art/white.png"));
  EXPECT_TRUE(renderer.HasSprite("art/red.png")) << "drawn every frame";
  EXPECT_TRUE(renderer.HasSprite("art/kept.png")) << "kept, though never drawn";
  EXPECT_NE(renderer.generation(), before);

  // White's texture is gone by now, so this frame has to load the file again for the pixel to be
  // white.
  scene.Find("White")->SetActive(true);
  UniqueSurface frame = Frame();
  EXPECT_TRUE(Near(PixelAt(frame.get(), 150, 100), 255, 255, 255)) << Show(PixelAt(frame.get(), 150, 100));
  EXPECT_TRUE(Near(PixelAt(frame.get(), 50, 100), 255, 0, 0)) << Show(PixelAt(frame.get(), 50, 100));
}

// A preloaded sprite is decoded off the main thread and cached before anything draws it; a
// missing one is cached as missing.
TEST_F(RendererTest, PreloadedSpritesAreCachedBeforeTheirFirstDraw) {
  Renderer& renderer = app_->renderer();
  auto& scheduler = app_->engine().scheduler();
  scheduler.Spawn(PreloadSprite(app_->engine(), "art/red.png"), "preload red");
  scheduler.Spawn(PreloadSprite(app_->engine(), "art/none.png"), "preload none");
  EXPECT_FALSE(renderer.HasSprite("art/red.png")) << "decoded on the asset loader";
  // Waiting finishes the decoding; the frame after it lets the spawned tasks go on and put their
  // results in the cache. Calling Sprite() before the checks would spoil them, as it loads on
  // demand.
  scheduler.WaitForWorkers();
  app_->Frame();
  EXPECT_TRUE(renderer.HasSprite("art/red.png"));
  EXPECT_TRUE(renderer.HasSprite("art/none.png"));
  EXPECT_EQ(renderer.Sprite("art/none.png"), nullptr);
  ASSERT_NE(renderer.Sprite("art/red.png"), nullptr);
  EXPECT_EQ(renderer.Sprite("art/red.png")->width, 8);
}

// Our own fillers write straight into the software renderer's surface: only when SDL's queue is
// drawn first (or a queued fill would land over them afterwards) and only while SDL itself draws
// there, in a format they write.
TEST(DirectTargetTest, OffersTheSoftwareSurfaceFlushedAndOnlyWhenDrawingGoesThere) {
  Testing::TempContent content;
  UniqueSurface screen(SDL_CreateRGBSurfaceWithFormat(0, 64, 48, 32, SDL_PIXELFORMAT_ARGB8888));
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(screen.get());
  ASSERT_NE(sdl, nullptr);
  {
    // The inner block ends the renderer's life, and that of the textures it made, before the SDL
    // renderer it does not own is destroyed.
    Renderer renderer(sdl, content.root(), screen.get());
    SDL_SetRenderDrawColor(sdl, 10, 200, 30, 255);
    SDL_RenderClear(sdl);
    ASSERT_EQ(renderer.DirectTarget(), screen.get());
    EXPECT_TRUE(Near(PixelAt(screen.get(), 5, 5), 10, 200, 30, 0)) << "the queued clear is drawn first";

    renderer.SetClip(Rect{8, 4, 20, 10});
    const SDL_Rect clip = renderer.clip();
    EXPECT_EQ(clip.x, 8);
    EXPECT_EQ(clip.y, 4);
    EXPECT_EQ(clip.w, 20);
    EXPECT_EQ(clip.h, 10);
    renderer.SetClip(std::nullopt);
    EXPECT_EQ(renderer.clip().w, 64);

    // Each condition is undone before the next is set, so a null has a single cause. The last
    // check shows that DirectTarget() decides afresh on each call.
    SDL_RenderSetScale(sdl, 2, 2);
    EXPECT_EQ(renderer.DirectTarget(), nullptr) << "under a render scale";
    SDL_RenderSetScale(sdl, 1, 1);
    SDL_Texture* target = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 16, 16);
    ASSERT_NE(target, nullptr);
    SDL_SetRenderTarget(sdl, target);
    EXPECT_EQ(renderer.DirectTarget(), nullptr) << "while a target texture is set";
    SDL_SetRenderTarget(sdl, nullptr);
    SDL_DestroyTexture(target);
    EXPECT_EQ(renderer.DirectTarget(), screen.get());
  }
  SDL_DestroyRenderer(sdl);

  UniqueSurface narrow(SDL_CreateRGBSurfaceWithFormat(0, 64, 48, 16, SDL_PIXELFORMAT_RGB565));
  sdl = SDL_CreateSoftwareRenderer(narrow.get());
  ASSERT_NE(sdl, nullptr);
  {
    Renderer renderer(sdl, content.root(), narrow.get());
    EXPECT_EQ(renderer.DirectTarget(), nullptr) << "a format our fillers do not write";
    Renderer unnamed(sdl, content.root());
    EXPECT_EQ(unnamed.DirectTarget(), nullptr) << "a surface renderer whose surface is not named";
  }
  SDL_DestroyRenderer(sdl);
}

TEST(TextDrawingTest, WrapsAtItsRectangleWithTheRealFontAndDrawsRichColours) {
  Testing::TempContent content;
  // Half the reference size: the canvas is drawn at scale 0.5
  AppOptions options = Testing::HeadlessApp(content.root(), 540, 960);
  App app(options);
  content.WriteScene(
      "text",
      {{"objects",
        {{{"name", "Canvas"},
          {"rect", nlohmann::json::object()},
          {"components", {{{"type", "Canvas"}}}},
          {"children",
           {{{"name", "Label"},
             {"rect", {{"size", {400, 600}}}},
             {"components",
              {{{"type", "Text"},
                {"text",
                 "<color=#FF0000>Red words</color> then plain words that wrap onto more lines"},
                {"fontSize", 40},
                {"color", "#FFFFFF"}}}}}}}}}}});
  Scene& scene = app.engine().scenes().Load("text");
  app.Frame();
  auto* text = scene.Find("Canvas/Label")->GetComponent<Text>();
  ASSERT_GE(text->lines().size(), 3u);
  for (const TextLine& line : text->lines())
    EXPECT_LE(line.width, 200) << "the rect is 200 pixels wide on screen";

  UniqueSurface shot(app.Capture());
  // The label spans screen x 170..370 from y 330 down; find red and white glyph pixels in it.
  bool red = false, white = false;
  // At scale 0.5 the 400 x 600 label is 200 x 300 pixels. Centred on 540 x 960, it begins at x =
  // (540 - 200) / 2 = 170 and y = (960 - 300) / 2 = 330.
  for (int y = 330; y < 630; ++y)
    for (int x = 170; x < 370; ++x) {
      const SDL_Color c = PixelAt(shot.get(), x, y);
      // The limits are loose because smoothed glyph edges mix with the background; one strong
      // pixel of each colour is enough.
      red |= c.r > 200 && c.g < 60 && c.b < 60;
      white |= c.r > 200 && c.g > 200 && c.b > 200;
    }
  EXPECT_TRUE(red);
  EXPECT_TRUE(white);
}

}  // namespace
}  // namespace Kelo::Platform
