#include "runtime/asset_catalogue.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#if __has_include(<linux/openat2.h>) && defined(SYS_openat2)
#include <fcntl.h>
#include <linux/openat2.h>
#endif

#include "runtime/test_support.h"

namespace ZeltUtility {
namespace {

using testing::TempFolder;
using testing::WriteText;
namespace fs = std::filesystem;

// Two roots as the game has them: content, then generated assets.
class Catalogue : public ::testing::Test {
 protected:
  Catalogue() {
    WriteText(content() / "assets.json", R"({
      "labels": {"KeloJsonConfig": "config/kelo.json",
                 "Tables": ["i18n/it.json", "i18n/en.json"]},
      "addresses": {"en": "i18n/en.json", "it": "i18n/it.json", "gone": "i18n/gone.json"}})");
    WriteText(content() / "config/kelo.json", "{\"Cards\": []}");
    WriteText(content() / "i18n/it.json", "{\"a1\": \"S\xC3\xAC\"}");
    WriteText(content() / "i18n/en.json", "{\"a1\": \"Yes\"}");
    WriteText(generated() / "assets.json", R"({
      "labels": {"KeloConfig": "conf.txt", "Tables": "extra.json"},
      "addresses": {"en": "shadowed.json"}})");
    WriteText(generated() / "conf.txt", std::string("\x00\x9f\x10 bytes", 9));
    WriteText(generated() / "extra.json", "{}");
    WriteText(generated() / "shadowed.json", "{}");
  }
  fs::path content() const { return temp / "content"; }
  fs::path generated() const { return temp / "generated"; }
  AssetCatalogue Make() const { return AssetCatalogue({content(), generated(), temp / "absent"}); }

  TempFolder temp;
};

TEST_F(Catalogue, FindsAssetsByLabelAcrossRootsInOrder) {
  const AssetCatalogue catalogue = Make();
  const auto locations = catalogue.LocationsForLabel("Tables");
  ASSERT_EQ(locations.size(), 3u);
  EXPECT_EQ(locations[0].internalId, "i18n/it.json");
  EXPECT_EQ(locations[1].internalId, "i18n/en.json");
  EXPECT_EQ(locations[2].internalId, "extra.json");
  EXPECT_EQ(locations[2].root, generated());
  EXPECT_EQ(locations[0].primaryKey, "Tables");

  AssetLoad config = catalogue.LoadTextAssetsByLabel("KeloConfig");
  ASSERT_TRUE(config.Succeeded());
  ASSERT_NE(config.First(), nullptr);
  EXPECT_EQ(config.First()->text, std::string("\x00\x9f\x10 bytes", 9)) << "bytes as they are";

  AssetLoad tables = catalogue.LoadTextAssetsByLabel("Tables");
  ASSERT_EQ(tables.Assets().size(), 3u);
  EXPECT_EQ(tables.Assets()[1].text, "{\"a1\": \"Yes\"}");
}

TEST_F(Catalogue, FindsAnAddressInTheFirstRootThatHasIt) {
  const AssetCatalogue catalogue = Make();
  AssetLoad en = catalogue.LoadTextAssetByAddress("en");
  ASSERT_TRUE(en.Succeeded());
  ASSERT_EQ(en.Assets().size(), 1u);
  EXPECT_EQ(en.First()->text, "{\"a1\": \"Yes\"}");
  EXPECT_EQ(en.First()->location.root, content());

  AssetLoad unknown = catalogue.LoadTextAssetByAddress("fr");
  EXPECT_TRUE(unknown.Succeeded()) << "nothing catalogued is not a failure";
  EXPECT_EQ(unknown.First(), nullptr);
  EXPECT_TRUE(catalogue.LoadTextAssetsByLabel("NoSuchLabel").Assets().empty());

  AssetLoad gone = catalogue.LoadTextAssetByAddress("gone");
  EXPECT_FALSE(gone.Succeeded()) << "catalogued but missing is";
  EXPECT_NE(gone.Error().find("gone.json"), std::string::npos) << gone.Error();
  EXPECT_TRUE(gone.Assets().empty());
}

