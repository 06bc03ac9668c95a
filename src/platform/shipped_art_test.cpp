// The shipped art under content/scenes/art: every picture loads through the real renderer,
// uses only what the game's SVG reader draws, has the size the screens lay it out at, and
// every character of the characters database has its pictures.

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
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
    AppOptions options = Testing::HeadlessApp(Testing::SourceContent(), 108, 192);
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

TEST_F(ShippedArtTest, ScreenPicturesHaveTheSizesTheirLayoutsUse) {
  struct Expected {
    const char* file;
    int w, h;
  };
  // The sizes of the layouts of content/scenes/STYLE.md; a picture drawn at another size would
  // be stretched or sit off its slot.
  const Expected table[] = {
      {"board/force_ex.svg", 128, 128},       {"board/force_an.svg", 128, 128},
      {"board/force_ai.svg", 128, 128},       {"board/effect_inc.svg", 96, 96},
      {"board/effect_dec.svg", 96, 96},       {"board/effect_freeze.svg", 96, 96},
      {"board/effect_safe.svg", 96, 96},      {"board/oracle.svg", 128, 128},
      {"board/oracle_off.svg", 128, 128},     {"board/preview_up.svg", 64, 64},
      {"board/preview_down.svg", 64, 64},     {"board/preview_unknown.svg", 64, 64},
      {"board/gauge_frame.svg", 300, 40},     {"board/gauge_fill.svg", 288, 28},
      {"board/law_chip.svg", 240, 64},        {"board/law_ring.svg", 36, 36},
      {"board/notify.svg", 40, 40},           {"board/panel.svg", 1000, 160},
      {"city/year_pill.svg", 280, 56},        {"ui/bar_play.svg", 200, 200},
      {"ui/bar_roadmap.svg", 120, 120},       {"ui/bar_achievement.svg", 120, 120},
      {"ui/bar_law.svg", 120, 120},           {"ui/bar_menu.svg", 120, 120},
      {"ui/bar_bg.svg", 1080, 200},           {"ui/bar_highlight.svg", 180, 120},
      {"ui/menu_panel.svg", 900, 1400},       {"ui/menu_row.svg", 780, 110},
      {"ui/language_panel.svg", 900, 1000},   {"ui/restart_panel.svg", 900, 760},
      {"ui/debug_panel.svg", 1000, 1700},     {"ui/flag_it.svg", 150, 100},
      {"ui/flag_en.svg", 150, 100},           {"ui/flag_es.svg", 150, 100},
      {"ui/slider_track.svg", 700, 40},       {"ui/slider_fill.svg", 700, 40},
      {"ui/slider_handle.svg", 80, 80},       {"ui/toggle_on.svg", 140, 80},
      {"ui/toggle_off.svg", 140, 80},         {"ui/input_field.svg", 780, 110},
      {"ui/close.svg", 100, 100},             {"ui/dot.svg", 32, 32},
      {"ui/tab_active.svg", 400, 90},         {"ui/tab_default.svg", 400, 90},
      {"progress/milestone.svg", 120, 120},   {"progress/milestone_fresh.svg", 120, 120},
      {"progress/milestone_locked.svg", 120, 120},
      {"progress/milestone_card.svg", 820, 120},
      {"progress/milestone_card_selected.svg", 820, 120},
      {"progress/milestone_border.svg", 820, 120},
      {"progress/element_row.svg", 820, 140}, {"progress/mission_done.svg", 64, 64},
      {"progress/mission_open.svg", 64, 64},  {"progress/fresh_mark.svg", 64, 64},
      {"progress/badges/locked.svg", 256, 256},
      {"progress/badge_row.svg", 1000, 170},  {"progress/badge_row_border.svg", 1000, 170},
      {"progress/stamp_frame.svg", 240, 330}, {"progress/stamp_fresh.svg", 240, 330},
      {"progress/info_panel.svg", 900, 1560}, {"progress/info_border.svg", 900, 1560},
  };
  for (const auto& e : table) {
    const std::string file = (kArt / e.file).generic_string();
    EXPECT_EQ(SizeOf(file), (std::array<int, 2>{e.w, e.h})) << file;
  }
  for (int level = -2; level <= 2; ++level) {
    for (const char* layer : {"city_", "skylight_windows_", "skylight_sky_"}) {
      const std::string file =
          (kArt / "city" / (layer + std::to_string(level) + ".svg")).generic_string();
      EXPECT_EQ(SizeOf(file), (std::array<int, 2>{1080, 1920})) << file;
    }
  }
}

TEST_F(ShippedArtTest, EveryAchievementHasItsBadge) {
  const auto db =
      nlohmann::json::parse(ReadText(Testing::SourceContent() / "db" / "achievements.json"));
  const auto& achievements = db.at("achievements");
  ASSERT_FALSE(achievements.empty());
  for (const auto& achievement : achievements) {
    const std::string badge =
        (kArt / "progress" / "badges" / (achievement.at("id").get<std::string>() + ".svg"))
            .generic_string();
    EXPECT_EQ(SizeOf(badge), (std::array<int, 2>{256, 256})) << badge;
  }
}

TEST(ShippedArtPixels, CitiesAreOpaqueUnderClearSkylightsAndTintableArtIsWhite) {
  // The city fills the law screen; its skylights are overlays faded in over it, so they must
  // leave most of the frame clear or the fade would veil the whole city.
  for (int level = -2; level <= 2; ++level) {
    const std::string dir = (kArt / "city").generic_string() + "/";
    const auto city = Rasterise(dir + "city_" + std::to_string(level) + ".svg");
    ASSERT_TRUE(city) << level;
    const std::pair<int, int> spots[] = {{2, 2}, {1077, 2}, {540, 960}, {2, 1917}, {1077, 1917}};
    for (const auto& [x, y] : spots)
      EXPECT_EQ(PixelAt(city.get(), x, y).a, 255) << "city " << level << " at " << x << "," << y;
    for (const char* layer : {"skylight_windows_", "skylight_sky_"}) {
      const auto light = Rasterise(dir + layer + std::to_string(level) + ".svg");
      ASSERT_TRUE(light) << layer << level;
      int clear = 0, total = 0;
      bool lit = false;
      for (int y = 0; y < light->h; y += 4) {
        for (int x = 0; x < light->w; x += 4, ++total) {
          const bool seen = PixelAt(light.get(), x, y).a >= 8;
          clear += !seen;
          lit |= seen;
        }
      }
      EXPECT_GT(clear, total / 2) << layer << level << " covers most of the frame";
      EXPECT_TRUE(lit) << layer << level << " is empty";
    }
  }
  // Pictures the scene tints (gauge fill, bar icons, stamp frame) are drawn white, so the tint
  // shows its own colour.
  const auto fill = Rasterise((kArt / "board" / "gauge_fill.svg").generic_string());
  ASSERT_TRUE(fill);
  const SDL_Color f = PixelAt(fill.get(), fill->w / 2, fill->h / 2);
  EXPECT_EQ(f.a, 255);
  EXPECT_GT(std::min({f.r, f.g, f.b}), 200);
  EXPECT_EQ(f.r, f.b) << "a tinted fill must be grey, not coloured";
  const auto frame = Rasterise((kArt / "progress" / "stamp_frame.svg").generic_string());
  ASSERT_TRUE(frame);
  const SDL_Color edge = PixelAt(frame.get(), 12, frame->h / 2);
  EXPECT_GT(std::min({edge.r, edge.g, edge.b}), 200);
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
