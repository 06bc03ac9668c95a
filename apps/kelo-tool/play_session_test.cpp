// kelo-tool play on a small game of its own: a launch set up as the build sets one up (the
// configuration asset in a generated-assets root, the tables in a content root), sessions
// driven by scripted keys, their transcripts and the save files they leave.
#include "play_session.h"

#include <gtest/gtest.h>

#include "crypto/key_material.h"
#include "persistence/configuration_export.h"
#include "play_test_support.h"
#include "game/card_table_state.h"
#include "reflect/reflect.h"
#include "runtime/preferences.h"
#include "tool.h"

namespace KeloTool {
namespace {

using testing::CountOf;
using testing::LastScreen;
using testing::Launches;
using testing::TempFolder;
using testing::WriteText;

// The cards, and how a scripted match walks through them:
//   hello   (the first card) "0" turns the prediction effect on; "1" lowers "an"
//   hub     (dealt when nothing is requested) "0" ex +25; "1" an -10 and the "inc" effect on
//           "ex"; "2" the prediction effect again (level 2); "3" asks for the dice card
//   dice    six responses, each raising the law rate and asking for "tax"
//   tax     its response "1" is blocked; "0" asks for the game over; "2" goes back to hub
//   rb_ex   the reboot card of "ex" at its maximum
//   go_end  the game-over card
// Every round adds 200 days, so years pass in a few answers.
constexpr const char* kConfig = R"({
  "Default": {"Namespace": "ZeltCardKeloGame", "Class": "KeloCardPool", "CardClass": "KeloGameCard",
              "StateClass": "KeloGameState", "RuleClass": "DoNothingRule", "ConditionClass": "CardSeenCondition",
              "RootState": {"Class": "KeloRootState"}},
  "CardPool": {"Class": "KeloCardPool", "Parameters": {"RebootTag": "reboot", "MissionTag": "mission", "QuizTag": "quiz"}},
  "States": [
    {"StateID": "CardTable", "Class": "CardTableState"},
    {"StateID": "Cards", "Class": "KeloGameState", "AutoChild": {"Class": "CardState"}},
    {"StateID": "CardCollections", "Class": "KeloGameState", "AutoChild": {"Class": "CardCollectionState"}, "Parameters": {"DeepAutoChild": true}},
    {"StateID": "Characters", "Class": "KeloGameState", "AutoChild": {"Class": "CharacterState", "Parameters": {"CurrentStyle": "default"}}},
    {"StateID": "Tokens", "Class": "KeloGameState", "AutoChild": {"Class": "TokenState"}},
    {"StateID": "Tokens.pet", "Class": "TokenState", "Parameters": {"Value": "tok.pet.cat"}},
    {"StateID": "GameRequests", "Class": "KeloGameState", "AutoChild": {"Class": "GameRequestState"}, "DefaultSet": ["TableCard", "Gameover", "Reboot"]},
    {"StateID": "Indicators", "Class": "KeloGameState"},
    {"StateID": "Indicators.ex", "Class": "IndicatorState", "Parameters": {"MinRate": 0, "MaxRate": 100, "Rate": 50}},
    {"StateID": "Indicators.an", "Class": "IndicatorState", "Parameters": {"MinRate": 0, "MaxRate": 100, "Rate": 50}},
    {"StateID": "Indicators.ai", "Class": "IndicatorState", "Parameters": {"MinRate": 0, "MaxRate": 100, "Rate": 50}},
    {"StateID": "Indicators.law", "Class": "IndicatorState", "Parameters": {"MinRate": -2, "MaxRate": 2, "Rate": 0}},
    {"StateID": "Effects", "Class": "KeloGameState"},
    {"StateID": "Effects.ex", "Class": "KeloGameState"},
    {"StateID": "Effects.ex.inc", "Class": "AlterEffectState", "Parameters": {"Value": 3, "MinRounds": 3, "MaxRounds": 3, "DisableEffects": ["dec"]}},
    {"StateID": "Effects.ex.dec", "Class": "AlterEffectState", "Parameters": {"Value": -3, "MinRounds": 3, "MaxRounds": 3, "DisableEffects": ["inc"]}},
    {"StateID": "Effects.ex.freeze", "Class": "FreezeEffectState", "Parameters": {"MinRounds": 2, "MaxRounds": 2}},
    {"StateID": "Effects.ex.safe", "Class": "SafeEffectState", "Parameters": {"IsPositive": true, "AutoDisable": true, "MinRounds": 6, "MaxRounds": 6}},
    {"StateID": "Effects.an", "CloneFrom": "Effects.ex"},
    {"StateID": "Effects.ai", "CloneFrom": "Effects.ex"},
    {"StateID": "Effects.gl", "Class": "KeloGameState"},
    {"StateID": "Effects.gl.pred", "Class": "EffectState", "Parameters": {"IsPositive": true, "MaxLevel": 2, "MinRounds": 9, "MaxRounds": 9}},
    {"StateID": "History", "Class": "HistoryState", "Parameters": {"Year": 2041}},
    {"StateID": "PastHistory", "Class": "PastHistoryState"},
    {"StateID": "PastHistory.Characters", "Class": "KeloGameState", "AutoChild": {"Class": "CharacterState"}},
    {"StateID": "PastHistory.Log", "Class": "LogState", "Parameters": {"IsContainer": true}},
    {"StateID": "PastHistory.Log.Characters", "Class": "LogState"},
    {"StateID": "PastHistory.Log.Missions", "Class": "LogState"},
    {"StateID": "PastHistory.Log.Achievements", "Class": "LogState"},
    {"StateID": "PastHistory.Log.Reboot", "Class": "LogState", "Parameters": {"IsContainer": true}},
    {"StateID": "PastHistory.Log.Reboot.ex", "Class": "LogState", "AutoChild": {"Class": "LogState"}, "DefaultSet": ["over", "under"], "Parameters": {"IsContainer": true}},
    {"StateID": "PastHistory.Log.Reboot.an", "CloneFrom": "PastHistory.Log.Reboot.ex"},
    {"StateID": "PastHistory.Log.Reboot.ai", "CloneFrom": "PastHistory.Log.Reboot.ex"},
    {"StateID": "PastHistory.Log.Reboot.misc", "Class": "LogState"},
    {"StateID": "Log", "Class": "LogState", "Parameters": {"IsContainer": true}},
    {"StateID": "Log.Indicators", "Class": "LogState", "AutoChild": {"Class": "IndicatorLogState"}, "DefaultSet": ["ex", "an", "ai", "law"], "Parameters": {"IsContainer": true}},
    {"StateID": "Log.Reboot", "Class": "LogState", "Parameters": {"IsContainer": true}},
    {"StateID": "Log.Reboot.ex", "Class": "LogState", "AutoChild": {"Class": "LogState"}, "DefaultSet": ["over", "under"], "Parameters": {"IsContainer": true}},
    {"StateID": "Log.Reboot.an", "CloneFrom": "Log.Reboot.ex"},
    {"StateID": "Log.Reboot.ai", "CloneFrom": "Log.Reboot.ex"},
    {"StateID": "Log.Reboot.misc", "Class": "LogState"},
    {"StateID": "Log.Characters", "Class": "LogState"},
    {"StateID": "Log.Missions", "Class": "LogState"},
    {"StateID": "Log.Achievements", "Class": "LogState"},
    {"StateID": "Quiz", "Class": "QuizState"},
    {"StateID": "Tasks", "Class": "KeloGameState"},
    {"StateID": "Tasks.Missions", "Class": "KeloGameState", "AutoChild": {"Class": "TaskState"}},
    {"StateID": "Tasks.Achievements", "Class": "KeloGameState", "AutoChild": {"Class": "TaskState"}}
  ],
  "InitRules": [
    {"Class": "InitCardBasedStateRule"},
    {"Class": "InitLogsRule"},
    {"Class": "RequestCardRule", "Parameters": {"RequestedCard": "hello"}}
  ],
  "RoundRules": [
    {"Class": "HandleGameoverRule"},
    {"Class": "HandleRebootRule", "Parameters": {"ResetIndicators": ["ex", "an", "ai"]}},
    {"Class": "IncreaseRoundRule"},
    {"Class": "IncreaseDaysRule", "Parameters": {"MinDays": 200, "MaxDays": 200}},
    {"Class": "ClearPredictionsRule", "Parameters": {"Indicators": ["ex", "an", "ai", "law"]}},
    {"Class": "HandleEffectsRule"},
    {"Class": "HandleIndicatorsBalanceRule", "Parameters": {"Indicators": ["ex", "an", "ai"]}}
  ],
  "DealRules": [
    {"Class": "DealRequestedCardRule", "Parameters": {"DealType": "request", "BreakSignal": 1}},
    {"Class": "DealCardRule", "Parameters": {"DealType": "fallback", "CardToDeal": "hub"}}
  ],
  "WrapupRules": [{"Class": "MarkSeenCharacterRule"}],
  "Cards": [
    {"CardID": "hello", "Parameters": {"Character": "host"}, "ResponseRules": [
      {"Class": "EnableEffectRule", "Parameters": {"Effects": ["gl.pred"]}, "ResponseIDs": ["0"]},
      {"Class": "AlterIndicatorRule", "Parameters": {"Indicators": ["ex"], "Values": [10]}, "ResponseIDs": ["0"]},
      {"Class": "AlterIndicatorRule", "Parameters": {"Indicators": ["an"], "Values": [-10]}, "ResponseIDs": ["1"]}]},
    {"CardID": "hub", "Parameters": {"Character": "host"}, "ResponseRules": [
      {"Class": "AlterIndicatorRule", "Parameters": {"Indicators": ["ex"], "Values": [25]}, "ResponseIDs": ["0"]},
      {"Class": "AlterIndicatorRule", "Parameters": {"Indicators": ["an"], "Values": [-10]}, "ResponseIDs": ["1"]},
      {"Class": "EnableEffectRule", "Parameters": {"Effects": ["ex.inc"]}, "ResponseIDs": ["1"]},
      {"Class": "EnableEffectRule", "Parameters": {"Effects": ["gl.pred"]}, "ResponseIDs": ["2"]},
      {"Class": "RequestCardRule", "Parameters": {"RequestedCard": "dice"}, "ResponseIDs": ["3"]}]},
    {"CardID": "dice", "Parameters": {"Character": "oracle", "Tags": ["dice"]}, "ResponseRules": [
      {"Class": "AlterIndicatorRule", "Parameters": {"Indicators": ["law"], "Values": [1]}, "ResponseIDs": ["0", "1", "2", "3", "4", "5"]},
      {"Class": "RequestCardRule", "Parameters": {"RequestedCard": "tax"}, "ResponseIDs": ["0", "1", "2", "3", "4", "5"]}]},
    {"CardID": "tax", "Parameters": {"Character": "broker"},
     "PickupRules": [{"Class": "BlockResponseRule", "Parameters": {"Responses": ["1"]}}],
     "ResponseRules": [
      {"Class": "RequestCardRule", "Parameters": {"RequestedCard": "go_end"}, "ResponseIDs": ["0"]},
      {"ResponseIDs": ["1", "2"]}]},
    {"CardID": "rb_ex", "Class": "RebootCard", "Parameters": {"Character": "rb_bubble", "Indicator": "ex", "IsOverflow": true},
     "ResponseRules": [{"Class": "RequestRebootRule", "Parameters": {"Reason": "ex:over"}, "ResponseIDs": ["0"]}]},
    {"CardID": "go_end", "Parameters": {"Character": "go_clock", "Tags": ["gameover"]},
     "ResponseRules": [{"Class": "RequestGameoverRule", "Parameters": {"Reason": "end"}, "ResponseIDs": ["0"]}]}
  ]
})";