TEST_F(Catalogue, CountsLoadsUntilTheyAreReleased) {
  const AssetCatalogue catalogue = Make();
  {
    AssetLoad first = catalogue.LoadTextAssetByAddress("it");
    AssetLoad failed = catalogue.LoadTextAssetByAddress("gone");
    EXPECT_EQ(catalogue.LiveLoads(), 2u);
    first.Release();
    first.Release();
    EXPECT_TRUE(first.IsReleased());
    EXPECT_TRUE(first.Assets().empty());
    EXPECT_EQ(catalogue.LiveLoads(), 1u);
    AssetLoad moved = std::move(failed);
    EXPECT_EQ(catalogue.LiveLoads(), 1u);
  }
  EXPECT_EQ(catalogue.LiveLoads(), 0u);
}

TEST_F(Catalogue, IndexEntriesThatLeaveTheRootAreRejected) {
  const std::pair<const char*, const char*> entries[] = {
      {R"("../outside.txt")", "leaves the asset root"},
      {R"("i18n/../../outside.txt")", "leaves the asset root"},
      {R"("/etc/passwd")", "relative"},
      {R"("")", "relative"},
      {"5", "path text"},
  };
  for (const auto& [value, problem] : entries) {
    WriteText(generated() / "assets.json", std::string(R"({"addresses": {"bad": )") + value + "}}");
    try {
      Make();
      ADD_FAILURE() << value << " was accepted";
    } catch (const AssetCatalogueError& error) {
      const std::string message = error.what();
      EXPECT_NE(message.find("addresses.bad"), std::string::npos) << message;
      EXPECT_NE(message.find(problem), std::string::npos) << message;
    }
  }
  WriteText(generated() / "assets.json", R"({"label": {}})");
  EXPECT_THROW(Make(), AssetCatalogueError) << "unknown section";
  WriteText(generated() / "assets.json", R"({"labels": )");
  EXPECT_THROW(Make(), AssetCatalogueError) << "not JSON";
}

// An index that is not JSON at all: a syntax error, a number no double holds, which the
// parser reports as out of range rather than as a syntax error, and nesting too deep to walk.
TEST_F(Catalogue, IndexThatIsNotJsonNamesTheFileAndThePlace) {
  const std::string deep = "{\"labels\": {\"a\": " + std::string(100000, '[') + std::string(100000, ']') + "}}";
  const std::pair<std::string, const char*> cases[] = {
      {"{\"labels\":\n {\"a\": }}", "parse error at line 2, column 8"},
      {R"({"addresses": {"n": 1e999}})", "number overflow parsing '1e999'"},
      {deep, "JSON nested deeper than 512 levels"},
  };
  for (const auto& [text, problem] : cases) {
    WriteText(generated() / "assets.json", text);
    try {
      Make();
      ADD_FAILURE() << text.substr(0, 40) << " was accepted";
    } catch (const AssetCatalogueError& error) {
      const std::string message = error.what();
      EXPECT_EQ(message.rfind((generated() / "assets.json").string() + ": not valid JSON: ", 0), 0u) << message;
      EXPECT_NE(message.find(problem), std::string::npos) << message;
    }
  }
}

TEST_F(Catalogue, SymbolicLinksMayNotLeadOutOfTheRoot) {
  WriteText(temp / "secret.txt", "private");
  fs::create_symlink(temp / "secret.txt", content() / "escape.json");
  fs::create_symlink(content() / "i18n", content() / "linked");
  WriteText(generated() / "assets.json", "{}");
  WriteText(content() / "assets.json",
            R"({"addresses": {"escape": "escape.json", "inside": "linked/en.json"}})");
  const AssetCatalogue catalogue = Make();

  AssetLoad escape = catalogue.LoadTextAssetByAddress("escape");
  EXPECT_FALSE(escape.Succeeded());
  EXPECT_NE(escape.Error().find("outside"), std::string::npos) << escape.Error();
  EXPECT_TRUE(escape.Assets().empty());

  AssetLoad inside = catalogue.LoadTextAssetByAddress("inside");
  ASSERT_TRUE(inside.Succeeded()) << inside.Error();
  EXPECT_EQ(inside.First()->text, "{\"a1\": \"Yes\"}");

  // Locations made by hand obey the same rules.
  EXPECT_FALSE(catalogue.LoadTextAsset({"x", "../secret.txt", content()}).Succeeded());
  EXPECT_FALSE(catalogue.LoadTextAsset({"x", "secret.txt", temp.Path()}).Succeeded());
  EXPECT_TRUE(catalogue.LoadTextAsset({"x", "i18n/it.json", content()}).Succeeded());
}

