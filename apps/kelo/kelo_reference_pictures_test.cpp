// The main screens (loading, a card at rest and pulled to each corner, the die, the reboot
// panel, the game over), drawn by the game from the README's screenshot scripts and saves
// (content/scripts/screens*.json, scripts/screens.sh; 360 x 640, headless so every run draws
// the same frames),
// compared with the reference pictures in tests/reference/: a picture fails when more than
// kShare of its pixels differ by more than kTolerance in some channel. A failure writes this
// run's picture and a difference picture (bright where they differ) into
// reference_failures/ of the test's build folder, and names them.
//
// After a deliberate change of a screen, re-record every reference with
//   KELO_UPDATE_REFERENCE=1 ctest --preset default -R KeloReferencePictures
// and look at the pictures before committing them.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>

#include "platform/test_support.h"

namespace {

namespace fs = std::filesystem;
using Kelo::Platform::Testing::RunCommand;
using Kelo::Platform::Testing::SourceContent;
using Kelo::Platform::Testing::UniqueSurface;

constexpr int kTolerance = 24;
constexpr double kShare = 0.005;

fs::path References() { return SourceContent().parent_path() / "tests" / "reference"; }

// Bright where the two pictures differ, dark grey where they agree.
UniqueSurface Difference(SDL_Surface* actual, SDL_Surface* expected) {
  UniqueSurface out(SDL_CreateRGBSurfaceWithFormat(0, actual->w, actual->h, 32, SDL_PIXELFORMAT_ARGB8888));
  for (int y = 0; y < actual->h; ++y)
    for (int x = 0; x < actual->w; ++x) {
      int d = 255;
      if (x < expected->w && y < expected->h) {
        const SDL_Color a = Kelo::Platform::Testing::PixelAt(actual, x, y);
        const SDL_Color e = Kelo::Platform::Testing::PixelAt(expected, x, y);
        d = std::max({std::abs(a.r - e.r), std::abs(a.g - e.g), std::abs(a.b - e.b)});
      }
      const Uint8 v = static_cast<Uint8>(d > kTolerance ? 255 : std::min(255, 32 + d * 4));
      auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + y * out->pitch);
      row[x] = d > kTolerance ? SDL_MapRGB(out->format, 255, 0, v / 4) : SDL_MapRGB(out->format, v, v, v);
    }
  return out;
}

class KeloReferencePicturesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(SourceContent() / "scenes" / "game.json")) GTEST_SKIP() << "no game scene yet";
  }

  // Plays content/scripts/NAME in the test's folder (the scripts write docs/screens/*.png
  // under the working folder) on the data folder `data`.
  void Play(const std::string& name, const fs::path& data) {
    const std::string command =
        "cd '" + folder_.root().string() + "' && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" KELO_BINARY
        "' --script '" + (SourceContent() / "scripts" / name).string() + "' --report '" +
        (folder_.root() / (name + ".report")).string() + "' --data-dir '" + data.string() +
        "' --config-dir '" + data.string() + "-config' --lang en --seed 5 --headless --no-audio" +
        " --width 360 --height 640 > '" + (folder_.root() / (name + ".log")).string() + "' 2>&1";
    ASSERT_EQ(RunCommand(command), 0) << command;
  }

  // A data folder holding the match after `answers` answers at the upper left (seed 5).
  fs::path Prepared(int answers) {
    const fs::path data = folder_.root() / ("after" + std::to_string(answers));
    std::string keys;
    for (int i = 0; i < answers; ++i) keys += i ? ",1" : "1";
    EXPECT_EQ(RunCommand("'" KELO_TOOL_BINARY "' play --data-dir '" + data.string() + "' --config-dir '" +
                         data.string() + "-config' --seed 5 --lang en --answers " + keys +
                         " > /dev/null 2>&1"),
              0);
    return data;
  }

  // How many answers the terminal game (seed 5, always the upper left) gives before its first
  // prompt to roll the die: the prompts of cards, dice and panels all count.
  int AnswersBeforeTheFirstDie() {
    const fs::path data = folder_.root() / "probe";
    std::string keys;
    for (int i = 0; i < 400; ++i) keys += i ? ",1" : "1";
    const std::string command = "'" KELO_TOOL_BINARY "' play --data-dir '" + data.string() + "' --config-dir '" +
                                data.string() + "-config' --seed 5 --lang en --answers " + keys + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    std::string text;
    char buffer[4096];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
    pclose(pipe);
    int answers = 0;
    std::size_t start = 0;
    while (start < text.size()) {
      std::size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      const std::string_view line(text.data() + start, end - start);
      if (line.find("Roll the die (") != std::string_view::npos) return answers;
      if (line.find("Answer (") != std::string_view::npos || line.find("Go on (") != std::string_view::npos)
        ++answers;
      start = end + 1;
    }
    return -1;
  }

  void Compare(const std::string& shot) {
    SCOPED_TRACE(shot);
    const fs::path actualFile = folder_.root() / "docs" / "screens" / (shot + ".png");
    const fs::path referenceFile = References() / (shot + ".png");
    ASSERT_TRUE(fs::exists(actualFile)) << "the script wrote no " << actualFile;
    if (std::getenv("KELO_UPDATE_REFERENCE")) {
      fs::create_directories(References());
      fs::copy_file(actualFile, referenceFile, fs::copy_options::overwrite_existing);
      updated_ = true;
      return;
    }
    UniqueSurface actual(IMG_Load(actualFile.c_str()));
    UniqueSurface expectedRaw(IMG_Load(referenceFile.c_str()));
    ASSERT_TRUE(actual) << IMG_GetError();
    ASSERT_TRUE(expectedRaw) << "no reference " << referenceFile
                             << " (KELO_UPDATE_REFERENCE=1 records it)";
    UniqueSurface expected(SDL_ConvertSurfaceFormat(expectedRaw.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    UniqueSurface converted(SDL_ConvertSurfaceFormat(actual.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    const auto difference =
        Kelo::Platform::Testing::ComparePictures(converted.get(), expected.get(), kTolerance);
    const double share = static_cast<double>(difference.differing) / static_cast<double>(difference.total);
    if (share <= kShare) return;
    const fs::path out = fs::path(KELO_REFERENCE_OUTPUT);
    fs::create_directories(out);
    const fs::path keptActual = out / (shot + ".actual.png");
    const fs::path keptDifference = out / (shot + ".difference.png");
    fs::copy_file(actualFile, keptActual, fs::copy_options::overwrite_existing);
    IMG_SavePNG(Difference(converted.get(), expected.get()).get(), keptDifference.c_str());
    ADD_FAILURE() << difference.differing << " of " << difference.total << " pixels differ (largest "
                  << difference.largest << "): compare " << referenceFile << " with " << keptActual
                  << "; where they differ: " << keptDifference;
  }

  Kelo::Platform::Testing::TempContent folder_;
  bool updated_ = false;
};

TEST_F(KeloReferencePicturesTest, TheMainScreensLookAsRecorded) {
  // The loading screen and a card at rest and pulled towards each corner, from a fresh start.
  Play("screens.json", folder_.root() / "fresh");
  // The reboot panel and the game over: 90 answers leave the match one answer before them.
  Play("screens_deaths.json", Prepared(90));
  // The die rolled, from a save whose table card is the match's first dice card.
  const int dice = AnswersBeforeTheFirstDie();
  ASSERT_GE(dice, 0) << "the terminal game met no die";
  Play("screens_dice.json", Prepared(dice));
  for (const char* shot : {"loading", "card", "card_upper_left", "card_upper_right",
                           "card_lower_right", "card_lower_left", "dice", "reboot",
                           "gameover_statistics"})
    Compare(shot);
  if (updated_) GTEST_SKIP() << "references re-recorded in " << References();
}

}  // namespace