constexpr const char* kEnglish = R"({
  "host.n": "The Host", "broker.n": "The Broker", "oracle.n": "The Oracle",
  "rb_bubble.n": "The Bubble", "go_clock.n": "The Clock",
  "hello.q": "Hello {pet}! Shall we begin, {pet}?", "hello.a1": "Yes", "hello.a2": "No",
  "hub.q": "What now?", "hub.a1": "Trade", "hub.a2": "Tighten", "hub.a3": "Look ahead", "hub.a4": "Gamble",
  "dice.q": "Roll for the law.",
  "tax.q": "Taxes?", "tax.a1": "End it", "tax.a2": "Never", "tax.a3": "Later",
  "rb_ex.q": "The bubble burst.", "go_end.q": "Goodbye from {pet}.",
  "tok.pet.cat": "Whiskers", "indicator.ex.n": "Exchange", "indicator_ex": "Exchange crashes",
  "act.0.n": "Boot", "law.title_neutral": "Neutral", "law.title_conservative": "Conservative",
  "death.reboot.title": "Steward rebooted", "gameover.title": "Game over"
})";

constexpr const char* kItalian = R"json({
  "host.n": "L'Ospite", "broker.n": "Il Mediatore", "tax.q": "Tasse?", "tax.a1": "Basta", "tax.a2": "Mai",
  "tax.a3": "Dopo", "go_end.q": "Addio da {pet}.", "tok.pet.cat": "Baffi", "gameover.title": "Fine partita",
  "gameover.total_deaths": "Riavvii totali", "indicator_ex": "Crolli dello scambio", "law.title_neutral": "Neutrale",
  "play.corner.ur": "in alto a destra", "play.blocked": "(bloccata)", "play.answer_blocked": "Risposta bloccata.",
  "play.round": "Turno {0}", "play.language": "Lingua: {0}"
})json";

