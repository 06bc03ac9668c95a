/*
 * Tests the prefetch from both ends: which paths are gathered from a scene document, and what the
 * renderer's cache holds once the decoded pictures are adopted. The first test needs only JSON.
 * The second writes its own PNG files, starts decoding, and only then builds a headless app to
 * adopt into.
 */
#include "platform/sprite_preload.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/app.h"
#include "platform/renderer.h"
#include "platform/test_support.h"

namespace Kelo::Platform {
namespace {

TEST(SpritePrefetchTest, NamesTheSpritesOfTheSceneObjectsThatStartActiveOnce) {
  const auto scene = nlohmann::json::parse(R"({"objects": [
    {"name": "City", "components": [{"type": "Image", "sprite": "art/city.svg"}, {"type": "Animator"}],
     "children": [{"name": "Again", "components": [{"type": "SpriteRenderer", "sprite": "art/city.svg"}]},
                  {"name": "Hidden", "active": false,
                   "children": [{"name": "Deep", "components": [{"type": "Image", "sprite": "art/later.svg"}]}]}]},
    {"prefab": "card", "components": [{"type": "Image", "sprite": "art/title.svg"}]},
    {"name": "Odd", "components": [{"type": "Image", "sprite": 3}, "not a component"]}
  ]})");
  // The city is named twice but listed once. The later picture's own object is not marked
  // inactive; its parent is, which is enough to leave it out. The number 3 and the bare string are
  // passed over.
  EXPECT_EQ(SpritePrefetch::SceneSprites(scene),
            (std::vector<std::string>{"art/city.svg", "art/title.svg"}));
  EXPECT_TRUE(SpritePrefetch::SceneSprites(nlohmann::json::array()).empty());
}

// Decoded before SDL even starts, then cached as the sprite cache would have them: readable
// pictures drawable at once, missing and refused ones cached as missing.
TEST(SpritePrefetchTest, DecodesBeforeTheAppExistsAndFillsItsSpriteCache) {
  Testing::TempContent content;
  Testing::WriteSolidPng(content.root() / "art/red.png", 8, 4, {255, 0, 0, 255});
  Testing::WriteSolidPng(content.root() / "art/blue.png", 2, 2, {0, 0, 255, 255});
  const std::vector<std::string> paths{"art/red.png", "art/none.png", "../outside.png", "art/blue.png",
                                       "art/red.png"};
  // Both prefetches are declared after content, so their threads are joined before its folder is
  // removed.
  SpritePrefetch prefetch(content.root(), paths);
  // Never adopted: its pictures are freed with it (the sanitizer build watches).
  SpritePrefetch unused(content.root(), {"art/blue.png"});

  AppOptions options = Testing::HeadlessApp(content.root(), 64, 64);
  App app(options);
  Renderer& renderer = app.renderer();
  prefetch.AdoptInto(renderer);
  prefetch.AdoptInto(renderer);  // once only
  // HasSprite is also true for pictures cached as missing; the null results below tell those
  // apart.
  for (const auto& path : paths) EXPECT_TRUE(renderer.HasSprite(path)) << path;
  ASSERT_NE(renderer.Sprite("art/red.png"), nullptr);
  // Unequal sides would reveal a swapped width and height.
  EXPECT_EQ(renderer.Sprite("art/red.png")->width, 8);
  EXPECT_EQ(renderer.Sprite("art/red.png")->height, 4);
  ASSERT_NE(renderer.Sprite("art/blue.png"), nullptr);
  EXPECT_EQ(renderer.Sprite("art/none.png"), nullptr);
  EXPECT_EQ(renderer.Sprite("../outside.png"), nullptr);
}

}  // namespace
}  // namespace Kelo::Platform
