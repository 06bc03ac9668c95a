#include "content_location.h"

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/test_support.h"

namespace KeloApp {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for the test's length, or unsets it.
class Variable {
 public:
  Variable(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  }
  ~Variable() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(ContentLocationTest, AnInstalledGameTakesItsContentFromBesideItsExecutable) {
  Variable content("KELO_CONTENT_DIR", std::nullopt);
  Variable generated("KELO_GENERATED_DIR", std::nullopt);
  Kelo::Platform::Testing::TempContent root;
  const fs::path prefix = root.root() / "opt" / "games";
  const fs::path executable = prefix / "bin" / "kelo";
  const fs::path build = root.root() / "src" / "content", buildGenerated = root.root() / "gen";

  ContentLocation found = LocateContent(executable, build, buildGenerated);
  EXPECT_FALSE(found.installed) << "nothing installed there: the build tree's folders";
  EXPECT_EQ(found.content, build);
  EXPECT_EQ(found.generated, buildGenerated);

  fs::create_directories(prefix / "share" / "kelo" / "content" / "scenes");
  found = LocateContent(executable, build, buildGenerated);
  EXPECT_FALSE(found.installed) << "a share/kelo without the build list is no content";

  std::ofstream(prefix / "share" / "kelo" / "content" / "scenes" / "build.json") << "{}";
  found = LocateContent(executable, build, buildGenerated);
  EXPECT_TRUE(found.installed);
  EXPECT_EQ(found.content, prefix / "share" / "kelo" / "content");
  EXPECT_EQ(found.generated, prefix / "share" / "kelo" / "generated-assets");

  EXPECT_FALSE(LocateContent({}, build, buildGenerated).installed) << "no executable known";
}

TEST(ContentLocationTest, TheVariablesWinOverBothLayouts) {
  Kelo::Platform::Testing::TempContent root;
  const fs::path prefix = root.root() / "usr";
  fs::create_directories(prefix / "share" / "kelo" / "content" / "scenes");
  std::ofstream(prefix / "share" / "kelo" / "content" / "scenes" / "build.json") << "{}";
  Variable content("KELO_CONTENT_DIR", (root.root() / "mine").string());
  Variable generated("KELO_GENERATED_DIR", std::nullopt);
  ContentLocation found = LocateContent(prefix / "bin" / "kelo", "/build/content", "/build/gen");
  EXPECT_EQ(found.content, root.root() / "mine");
  EXPECT_EQ(found.generated, prefix / "share" / "kelo" / "generated-assets") << "each on its own";
  {
    Variable both("KELO_GENERATED_DIR", (root.root() / "gen").string());
    EXPECT_EQ(LocateContent(prefix / "bin" / "kelo", "/build/content", "/build/gen").generated,
              root.root() / "gen");
  }
  EXPECT_TRUE(RunningExecutable().is_absolute());
  EXPECT_EQ(RunningExecutable().filename(), "kelo_tests");
}

}  // namespace
}  // namespace KeloApp
