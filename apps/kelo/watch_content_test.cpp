// The live reload's check of the content, on a copy of the shipped content in a temporary
// folder: sound content passes and leaves the shared generators as they were; each kind of
// breakage is one message naming the file (and, for a rule, the document and card it lies in).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/random.h"
#include "game/kelo_game_rule.h"
#include "game/kelo_game_state.h"
#include "platform/test_support.h"
#include "watch_content.h"

namespace {

namespace fs = std::filesystem;
using KeloApp::ContentPart;

// Binary mode keeps the line ends as they are, so a file can be written back byte for byte.
std::string ContentText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Each test gets a fixture of its own, and with it a new copy of the content, so a test may break
// files without touching the shipped ones or another test's.
class WatchContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* part : {"assets.json", "config", "i18n", "db"})
      fs::copy(Kelo::Platform::Testing::SourceContent() / part, root() / part, fs::copy_options::recursive);
    // The scenes are not copied: the folder starts empty but for prefabs/, and a scene problem can
    // only come from a file the test writes.
    fs::create_directories(root() / "scenes" / "prefabs");
  }
  fs::path root() const { return folder_.root(); }
  // No scenes in the build list: the scene check then reads the prefabs and animators only.
  std::vector<std::string> Check() const { return KeloApp::CheckContent(root(), {}, nullptr); }
  // Changes the first match only, which for "{" is the outermost brace of a JSON object.
  void Replace(const std::string& file, const std::string& from, const std::string& to) const {
    std::string text = ContentText(root() / file);
    const auto at = text.find(from);
    // If the shipped content no longer holds the text, this fails the test, instead of letting a
    // case run on unbroken files.
    ASSERT_NE(at, std::string::npos) << file << " has no " << from;
    text.replace(at, from.size(), to);
    // The temporary stream closes at the end of the statement, so the bytes are on disk before
    // Check reads them.
    std::ofstream(root() / file, std::ios::binary | std::ios::trunc) << text;
  }

  Kelo::Platform::Testing::TempContent folder_;
};

// Several of these files do not exist in the folder, because PartOf decides by the path alone.
TEST_F(WatchContentTest, TellsEachFileItsPart) {
  const struct {
    const char* file;
    ContentPart part;
  } cases[] = {
      {"config/act1.json", ContentPart::Configuration}, {"assets.json", ContentPart::Configuration},
      {"i18n/en.json", ContentPart::Texts},              {"i18n/README.md", ContentPart::Other},
      {"db/missions.json", ContentPart::Databases},     {"scenes/game.json", ContentPart::Scenes},
      {"scenes/prefabs/card.json", ContentPart::Scenes}, {"scenes/art/card.svg", ContentPart::Art},
      {"scenes/art/ui/panel.png", ContentPart::Art},       {"scenes/STYLE.md", ContentPart::Other},
      {"scenes/art_sheet_ui.json", ContentPart::Scenes},    {"audio/sounds/a.ogg", ContentPart::Other},
  };
  for (const auto& c : cases) EXPECT_EQ(KeloApp::PartOf(root(), root() / c.file), c.part) << c.file;
}

TEST_F(WatchContentTest, SoundContentPassesAndLeavesTheGeneratorsAsTheyWere) {
  // Two different seeds, so that putting the states back into the wrong generators would show.
  ZeltCardKeloGame::KeloGameRule::Rand().Seed(5);
  ZeltCardKeloGame::KeloGameState::Rand().Seed(6);
  const auto rules = ZeltCardKeloGame::KeloGameRule::Rand().GetState();
  const auto states = ZeltCardKeloGame::KeloGameState::Rand().GetState();
  EXPECT_EQ(Check(), std::vector<std::string>{});
  EXPECT_EQ(ZeltCardKeloGame::KeloGameRule::Rand().GetState(), rules);
  EXPECT_EQ(ZeltCardKeloGame::KeloGameState::Rand().GetState(), states);
}

TEST_F(WatchContentTest, EachBreakageIsOneMessageNamingItsFileAndPlace) {
  // The cases fail at different depths. A bracket for a brace, or a stray comma, breaks the
  // syntax. The number 1 as a text is good JSON but no string. The misspelt rule class parses and
  // fails only when the engine is built, so its message must pass through PlaceInDocuments to get
  // its file.
  const struct {
    const char* file;
    const char* from;
    const char* to;
    const char* expected;  // the message's start
    const char* also;      // and something it says
  } cases[] = {
      {"i18n/en.json", "{", "[", "i18n/en.json: parse error at line 2", "column"},
      {"i18n/es.json", "{", "{\"x\": 1, ", "i18n/es.json: \"x\"", "a text is a string"},
      {"config/act1.json", "\"Cards\": [", "\"Cards\": [,", "act1.json: parse error at line", "column"},
      {"config/act2.json", "\"Class\": \"AlterIndicatorRule\"", "\"Class\": \"AlterIndicatorRuel\"",
       "act2.json: Cards[", "AlterIndicatorRuel"},
      {"db/missions.json", "{", "{,", "", "missions.json"},
  };
  for (const auto& c : cases) {
    const std::string before = ContentText(root() / c.file);
    Replace(c.file, c.from, c.to);
    const auto problems = Check();
    // Exactly one: a fault in one part must not set off messages from the others.
    ASSERT_EQ(problems.size(), 1u) << c.file << ": " << ::testing::PrintToString(problems);
    // Asks for a message that starts with the expected text. The database case leaves it empty,
    // which matches anything, so there only the second text counts.
    EXPECT_EQ(problems[0].rfind(c.expected, 0), 0u) << problems[0];
    EXPECT_NE(problems[0].find(c.also), std::string::npos) << problems[0];
    // Puts the file back, or the next case would find two problems.
    std::ofstream(root() / c.file, std::ios::binary | std::ios::trunc) << before;
  }
  // JSON cut off in the middle. The prefab is read although the build list is empty, and the check
  // below would catch a doubled "scenes/" or a whole path.
  std::ofstream(root() / "scenes" / "prefabs" / "broken.json") << "{\"name\": ";
  const auto problems = Check();
  ASSERT_EQ(problems.size(), 1u) << ::testing::PrintToString(problems);
  EXPECT_EQ(problems[0].rfind("scenes/prefabs/broken.json", 0), 0u) << problems[0];
}

TEST_F(WatchContentTest, ARuleOfALaterDocumentIsCountedBackToItsCard) {
  // The merged "Cards" are each document's in order: index 0 of act0's cards comes after those
  // of base.json and common.json.
  const auto files = KeloApp::ConfigurationDocuments(root());
  const auto documents = KeloApp::ReadConfigurationDocuments(files);
  const std::size_t before = documents[0]["Cards"].size() + documents[1]["Cards"].size();
  // Two past the cards of the first two documents is index 2 of the third, so act0.json must hold
  // at least three cards.
  EXPECT_EQ(KeloApp::PlaceInDocuments("Cards[" + std::to_string(before + 2) + "].ResponseRules[0]: bad",
                                      documents, files),
            "act0.json: Cards[2].ResponseRules[0]: bad");
  // Without an index at its start, a message gets only the folder of the first document.
  EXPECT_EQ(KeloApp::PlaceInDocuments("no place given", documents, files), "config/: no place given");
}

}  // namespace