// Whether this kernel (and any filter in front of it) lets the catalogue open files with
// openat2; where it does not, every load takes the real-path check.
bool KernelOpensBeneath() {
#if __has_include(<linux/openat2.h>) && defined(SYS_openat2)
  open_how how{};
  how.flags = O_RDONLY | O_CLOEXEC | O_DIRECTORY;
  how.resolve = RESOLVE_BENEATH;
  const long fd = ::syscall(SYS_openat2, AT_FDCWD, ".", &how, sizeof how);
  if (fd < 0) return false;
  ::close(static_cast<int>(fd));
  return true;
#else
  return false;
#endif
}

// Every outcome of a load, taken once with the kernel checking containment as it opens the
// file and once with the real-path check alone (KELO_ASSETS_NO_OPENAT2): the two must agree,
// message for message.
TEST_F(Catalogue, BothContainmentChecksGiveTheSameOutcomes) {
  WriteText(temp / "secret.txt", "private");
  fs::create_symlink(temp / "secret.txt", content() / "absolute-out.json");
  fs::create_symlink("../secret.txt", content() / "relative-out.json");
  fs::create_symlink("../../secret.txt", content() / "i18n/deep-out.json");
  fs::create_symlink(content() / "i18n/en.json", content() / "absolute-in.json");
  fs::create_symlink("i18n/en.json", content() / "relative-in.json");
  fs::create_symlink("../i18n", content() / "config/up-and-in");
  fs::create_directories(content() / "folder.json");
  ASSERT_EQ(::mkfifo((content() / "pipe.json").c_str(), 0600), 0);
  WriteText(content() / "empty.json", "");
  std::string large(200 * 1024 + 17, '\0');
  for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>(i * 131 % 251);
  WriteText(content() / "large.bin", large);
  WriteText(content() / "removed.json", "{}");
  WriteText(content() / "assets.json", R"({"addresses": {
      "absolute-out": "absolute-out.json", "relative-out": "relative-out.json",
      "deep-out": "i18n/deep-out.json", "absolute-in": "absolute-in.json",
      "relative-in": "relative-in.json", "up-and-in": "config/up-and-in/it.json",
      "folder": "folder.json", "pipe": "pipe.json", "empty": "empty.json",
      "large": "large.bin", "removed": "removed.json"}})");
  WriteText(generated() / "assets.json", "{}");

  struct Case {
    const char* address;
    std::optional<std::string> text;  // nullopt: the load fails
    std::string problem;              // a part of the error
  };
  const std::string outside = "resolves outside the asset root";
  const Case cases[] = {
      {"absolute-out", std::nullopt, outside},
      {"relative-out", std::nullopt, outside},
      {"deep-out", std::nullopt, outside},
      {"absolute-in", "{\"a1\": \"Yes\"}", ""},
      {"relative-in", "{\"a1\": \"Yes\"}", ""},
      {"up-and-in", "{\"a1\": \"S\xC3\xAC\"}", ""},
      {"folder", std::nullopt, "\"" + (content() / "folder.json").string() + "\" is not a file"},
      {"pipe", std::nullopt, "\"" + (content() / "pipe.json").string() + "\" is not a file"},
      {"empty", "", ""},
      {"large", large, ""},
      {"removed", std::nullopt,
       "cannot open \"" + (content() / "removed.json").string() + "\": No such file or directory"},
  };
  for (const char* switchValue : {"0", "1"}) {
    SCOPED_TRACE(std::string("KELO_ASSETS_NO_OPENAT2=") + switchValue);
    WriteText(content() / "removed.json", "{}");
    testing::ScopedEnvironment environment;
    environment.Set("KELO_ASSETS_NO_OPENAT2", switchValue);
    const AssetCatalogue catalogue = Make();
    fs::remove(content() / "removed.json");  // after the catalogue was built
    for (const auto& [address, text, problem] : cases) {
      SCOPED_TRACE(address);
      AssetLoad load = catalogue.LoadTextAssetByAddress(address);
      if (text) {
        ASSERT_TRUE(load.Succeeded()) << load.Error();
        ASSERT_EQ(load.Assets().size(), 1u);
        EXPECT_TRUE(load.First()->text == *text) << "the file's bytes, exactly";
      } else {
        EXPECT_FALSE(load.Succeeded());
        EXPECT_TRUE(load.Assets().empty());
        EXPECT_NE(load.Error().find(problem), std::string::npos) << load.Error();
      }
    }
  }
}