// A content root with the translation tables and a generated-assets root with the exported
// configuration asset, each with its asset index, as the build lays them out.
class PlaySessionTest : public ::testing::Test {
 protected:
  PlaySessionTest() : launches({content.Path(), generated.Path()}) {
    WriteText(content / "assets.json",
              R"({"addresses": {"en": "i18n/en.json", "it": "i18n/it.json"}})");
    WriteText(content / "i18n/en.json", kEnglish);
    WriteText(content / "i18n/it.json", kItalian);
    WriteText(generated / "assets.json", R"({"labels": {"KeloConfig": "conf.txt"}})");
    ZeltUtility::WriteConfigurationAsset(ZeltUtility::Json::parse(kConfig), generated / "conf.txt",
                                         ObscureEncryption::KeyMaterial());
    launches.Options().lang = "en";
  }

  TempFolder content, generated;
  Launches launches;
};

TEST_F(PlaySessionTest, ShowsTheCardScreenAndPlaysAWholeMatch) {
  // hello, hub x4 (prediction 1 and 2, inc effect, ex to the top), reboot, hub, dice, tax
  // (blocked answer, Italian), game over, hello of the next match.
  std::string out = launches.Play("1,3,w,q,1, 1, 4, r, 2,l,l,1, 1, x");

  // The first card as the card screen shows it: calendar, bars, character, tokens replaced
  // (each occurrence), answers by corner.
  EXPECT_NE(out.find("A new match."), std::string::npos) << out;
  EXPECT_NE(out.find("Year 2041   Act 0 (Boot)   Round 1"), std::string::npos) << out;
  EXPECT_NE(out.find("  ex  Exchange    [##########..........]  50\n"), std::string::npos) << out;
  EXPECT_NE(out.find("  law             [##########..........]   0  Neutral\n"), std::string::npos)
      << out;
  EXPECT_NE(out.find("The Host  [hello]\n  Hello Whiskers! Shall we begin, Whiskers?\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("  1 q  upper left   Yes\n  2 w  upper right  No\n"), std::string::npos)
      << out;

  // Prediction level 1 marks what each answer moves; level 2 also which way.
  EXPECT_NE(out.find("prediction level 1"), std::string::npos) << out;
  EXPECT_NE(out.find("upper left   Trade  -> ex\n"), std::string::npos) << out;
  EXPECT_NE(out.find("upper right  Tighten  -> an\n"), std::string::npos) << out;
  EXPECT_NE(out.find("prediction level 2"), std::string::npos) << out;
  EXPECT_NE(out.find("upper left   Trade  -> ex+\n"), std::string::npos) << out;
  EXPECT_NE(out.find("upper right  Tighten  -> an-\n"), std::string::npos) << out;
  // The "inc" effect on "ex", with its rounds left, and the legend of the markers.
  EXPECT_NE(out.find("  ex  Exchange    [#############.......]  63  inc 2\n"), std::string::npos)
      << out;
  EXPECT_NE(out.find("\n  Legend: inc, dec, freeze N: the force rises, falls or stays put on its own"), std::string::npos)
      << out;
  EXPECT_EQ(CountOf(LastScreen(out), "Legend: "), 0u) << "no marker on the board, no legend";

  // "ex" at its maximum: the reboot panel, answered at once, the forces back at 50.
  EXPECT_NE(out.find("Steward rebooted\nThe Bubble  [rb_ex]\n  The bubble burst.\n"
                     "  Years on this version: 2\n  Prevailing law: Neutral\n  Law changes: 0\n"),
            std::string::npos)
      << out;

  // The dice card is rolled, not answered by corner; its answer raised the law rate.
  EXPECT_NE(out.find("Roll the die (r, Enter or 1-4), l language, x quit: r\nThe die shows "),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("  law             [###############.....]   1  Conservative\n"),
            std::string::npos)
      << out;

  // A blocked answer is marked and refused; the language switch draws the card again.
  EXPECT_NE(out.find("  2 w  upper right  Never  (blocked)\n"), std::string::npos) << out;
  EXPECT_NE(out.find("That answer is blocked.\n"), std::string::npos) << out;
  // After the switch every text of the screen that the table has is in Italian: the corner
  // names (lined up on the longest), the markers, the calendar, the messages.
  EXPECT_NE(out.find("Lingua: it\n"), std::string::npos) << out;
  EXPECT_NE(out.find("Il Mediatore  [tax]\n  Tasse?\n"), std::string::npos) << out;
  EXPECT_NE(out.find("  2 w  in alto a destra  Mai  (bloccata)\n"), std::string::npos) << out;
  EXPECT_NE(out.find("  1 q  upper left        Basta\n"), std::string::npos) << out;
  EXPECT_NE(out.find("   Turno "), std::string::npos) << out;

  // The game-over statistics, in Italian where the table has the texts.
  EXPECT_NE(out.find("Fine partita\nGO_CLOCK  [go_end]\n"), std::string::npos)
      << "no name: the identifier in upper case\n"
      << out;
  EXPECT_NE(out.find("  Addio da Baffi.\n  Riavvii totali: 1\n    Crolli dello scambio: 1\n"
                     "  Missions accomplished: 0\n  Achievements earned: 0\n  Years in office: 4\n"
                     "  Prevailing law: Neutrale\n  Law changes: 1\n  Character portraits revealed: 5\n"),
            std::string::npos)
      << out;

  // The new match starts at the first card again, the calendar restarted.
  EXPECT_NE(out.find("A new match begins.\n"), std::string::npos) << out;
  const std::string last = LastScreen(out);
  EXPECT_NE(last.find("Turno 1"), std::string::npos) << "still in Italian\n" << last;
  EXPECT_NE(last.find("[hello]"), std::string::npos) << last;
  EXPECT_NE(out.find("x\nQuit.\n"), std::string::npos) << out;
}

TEST_F(PlaySessionTest, QuittingAndStartingAgainContinuesTheMatch) {
  std::string first = launches.Play("1,3,w,x");
  EXPECT_TRUE(launches.Exists("data"));
  const std::string left = LastScreen(first);
  ASSERT_NE(left.find("Round 4"), std::string::npos) << left;

  // The next launch resumes on the card left unanswered, with the same board.
  std::string second = launches.Play("q");
  EXPECT_NE(second.find("Resuming the saved match."), std::string::npos) << second;
  EXPECT_EQ(testing::CardScreen(second, false), testing::CardScreen(first, true))
      << "the same card, board and calendar";
  EXPECT_NE(LastScreen(second).find("Round 5"), std::string::npos) << second;
  EXPECT_NE(second.find("End of the scripted answers.\nQuit.\n"), std::string::npos) << second;
}

TEST_F(PlaySessionTest, TypedLinesDriveTheSessionUntilTheInputEnds) {
  // One key a line; two on one line answer nothing (the second card would go unseen); an empty
  // line goes on from the reboot panel; a key of no use is named and ignored.
  std::string out = launches.PlayTyped("1\n3\nw\nq 1\nq\n1\n\nz\n");
  EXPECT_EQ(CountOf(out, "You answer: "), 5u) << out;
  EXPECT_NE(out.find("Answer (1-4 or q w s a), l language, x quit (one key, then Enter): q1\n"
                     "One key at a time, please: \"q1\" was not played.\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("Go on (Enter or 1-4), l language, x quit (one key, then Enter): (Enter)\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("Unknown key \"z\".\n"), std::string::npos) << out;
  EXPECT_NE(out.find("End of input.\nQuit.\n"), std::string::npos) << out;
  EXPECT_NE(LastScreen(out).find("Round 7"), std::string::npos) << "past the reboot\n" << out;
}

TEST_F(PlaySessionTest, AGameoverKeepsThePastHistoryAcrossTheNextLaunches) {
  // Up to the game-over panel (hub, dice, tax, go_end), and quit there: the match's save is
  // gone, its past history waits in the past file.
  launches.Play("2,4,r,1,x");
  EXPECT_FALSE(launches.Exists("data"));
  EXPECT_FALSE(launches.Exists("data_bkp"));
  EXPECT_TRUE(launches.Exists("data_tmp"));

  // Starting again begins a new match that carries the past history.
  std::string again = launches.Play("2,4,r,1,1,x");
  EXPECT_NE(again.find("A new match."), std::string::npos) << again;
  EXPECT_NE(again.find("A new match begins."), std::string::npos) << again;
  // Answering the game-over card counted the match; the new match's state carries that count
  // and replaced the past file, so no older copy is merged over it at the next start.
  EXPECT_TRUE(launches.Exists("data"));
  EXPECT_FALSE(launches.Exists("data_tmp"));
  EXPECT_EQ(launches.TotalMatches(), 1);
  std::string next = launches.Play("1,x");
  EXPECT_NE(next.find("Resuming the saved match."), std::string::npos) << next;
  EXPECT_EQ(launches.TotalMatches(), 1);
}

TEST_F(PlaySessionTest, TheRunLanguageIsNotStoredButTheSwitchedOneIs) {
  const auto preferences = launches.ConfigFolder() / ZeltUtility::Preferences::kFileName;
  launches.Options().lang = "it";
  std::string out = launches.Play("x");
  EXPECT_NE(out.find("Lingua: it."), std::string::npos) << out;
  EXPECT_NE(out.find("L'Ospite  [hello]"), std::string::npos) << out;
  EXPECT_NE(out.find("L'Ospite  [hello]\n  (hello.q)\n  1 q  upper left        hello.a1\n"),
            std::string::npos)
      << "texts the table lacks show their keys\n"
      << out;
  EXPECT_FALSE(std::filesystem::exists(preferences));

  // l goes on from it to en and stores the pick, which the next launch without --lang uses.
  launches.Play("l,x");
  EXPECT_EQ(ZeltUtility::Preferences(preferences).GetString("kelo_lang"), "en");
  launches.Options().lang.reset();
  EXPECT_NE(launches.Play("x").find("Language: en."), std::string::npos);
}

// A save that fails is a notice naming the folder and the reason, and the game goes on; what is
// on disk stays the last good save, which the next start resumes.
TEST_F(PlaySessionTest, AFailedSaveIsShownAndTheGameGoesOn) {
  launches.Play("1,x");
  const auto data = launches.DataFolder();
  std::filesystem::create_directory(data / "data.partial");  // no new content can be written
  const std::string out = launches.Play("3,w,x");
  EXPECT_EQ(CountOf(out, "You answer: "), 2u) << out;
  EXPECT_EQ(CountOf(out, "The game could not be saved in " + data.string() + ": "), 2u) << out;
  EXPECT_NE(out.find("Play on: it tries again after your next answer.\n"), std::string::npos) << out;
  EXPECT_TRUE(out.ends_with("Quit.\n")) << out;
  EXPECT_EQ(launches.ReadSave("data_bkp")->CardTable()->TableCard, "hub") << "the last good save";

  std::filesystem::remove(data / "data.partial");
  const std::string resumed = launches.Play("x");
  EXPECT_NE(resumed.find("Resuming the saved match."), std::string::npos) << resumed;
  EXPECT_EQ(CountOf(resumed, "could not be saved"), 0u) << resumed;
}

// The game's log lines stay off the screen unless asked for.
TEST_F(PlaySessionTest, LogLinesAppearOnlyWithVerbose) {
  ::testing::internal::CaptureStderr();
  launches.Play("1,x");
  const std::string quiet = ::testing::internal::GetCapturedStderr();
  launches.Options().verbose = true;
  ::testing::internal::CaptureStderr();
  launches.Play("1,x");
  const std::string verbose = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(quiet.find("[info]"), std::string::npos) << quiet;
  EXPECT_NE(verbose.find("[info] Table card: "), std::string::npos) << verbose;
}

// Whether the match is resumed is decided from what was read, not from which files exist.
TEST_F(PlaySessionTest, SaveFilesThatCannotBeReadStartANewMatch) {
  launches.Play("1,3,x");
  for (const char* name : {"data", "data_bkp"}) WriteText(launches.DataFolder() / name, "not a save");
  ::testing::internal::CaptureStdout();  // the read reports
  const std::string out = launches.Play("x");
  const std::string reports = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("A new match."), std::string::npos) << out;
  EXPECT_EQ(out.find("Resuming"), std::string::npos) << out;
  EXPECT_NE(reports.find("ATTENTION: State data has been moved to"), std::string::npos) << reports;
}

// A save folder that can never hold the saves stops the game at once, saying why.
TEST_F(PlaySessionTest, ASaveFolderThatCanNeverWorkIsAnErrorAtTheStart) {
  const std::string roots[] = {content.Path().string(), generated.Path().string()};
  TempFolder temp;
  WriteText(temp / "a file", "x");
  std::filesystem::create_directories(temp / "blocked" / "data_bkp" / "inside");
  const std::pair<std::filesystem::path, std::string> cases[] = {
      {temp / "a file", "error: The save folder \"" + (temp / "a file").string() + "\" is not a folder\n"},
      {temp / "blocked", "error: \"" + (temp / "blocked" / "data_bkp").string() +
                             "\" is a folder where a save file belongs: move it away to save the game\n"},
  };
  for (const auto& [folder, message] : cases) {
    std::ostringstream out, err;
    EXPECT_EQ(KeloTool::Run({"play", "--content", roots[0], "--content", roots[1], "--data-dir", folder.string(),
                             "--config-dir", (temp / "config").string(), "--answers", "1,x"},
                            out, err),
              1);
    EXPECT_EQ(err.str(), message);
  }
}

TEST_F(PlaySessionTest, TheCommandLineRunsAScriptedSessionAndReportsErrors) {
  std::ostringstream out, err;
  const std::string roots[] = {content.Path().string(), generated.Path().string()};
  TempFolder data, config;
  EXPECT_EQ(KeloTool::Run({"play", "--content", roots[0], "--content", roots[1], "--data-dir",
                           data.Path().string(), "--config-dir", config.Path().string(), "--seed",
                           "4", "--lang", "en", "--answers", "1,x"},
                          out, err),
            0)
      << err.str();
  EXPECT_EQ(CountOf(out.str(), "You answer: "), 1u) << out.str();
  EXPECT_EQ(out.str().find('\x1b'), std::string::npos) << "no colour outside a terminal";
  EXPECT_TRUE(std::filesystem::exists(data / "data"));

  // No configuration asset under the roots: the start fails with what to do.
  out.str("");
  err.str("");
  EXPECT_EQ(KeloTool::Run({"play", "--content", roots[0], "--data-dir", data.Path().string(),
                           "--config-dir", config.Path().string(), "--answers", "x"},
                          out, err),
            1);
  EXPECT_NE(err.str().find("error: no configuration asset \"KeloConfig\" under " + roots[0]),
            std::string::npos)
      << err.str();

  EXPECT_NE(KeloTool::Run({"play", "--lang", "de", "--answers", "x"}, out, err), 0)
      << "not a language of the game";
}

}  // namespace
}  // namespace KeloTool
