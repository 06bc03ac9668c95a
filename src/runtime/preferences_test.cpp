#include "runtime/preferences.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <system_error>

#include "runtime/log.h"
#include "runtime/test_support.h"

namespace ZeltUtility {
namespace {

using testing::ReadText;
using testing::TempFolder;
using testing::WriteText;
namespace fs = std::filesystem;

class PreferencesFile : public ::testing::Test {
 protected:
  fs::path file() const { return temp / "preferences.json"; }
  TempFolder temp;
};

TEST_F(PreferencesFile, ValuesSurviveASaveAndReload) {
  {
    Preferences preferences(file());
    preferences.SetString("kelo_lang", "it");
    preferences.SetString("last_viewed_stamps_in_round", "citt\xC3\xA0 \"quoted\"");
    preferences.SetInt("law_notification_on", 1);
    preferences.SetInt("negative", -42);
    preferences.SetFloat("musicVolume", 0.1f);
    preferences.SetFloat("sfxVolume", 1.0f);
    preferences.SetInt("replaced", 3);
    preferences.SetString("replaced", "now text");
    preferences.Save();
  }
  const Preferences reloaded(file());
  EXPECT_EQ(reloaded.GetString("kelo_lang"), "it");
  EXPECT_EQ(reloaded.GetString("last_viewed_stamps_in_round"), "citt\xC3\xA0 \"quoted\"");
  EXPECT_EQ(reloaded.GetInt("law_notification_on"), 1);
  EXPECT_EQ(reloaded.GetInt("negative"), -42);
  EXPECT_EQ(reloaded.GetFloat("musicVolume"), 0.1f);
  EXPECT_EQ(reloaded.GetFloat("sfxVolume"), 1.0f) << "a whole float stays a float";
  EXPECT_EQ(reloaded.GetString("replaced"), "now text");

  EXPECT_EQ(testing::Mode(file()), 0600u);
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(temp.Path())) ++files;
  EXPECT_EQ(files, 1u) << "no temporary file is left behind";
}

TEST_F(PreferencesFile, ReadingAnotherTypeOrAMissingKeyYieldsTheDefault) {
  Preferences preferences(file());
  preferences.SetInt("int", 5);
  preferences.SetFloat("float", 2.5f);
  preferences.SetString("text", "7");
  EXPECT_EQ(preferences.GetFloat("int", -1.0f), -1.0f);
  EXPECT_EQ(preferences.GetString("int", "d"), "d");
  EXPECT_EQ(preferences.GetInt("float", -1), -1);
  EXPECT_EQ(preferences.GetInt("text", -1), -1);
  EXPECT_EQ(preferences.GetFloat("text", -1.0f), -1.0f);
  EXPECT_EQ(preferences.GetInt("absent", 9), 9);
  EXPECT_EQ(preferences.GetString("absent"), "");

  // Hand-edited values out of range read as the default too.
  WriteText(file(), R"({"big": 99999999999, "huge": 1e300, "flag": true})");
  const Preferences edited(file());
  EXPECT_EQ(edited.GetInt("big", -1), -1);
  EXPECT_EQ(edited.GetFloat("huge", -1.0f), -1.0f);
  EXPECT_EQ(edited.GetInt("flag", -1), -1);
  EXPECT_TRUE(edited.HasKey("flag"));
}

TEST_F(PreferencesFile, DeletedKeysAreGoneAfterReload) {
  Preferences preferences(file());
  preferences.SetInt("missionDetector", 1);
  preferences.SetInt("show_rebooting_text", 0);
  EXPECT_TRUE(preferences.HasKey("missionDetector"));
  preferences.DeleteKey("missionDetector");
  preferences.DeleteKey("never set");
  EXPECT_FALSE(preferences.HasKey("missionDetector"));
  preferences.Save();
  const Preferences reloaded(file());
  EXPECT_FALSE(reloaded.HasKey("missionDetector"));
  EXPECT_TRUE(reloaded.HasKey("show_rebooting_text"));
}

TEST_F(PreferencesFile, ADamagedFileIsSetAsideAndDefaultsAreUsed) {
  const char* damaged[] = {"{\"kelo_lang\": \"en\"", "[1, 2]", "", "\"text\"", "\x01\x02\xff"};
  for (const char* content : damaged) {
    WriteText(file(), content);
    LogCapture log;
    Preferences preferences(file());
    EXPECT_FALSE(preferences.HasKey("kelo_lang")) << content;
    EXPECT_EQ(log.Count(LogLevel::Warning, file().string()), 1u) << content;
    EXPECT_FALSE(fs::exists(file())) << content;
    EXPECT_EQ(ReadText(temp / "preferences.json.corrupt"), content);

    preferences.SetString("kelo_lang", "es");
    preferences.Save();
    EXPECT_EQ(Preferences(file()).GetString("kelo_lang"), "es") << content;
  }
}

// Saving dumps the values recursively: a well-formed file nested 100,000 levels deep is set
// aside like any damaged one instead of running the stack out at the next save.
TEST_F(PreferencesFile, AFileNestedTooDeeplyIsSetAside) {
  std::string deep = "{";
  for (int i = 0; i < 100000; ++i) deep += "\"a\": {";
  deep += std::string(100001, '}');
  WriteText(file(), deep);
  LogCapture log;
  Preferences preferences(file());
  EXPECT_EQ(log.Count(LogLevel::Warning, "nested deeper than 512 levels"), 1u);
  EXPECT_EQ(log.Count(LogLevel::Warning, file().string()), 1u);
  EXPECT_FALSE(preferences.HasKey("a"));
  preferences.SetString("kelo_lang", "es");
  preferences.Save();
  EXPECT_EQ(Preferences(file()).GetString("kelo_lang"), "es");
}

TEST_F(PreferencesFile, FailuresAreReportedNotHidden) {
  Preferences preferences(file());
  EXPECT_THROW(preferences.SetFloat("musicVolume", std::nanf("")), std::invalid_argument);
  EXPECT_THROW(preferences.SetFloat("musicVolume", std::numeric_limits<float>::infinity()),
               std::invalid_argument);

  Preferences nowhere(temp / "no such folder" / "preferences.json");
  nowhere.SetInt("x", 1);
  EXPECT_THROW(nowhere.Save(), std::system_error);
}

TEST(Preferences, SharedLivesInThePreferencesFolder) {
  TempFolder temp;
  testing::ScopedEnvironment environment;
  environment.Set("KELO_CONFIG_DIR", (temp / "config").string());
  EXPECT_EQ(Preferences::DefaultFile(), temp / "config" / "preferences.json");
  EXPECT_EQ(testing::Mode(temp / "config"), 0700u);
  // One instance per process, on the default file of its first use.
  Preferences& shared = Preferences::Shared();
  EXPECT_EQ(&shared, &Preferences::Shared());
  EXPECT_EQ(shared.File().filename(), "preferences.json");
}

}  // namespace
}  // namespace ZeltUtility
