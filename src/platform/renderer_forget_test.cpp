// A picture changed on disk is drawn anew once the renderer forgets it, in colour and in grey,
// and components see the cache's generation move on.
#include <gtest/gtest.h>

#include "platform/app.h"
#include "platform/renderer.h"
#include "platform/test_support.h"

namespace Kelo::Platform {
namespace {

// One call drops both cached copies, colour and grey, and the file is read again only at the next
// look-up. No frame is run, so the byte counts come from the look-ups alone.
TEST(RendererForgetSprite, TheNextLookUpReadsTheFileAgain) {
  Testing::TempContent content;
  Testing::WriteSolidPng(content.root() / "art/face.png", 8, 8, {255, 0, 0, 255});
  AppOptions options = Testing::HeadlessApp(content.root(), 64, 64);
  App app(options);
  Renderer& renderer = *app.engine().renderer();

  ASSERT_NE(renderer.Sprite("art/face.png"), nullptr);
  ASSERT_NE(renderer.Sprite("art/face.png", true), nullptr);
  const auto generation = renderer.generation();
  const auto bytes = renderer.spriteBytes();
  // The new picture has another shape but as many pixels, 16 x 4 = 8 x 8 = 64, so its width tells
  // a fresh read from the cached copy.
  Testing::WriteSolidPng(content.root() / "art/face.png", 16, 4, {0, 0, 255, 255});
  EXPECT_EQ(renderer.Sprite("art/face.png")->width, 8) << "cached until forgotten";

  renderer.ForgetSprite("art/face.png");
  EXPECT_NE(renderer.generation(), generation);
  EXPECT_FALSE(renderer.HasSprite("art/face.png"));
  EXPECT_FALSE(renderer.HasSprite("art/face.png", true));
  EXPECT_EQ(renderer.spriteBytes(), 0u);
  const Texture* again = renderer.Sprite("art/face.png");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->width, 16);
  // The two old copies took 2 x 256 = 512 bytes; only the colour one is back, at 16 x 4 x 4 = 256.
  EXPECT_EQ(renderer.spriteBytes(), bytes / 2) << "the new picture holds as many pixels as each old copy";

  const auto unchanged = renderer.generation();
  renderer.ForgetSprite("art/never_loaded.png");
  EXPECT_EQ(renderer.generation(), unchanged) << "nothing forgotten, nothing for components to look up";
}

}  // namespace
}  // namespace Kelo::Platform
