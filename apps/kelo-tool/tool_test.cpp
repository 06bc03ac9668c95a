#include "tool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "reflect/reflect.h"

namespace {

namespace fs = std::filesystem;

class ToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("kelo-tool-test-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Write(const std::string& name, const std::string& text) {
    auto path = dir_ / name;
    std::ofstream(path) << text;
    return path.string();
  }
  int Run(std::vector<std::string> args) {
    out_.str("");
    err_.str("");
    return KeloTool::Run(args, out_, err_);
  }

  fs::path dir_;
  std::ostringstream out_, err_;
};

constexpr const char* kStates = R"({
  "Default": {"Namespace": "ZeltCardKeloGame", "StateClass": "KeloGame", "RootState": {"Class": "KeloRoot"}},
  "Cards": [{"CardID": "a", "Class": "KeloGame"}],
  "States": [{"StateID": "CardTable", "Class": "CardTable"},
             {"StateID": "Indicators", "AutoChild": {"Class": "Indicator"}, "DefaultSet": ["ex", "an"]}]
})";

TEST_F(ToolTest, ValidateReportsASummaryOrThePlaceOfTheError) {
  EXPECT_EQ(Run({"validate", Write("ok.json", kStates)}), 0) << err_.str();
  EXPECT_EQ(out_.str(), "ok: 1 cards, 0 rules, 5 states\n");

  std::string broken = Write("broken.json", R"({"Default": {"Namespace": "ZeltCardKeloGame"},
    "States": [{"StateID": "Foo.bar", "Class": "KeloGame"}]})");
  EXPECT_EQ(Run({"validate", broken}), 1);
  EXPECT_EQ(err_.str(), "error: States[0].StateID: parent \"Foo\" not found\n");

  // Documents are merged in order: the second adds a state to the first.
  std::string more = Write("more.json", R"({"States": [{"StateID": "Tokens", "Class": "KeloGame"}]})");
  EXPECT_EQ(Run({"validate", Write("ok.json", kStates), more}), 0) << err_.str();
  EXPECT_EQ(out_.str(), "ok: 1 cards, 0 rules, 6 states\n");

  EXPECT_EQ(Run({"validate", Write("syntax.json", "{\n\"Cards\": [}")}), 1);
  EXPECT_NE(err_.str().find("syntax.json: parse error at line 2"), std::string::npos) << err_.str();
  EXPECT_NE(Run({"validate", (dir_ / "missing.json").string()}), 0);
}

// Merging documents walks them recursively: every command that reads a configuration refuses a
// deep one with one line naming the file, whether the nesting is of arrays or of objects.
TEST_F(ToolTest, EveryCommandRefusesADocumentNestedTooDeeply) {
  const std::size_t levels = 100'000;
  std::string objects;
  for (std::size_t i = 0; i < levels; ++i) objects += "{\"a\": ";
  objects += "1" + std::string(levels, '}');
  const std::string arrays = Write("arrays.json", std::string(levels, '[') + std::string(levels, ']'));
  const std::string nested = Write("objects.json", objects);
  const std::string asset = (dir_ / "conf.txt").string();
  for (const std::string& file : {arrays, nested}) {
    const std::vector<std::vector<std::string>> commands = {
        {"validate", file}, {"run", file}, {"export", file, "-o", asset}, {"lint", file}, {"simulate", file, "--jobs", "1"}};
    for (const auto& args : commands) {
      EXPECT_EQ(Run(args), 1) << args[0] << " " << file;
      const std::string err = err_.str();
      EXPECT_EQ(err.rfind("error: " + file + ": JSON nested deeper than 512 levels (at byte ", 0), 0u) << args[0] << ": " << err;
      EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << args[0] << ": " << err;
    }
  }
  EXPECT_FALSE(fs::exists(asset));
}

TEST_F(ToolTest, AnUnknownSubcommandIsNamedWithTheKnownOnes) {
  EXPECT_NE(Run({"bogus"}), 0);
  EXPECT_EQ(err_.str().rfind("error: unknown subcommand \"bogus\"; the subcommands are validate, run, export, inspect-save, device-id, play", 0), 0u)
      << err_.str();
}

// An answer that is not a response of the table card would play a round without response
// rules and go on as if it were fine.
TEST_F(ToolTest, RunRefusesAnAnswerThatIsNotAResponseOfTheCard) {
  const std::string config = Write("ok.json", R"({
    "Default": {"Namespace": "ZeltCardKeloGame", "StateClass": "KeloGame", "RootState": {"Class": "KeloRoot"}},
    "Cards": [{"CardID": "a", "Class": "KeloGame", "ResponseRules": [{"Class": "DoNothing", "ResponseIDs": ["0", "1"]}]}],
    "DealRules": [{"Class": "DealCard", "Parameters": {"CardToDeal": "a"}}],
    "States": [{"StateID": "CardTable", "Class": "CardTable"}, {"StateID": "Cards", "AutoChild": {"Class": "Card"}}]
  })");
  EXPECT_EQ(Run({"run", config, "--answers", "1,0"}), 0) << err_.str();
  EXPECT_EQ(out_.str(), "a\na\na\n");
  for (const char* answers : {"9", "1,abc", "0,1,-1"}) {
    EXPECT_EQ(Run({"run", config, "--answers", answers}), 1) << answers;
    EXPECT_NE(err_.str().find("is not a response of the card \"a\" (its responses: 0, 1)"), std::string::npos)
        << answers << ": " << err_.str();
  }
  EXPECT_EQ(err_.str().rfind("error: round 3: \"-1\"", 0), 0u) << err_.str();
}

TEST_F(ToolTest, DeviceIdPrintsTheIdentifierThatSavesAreWrittenWith) {
  EXPECT_EQ(Run({"device-id"}), 0) << err_.str();
  const std::string id = out_.str();
  ASSERT_GT(id.size(), 1u);
  EXPECT_EQ(id.back(), '\n');
  EXPECT_EQ(id.find('\n'), id.size() - 1) << "one line";
}

TEST_F(ToolTest, RunDumpsTheStateTree) {
  EXPECT_EQ(Run({"run", Write("ok.json", kStates), "--seed", "3", "--dump"}), 0) << err_.str();
  auto dump = ZeltUtility::Json::parse(out_.str());
  EXPECT_EQ(dump["Class"], "KeloRootState");
  EXPECT_EQ(dump["Children"][1]["ID"], "Indicators");
  EXPECT_EQ(dump["Children"][1]["Children"][0]["Properties"]["MaxRate"], 2147483647);
}

}  // namespace

namespace {

TEST_F(ToolTest, ExportedAssetAndSavesCanBeInspected) {
  std::string asset = (dir_ / "conf.txt").string();
  EXPECT_EQ(Run({"export", Write("ok.json", kStates), "-o", asset}), 0) << err_.str();
  EXPECT_EQ(Run({"inspect-save", asset, "--asset"}), 0) << err_.str();
  auto dump = ZeltUtility::Json::parse(out_.str());
  EXPECT_EQ(dump["Class"], "KeloRootState");

  std::string junk = Write("junk", "not a save file at all");
  EXPECT_EQ(Run({"inspect-save", junk, "--device-id", "x"}), 1);
  EXPECT_EQ(err_.str().rfind("error: ", 0), 0u);
  EXPECT_EQ(Run({"inspect-save", asset}), 1) << "the asset is not a save file of this device";
}

}  // namespace
