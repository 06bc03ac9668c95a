#include "runtime/app_folders.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <optional>
#include <string>

#include "runtime/test_support.h"

namespace ZeltUtility {
namespace {

using testing::Mode;
using testing::ScopedEnvironment;
using testing::TempFolder;
namespace fs = std::filesystem;

class AppFolders : public ::testing::Test {
 protected:
  AppFolders() {
    fs::create_directory(home());
    fs::permissions(home(), fs::perms(0755));
    environment.Set("HOME", home().string())
        .Set("KELO_DATA_DIR", std::nullopt)
        .Set("KELO_CONFIG_DIR", std::nullopt)
        .Set("XDG_DATA_HOME", std::nullopt)
        .Set("XDG_CONFIG_HOME", std::nullopt);
  }
  fs::path home() const { return temp / "home"; }

  TempFolder temp;
  ScopedEnvironment environment;
};

TEST_F(AppFolders, FollowTheOverrideThenXdgThenHome) {
  struct Case {
    const char* name;
    std::optional<std::string> kelo, xdg;
    std::string expectedData, expectedConfig;  // relative to the temporary folder
  };
  const std::string t = temp.Path().string();
  const Case cases[] = {
      {"home only", std::nullopt, std::nullopt, "home/.local/share/kelo", "home/.config/kelo"},
      {"xdg", std::nullopt, t + "/xdg", "xdg/kelo", "xdg/kelo"},
      {"relative xdg is ignored", std::nullopt, "relative/xdg", "home/.local/share/kelo",
       "home/.config/kelo"},
      {"empty xdg is unset", std::nullopt, "", "home/.local/share/kelo", "home/.config/kelo"},
      {"override wins", t + "/portable", t + "/xdg", "portable", "portable"},
  };
  for (const auto& c : cases) {
    environment.Set("KELO_DATA_DIR", c.kelo).Set("KELO_CONFIG_DIR", c.kelo);
    environment.Set("XDG_DATA_HOME", c.xdg).Set("XDG_CONFIG_HOME", c.xdg);
    const fs::path data = ApplicationDataFolder();
    const fs::path config = PreferencesFolder();
    EXPECT_EQ(data, temp / c.expectedData) << c.name;
    EXPECT_EQ(config, temp / c.expectedConfig) << c.name;
    EXPECT_TRUE(fs::is_directory(data)) << c.name;
    EXPECT_EQ(Mode(data), 0700u) << c.name;
    EXPECT_EQ(Mode(config), 0700u) << c.name;
  }
  // Missing parents were created private too; the existing home kept its mode.
  EXPECT_EQ(Mode(home() / ".local"), 0700u);
  EXPECT_EQ(Mode(home() / ".local/share"), 0700u);
  EXPECT_EQ(Mode(home()), 0755u);
}

TEST_F(AppFolders, ExistingFoldersKeepTheirModeAndNonFoldersAreRejected) {
  const fs::path shared = temp / "shared";
  fs::create_directory(shared);
  fs::permissions(shared, fs::perms(0755));
  environment.Set("KELO_DATA_DIR", shared.string());
  EXPECT_EQ(ApplicationDataFolder(), shared);
  EXPECT_EQ(Mode(shared), 0755u);

  testing::WriteText(temp / "a-file", "x");
  environment.Set("KELO_CONFIG_DIR", (temp / "a-file").string());
  EXPECT_THROW(PreferencesFolder(), fs::filesystem_error);
  environment.Set("KELO_CONFIG_DIR", (temp / "a-file" / "below").string());
  EXPECT_THROW(PreferencesFolder(), fs::filesystem_error);
}

TEST_F(AppFolders, ContentFoldersComeFromTheVariablesElseTheBuild) {
  environment.Set("KELO_CONTENT_DIR", (temp / "content").string());
  environment.Set("KELO_GENERATED_DIR", (temp / "generated").string());
  EXPECT_EQ(ContentFolder(), temp / "content");
  EXPECT_EQ(GeneratedAssetsFolder(), temp / "generated");
  EXPECT_FALSE(fs::exists(temp / "content")) << "content is located, never created";
  EXPECT_FALSE(fs::exists(temp / "generated"));
  environment.Set("KELO_CONTENT_DIR", std::nullopt);
  environment.Set("KELO_GENERATED_DIR", std::nullopt);
  EXPECT_EQ(ContentFolder().filename(), "content");
  EXPECT_TRUE(ContentFolder().is_absolute());
  EXPECT_EQ(GeneratedAssetsFolder().filename(), "generated-assets");
  EXPECT_TRUE(GeneratedAssetsFolder().is_absolute());
}

}  // namespace
}  // namespace ZeltUtility
