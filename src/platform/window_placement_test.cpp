/*
 * Checks that a window placement survives being saved and loaded again, that out-of-range widths
 * are refused, and that FitToDisplays keeps, moves or shrinks a window as the displays require.
 */
#include "platform/window_placement.h"

#include <gtest/gtest.h>

#include "platform/test_support.h"
#include "runtime/preferences.h"

namespace Kelo::Platform {
namespace {

TEST(WindowPlacementTest, APlacementRoundTripsThroughThePreferencesFile) {
  Testing::TempContent folder;
  const auto file = folder.root() / "preferences.json";
  {
    // This instance ends with the block, so the one opened below can get its values only from the
    // saved file.
    ZeltUtility::Preferences preferences(file);
    EXPECT_FALSE(LoadWindowPlacement(preferences)) << "nothing stored yet";
    preferences.SetString("kelo_lang", "en");
    SaveWindowPlacement(preferences, {40, -20, 600, 1000, true});
    preferences.Save();
  }
  ZeltUtility::Preferences again(file);
  EXPECT_EQ(LoadWindowPlacement(again), (WindowPlacement{40, -20, 600, 1000, true}));
  EXPECT_EQ(again.GetString("kelo_lang"), "en") << "the other settings are kept";

  // Zero and the first value beyond each limit, 119 and 16385; the height stays valid, so the
  // width alone causes the refusal.
  for (int size : {0, kMinWindowSize - 1, kMaxWindowSize + 1}) {
    SaveWindowPlacement(again, {0, 0, size, 800, false});
    EXPECT_FALSE(LoadWindowPlacement(again)) << "width " << size;
  }
}

TEST(WindowPlacementTest, APlaceOffEveryDisplayIsCentredAndShrunkToFit) {
  // Two displays side by side, the second starting at x 1920. A window whose display is gone is
  // centred on the first: (1920 - 540) / 2 = 690 and (1050 - 960) / 2 = 45.
  const std::vector<SDL_Rect> displays{{0, 0, 1920, 1050}, {1920, 0, 1280, 1000}};
  struct Case {
    WindowPlacement stored, shown;
    const char* why;
  };
  const Case cases[] = {
      {{100, 50, 540, 960, false}, {100, 50, 540, 960, false}, "fits: kept"},
      {{2000, 20, 540, 960, false}, {2000, 20, 540, 960, false}, "on the second display"},
      {{5000, 300, 540, 960, false}, {690, 45, 540, 960, false}, "its display is gone"},
      {{1900, 10, 540, 960, false}, {2290, 20, 540, 960, false}, "across the edge: on the one holding its centre"},
      {{10, 10, 1080, 1920, true}, {420, 0, 1080, 1050, true}, "taller than the display"},
  };
  for (const Case& c : cases) EXPECT_EQ(FitToDisplays(c.stored, displays), c.shown) << c.why;
  EXPECT_EQ(FitToDisplays(cases[2].stored, {}), cases[2].stored) << "no displays known";
}

}  // namespace
}  // namespace Kelo::Platform