TEST_F(Catalogue, TheKernelChecksContainmentWhereItCan) {
  fs::create_symlink(content() / "i18n/en.json", content() / "absolute-in.json");
  WriteText(content() / "assets.json",
            R"({"addresses": {"en": "i18n/en.json", "absolute-in": "absolute-in.json"}})");
  {
    testing::ScopedEnvironment environment;
    environment.Set("KELO_ASSETS_NO_OPENAT2", "1");
    const AssetCatalogue catalogue = Make();
    EXPECT_TRUE(catalogue.LoadTextAssetByAddress("en").Succeeded());
    EXPECT_EQ(catalogue.RealPathLoads(), 1u) << "switched off: every load resolves real paths";
  }
  if (!KernelOpensBeneath()) GTEST_SKIP() << "openat2 with RESOLVE_BENEATH is not available here";
  testing::ScopedEnvironment environment;
  environment.Set("KELO_ASSETS_NO_OPENAT2", std::nullopt);
  auto original = std::make_unique<AssetCatalogue>(Make());
  const AssetCatalogue copy = *original;
  original.reset();  // the copy keeps the open roots
  AssetLoad en = copy.LoadTextAssetByAddress("en");
  ASSERT_TRUE(en.Succeeded()) << en.Error();
  EXPECT_EQ(en.First()->text, "{\"a1\": \"Yes\"}");
  EXPECT_EQ(copy.RealPathLoads(), 0u);
  // The kernel refuses an absolute link even when it leads back inside: the real-path check
  // then lets it through.
  AssetLoad inside = copy.LoadTextAssetByAddress("absolute-in");
  ASSERT_TRUE(inside.Succeeded()) << inside.Error();
  EXPECT_EQ(inside.First()->text, "{\"a1\": \"Yes\"}");
  EXPECT_EQ(copy.RealPathLoads(), 1u);
}

// A root that did not exist when the catalogue was built is resolved when it is loaded from.
TEST_F(Catalogue, ARootMadeAfterTheCatalogueIsResolvedAtLoad) {
  const AssetCatalogue catalogue = Make();
  WriteText(temp / "absent/late.json", "late");
  AssetLoad late = catalogue.LoadTextAsset({"x", "late.json", temp / "absent"});
  ASSERT_TRUE(late.Succeeded()) << late.Error();
  EXPECT_EQ(late.First()->text, "late");
}

TEST(AssetCatalogueRoots, DefaultRootsAreTheContentThenGeneratedFolders) {
  TempFolder temp;
  testing::ScopedEnvironment environment;
  environment.Set("KELO_CONTENT_DIR", (temp / "content").string());
  WriteText(temp / "content/assets.json", R"({"addresses": {"en": "en.json"}})");
  WriteText(temp / "content/en.json", "{}");
  const AssetCatalogue catalogue(AssetCatalogue::DefaultRoots());
  ASSERT_EQ(catalogue.Roots().size(), 2u);
  EXPECT_EQ(catalogue.Roots()[0], temp / "content");
  EXPECT_TRUE(catalogue.LoadTextAssetByAddress("en").Succeeded());
  EXPECT_NE(catalogue.LoadTextAssetByAddress("en").First(), nullptr);
}

}  // namespace
}  // namespace ZeltUtility
