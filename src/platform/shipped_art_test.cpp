// The shipped art under content/scenes/art: every picture loads through the real renderer,
// uses only what the game's SVG reader draws, has the size the screens lay it out at, and
// every character of the characters database has its pictures.

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <SDL_image.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/app.h"
#include "platform/renderer.h"
#include "platform/test_support.h"

namespace Kelo::Platform {
namespace {

namespace fs = std::filesystem;
using Testing::PixelAt;
using Testing::UniqueSurface;

const fs::path kArt = fs::path("scenes") / "art";

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Paths relative to the content folder, sorted, of every SVG under the art folder.
std::vector<std::string> ShippedSvgs() {
  std::vector<std::string> out;
  const fs::path root = Testing::SourceContent();
  for (const auto& entry : fs::recursive_directory_iterator(root / kArt))
    if (entry.is_regular_file() && entry.path().extension() == ".svg")
      out.push_back(entry.path().lexically_relative(root).generic_string());
  std::sort(out.begin(), out.end());
  return out;
}

// The picture as the reader rasterises it, in ARGB8888 for PixelAt.
UniqueSurface Rasterise(const std::string& relative) {
  UniqueSurface raw(IMG_Load((Testing::SourceContent() / relative).string().c_str()));
  if (!raw) return nullptr;
  return UniqueSurface(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_ARGB8888, 0));
}

class ShippedArtTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AppOptions options;
    options.contentRoot = Testing::SourceContent();
    options.headless = true;
    options.width = 108;
    options.height = 192;
    options.audio = false;
    app_ = std::make_unique<App>(options);
  }

  // The texture's size, or 0 x 0 when the renderer could not load it.
  std::array<int, 2> SizeOf(const std::string& relative) {
    const Texture* t = app_->renderer().Sprite(relative);
    return t ? std::array<int, 2>{t->width, t->height} : std::array<int, 2>{0, 0};
  }

  std::unique_ptr<App> app_;
};

TEST_F(ShippedArtTest, EveryPictureLoadsThroughTheRendererWithASize) {
  const auto files = ShippedSvgs();
  ASSERT_GT(files.size(), 120u) << "the art folder looks empty";
  for (const auto& file : files) {
    const auto [w, h] = SizeOf(file);
    EXPECT_GT(w, 0) << file;
    EXPECT_GT(h, 0) << file;
  }
}

TEST_F(ShippedArtTest, PicturesUseOnlyWhatTheReaderDraws) {
  // The reader skips these (or draws them wrongly), so the game would show something else
  // than the file's author saw.
  const std::array<const char*, 12> unsupported = {
      "<text",     "<filter",  "filter=", "<mask",  "mask=",  "<clipPath",
      "clip-path", "<pattern", "<use",    "<style", "<image", "<foreignObject"};
  for (const auto& file : ShippedSvgs()) {
    const std::string text = ReadText(Testing::SourceContent() / file);
    for (const char* token : unsupported)
      EXPECT_EQ(text.find(token), std::string::npos) << file << " uses " << token;
  }
}

TEST_F(ShippedArtTest, EveryCharacterHasItsFacesSilhouetteAndDeathAtTheirSizes) {
  const auto db =
      nlohmann::json::parse(ReadText(Testing::SourceContent() / "db" / "characters.json"));
  const auto& characters = db.at("characters");
  ASSERT_FALSE(characters.empty());
  for (const auto& character : characters) {
    const std::string dir =
        (kArt / "characters" / character.at("name").get<std::string>()).generic_string();
    for (const auto& style : character.at("styles")) {
      const std::string face = dir + "/" + style.get<std::string>() + ".svg";
      EXPECT_EQ(SizeOf(face), (std::array<int, 2>{660, 1000})) << face;
    }
    EXPECT_EQ(SizeOf(dir + "/silhouette.svg"), (std::array<int, 2>{400, 400})) << dir;
    EXPECT_EQ(SizeOf(dir + "/death.svg"), (std::array<int, 2>{800, 800})) << dir;
  }
}

TEST(ShippedArtPixels, FacesAreOpaqueCardsWithClearCornersAndGlowsFadeOut) {
  // A face is one deforming texture: opaque over the card, clear outside its rounded corners.
  for (const char* face : {"characters/broker/default.svg", "characters/rb_crash/default.svg"}) {
    const auto s = Rasterise((kArt / face).generic_string());
    ASSERT_TRUE(s) << face;
    EXPECT_EQ(PixelAt(s.get(), 330, 500).a, 255) << face;
    EXPECT_EQ(PixelAt(s.get(), 330, 927).a, 255) << face << ": the name plate";
    EXPECT_EQ(PixelAt(s.get(), 1, 1).a, 0) << face << ": the rounded corner";
  }
  // Gradients in box units must be read as such: a glow that the reader took in pixels
  // would be clear everywhere.
  const auto glow = Rasterise((kArt / "effects" / "glow.svg").generic_string());
  ASSERT_TRUE(glow);
  const SDL_Color centre = PixelAt(glow.get(), glow->w / 2, glow->h / 2);
  EXPECT_GT(centre.a, 200);
  EXPECT_GT(centre.r, 240);
  EXPECT_LT(PixelAt(glow.get(), glow->w / 2, 1).a, 20);
  EXPECT_GT(PixelAt(glow.get(), glow->w / 2, glow->h / 4).a, 40) << "the glow fades, not cuts";
}

}  // namespace
}  // namespace Kelo::Platform
