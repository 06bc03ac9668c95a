/*
 * Checks which names count as clip names, where clips are read from and what a failed look-up
 * logs. The library tests use a real mixer on the dummy audio driver, a temporary folder for
 * generated tones and a log capture to tell silent failures from warned ones.
 */
#include "audio/clip_library.h"

#include <gtest/gtest.h>

#include "audio/test_support.h"

namespace ZeltAudio {
namespace {

using ZeltUtility::LogCapture;
using ZeltUtility::LogLevel;
using ZeltUtility::testing::ScopedEnvironment;
using ZeltUtility::testing::TempFolder;

TEST(ClipNameTest, OnlyPlainNamesAreClipNames) {
  for (const char* name : {"tap", "card_hum_0", "loading-start", "HM2"})
    EXPECT_TRUE(IsClipName(name)) << name;
  for (const char* name : {"", "../tap", "sounds/tap", "tap.wav", "/etc/passwd", "a b", "~tap"})
    EXPECT_FALSE(IsClipName(name)) << name;
}

class ClipLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Kelo::Platform::Testing::TempContent headless;  // sets the dummy audio driver first
    // Made while the headless setup is in scope, since the driver has to be chosen before the
    // device opens.
    mixer = std::make_unique<Kelo::Platform::Mixer>();
    ASSERT_TRUE(mixer->deviceOpen());
  }
  TempFolder folder;
  LogCapture log;
  std::unique_ptr<Kelo::Platform::Mixer> mixer;
};

TEST_F(ClipLibraryTest, TheBuildsClipsAreFoundByNameAndTheEnvironmentMovesTheFolder) {
  {
    ScopedEnvironment environment;
    // Unsets the variable, so the compiled-in folder is used whatever the environment of the test
    // run holds.
    environment.Set("KELO_AUDIO_DIR", std::nullopt);
    const ClipLibrary built(mixer.get());
    for (const char* name :
         {"vb2",        "vb1",        "neutral",  "hm1",           "hm2",        "city",
          "reboot",     "gameover",   "loading",  "loading_start", "card_hum_0", "card_hum_1",
          "card_hum_2", "card_hum_3", "tap",      "notification",  "card_suck",  "card_load",
          "dice_roll",  "dice_hit",   "dice_idle"})
      EXPECT_TRUE(built.Find(name)) << name << " in " << built.folder();
    EXPECT_EQ(built.Find("tap"), built.Find("tap")) << "loaded once";
  }

  testing::WriteTone(folder / "beep.wav", 0.25);
  ScopedEnvironment environment;
  environment.Set("KELO_AUDIO_DIR", folder.Path().string());
  EXPECT_EQ(AudioClipFolder(), folder.Path());
  // The folder is read from the environment when a library is constructed, so the variable has to
  // be set before this line.
  const ClipLibrary moved(mixer.get());
  const auto beep = moved.Find("beep");
  ASSERT_TRUE(beep);
  EXPECT_NEAR(beep->lengthMs(), 250, 1);
  EXPECT_FALSE(moved.Find("tap")) << "the build's folder is no longer read";
  EXPECT_EQ(
      log.Count(LogLevel::Warning, "Audio clip \"tap\" not found in " + folder.Path().string()),
      1u);
}

TEST_F(ClipLibraryTest, NoClipComesFromOutsideTheFolder) {
  testing::WriteTone(folder / "inside.wav", 0.1);
  std::filesystem::create_directories(folder / "sub");
  testing::WriteTone(folder / "sub" / "outside.wav", 0.1);
  // Rooted in "sub" so that "../inside" would lead to a file that does exist: the refusal then
  // comes from the name, not from a missing file.
  const ClipLibrary library(mixer.get(), folder / "sub");
  EXPECT_FALSE(library.Find("../inside"));
  EXPECT_EQ(log.Count(LogLevel::Warning, "is not a clip name"), 1u);
  EXPECT_TRUE(library.Find("outside"));

  log.Clear();
  EXPECT_FALSE(library.Find("")) << "no clip";
  EXPECT_EQ(log.Entries().size(), 0u) << "silently";
  EXPECT_FALSE(ClipLibrary(nullptr, folder.Path()).Find("inside")) << "audio off";
}

}  // namespace
}  // namespace ZeltAudio
