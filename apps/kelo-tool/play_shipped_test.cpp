// The acceptance run of kelo-tool play on the shipped game: the configuration asset the build
// exports and the content's translation tables, found where the game finds them. A scripted
// player answers through launch after launch (each quits when its keys run out, and the next
// resumes the save) until it has given at least 50 answers, gone through a reboot and answered
// a game over.
#include <gtest/gtest.h>

#include "play_test_support.h"
#include "runtime/asset_catalogue.h"

namespace KeloTool {
namespace {

using testing::CardScreen;
using testing::CountOf;
using testing::Launches;

constexpr const char* kPanelQuit =
    "Go on (Enter or 1-4), l language, x quit: \nEnd of the scripted answers.";

// Mostly the upper-left answer, which drives the forces to their ends and so through reboots to
// the game over sooner; the other corners get past blocked answers.
std::string Keys(int count, int launch) {
  static const std::string pattern = "111211131114";
  std::string keys;
  for (int i = 0; i < count; ++i)
    keys += std::string(keys.empty() ? "" : ",") + pattern[(i + launch) % pattern.size()];
  return keys;
}

TEST(PlayShippedGame, FiftyAnswersThroughARebootAResumeAndAGameover) {
  const auto roots = ZeltUtility::AssetCatalogue::DefaultRoots();
  ZeltUtility::AssetCatalogue catalogue(roots);
  if (catalogue.LocationsForLabel("KeloConfig").empty() || !catalogue.LocationForAddress("en")) {
    GTEST_SKIP()
        << "The shipped configuration is absent: no configuration asset \"KeloConfig\" (the build "
           "exports it into its generated-assets folder once content/assets.json lists the "
           "configuration) or no \"en\" table under the content folder.";
  }
  Launches launches(roots);
  launches.Options().lang = "en";

  constexpr int kKeysPerLaunch = 30;
  constexpr int kMaxLaunches = 60;
  int answers = 0;
  int answersAtFirstReboot = -1;
  int resumes = 0;
  bool gameoverAnswered = false;
  std::string previous, gameover;
  for (int launch = 0; launch < kMaxLaunches; ++launch) {
    const std::string out = launches.Play(Keys(kKeysPerLaunch, launch), 11 + launch);
    ASSERT_NE(out.find("End of the scripted answers.\nQuit.\n"), std::string::npos) << out;

    if (launch > 0) {
      const std::size_t lastGameover = previous.rfind("\nGame over\n");
      const bool quitAtGameover = previous.ends_with(std::string(kPanelQuit) + "\nQuit.\n") &&
                                  lastGameover != std::string::npos &&
                                  lastGameover > previous.rfind("\n----------");
      if (quitAtGameover) {
        // The match's save went with the panel; its past history starts the next match.
        EXPECT_NE(out.find("A new match."), std::string::npos) << out;
      } else {
        ASSERT_NE(out.find("Resuming the saved match."), std::string::npos) << out;
        ++resumes;
        // Unless it quit on a panel, the last launch left a card on the table: the same card
        // comes back, with the same board and calendar.
        if (!previous.ends_with(std::string(kPanelQuit) + "\nQuit.\n")) {
          EXPECT_EQ(CardScreen(out, false), CardScreen(previous, true)) << "launch " << launch;
        }
      }
    }

    answers += static_cast<int>(CountOf(out, "You answer: ") + CountOf(out, "The die shows "));
    if (answersAtFirstReboot < 0 && out.find("Years on this version: ") != std::string::npos)
      answersAtFirstReboot = answers;
    if (!gameoverAnswered && out.find("A new match begins.") != std::string::npos) {
      gameoverAnswered = true;
      gameover = out;
    }
    previous = out;
    if (gameoverAnswered && answers >= 50 && answersAtFirstReboot >= 0 && resumes > 0) break;
  }

  EXPECT_GE(answers, 50);
  EXPECT_GE(answersAtFirstReboot, 0) << "no reboot within " << answers << " answers";
  EXPECT_GT(answers, answersAtFirstReboot) << "the match goes on after the reboot";
  EXPECT_GT(resumes, 0);
  ASSERT_TRUE(gameoverAnswered) << "no game over within " << answers << " answers";
  EXPECT_NE(gameover.find("Game over\n"), std::string::npos) << gameover;
  EXPECT_NE(gameover.find("  Total reboots: "), std::string::npos) << gameover;
  EXPECT_NE(gameover.find("  Character portraits revealed: "), std::string::npos) << gameover;

  // The ended match is counted in the past history the new match carries, and stays counted
  // across the next start-up.
  EXPECT_FALSE(launches.Exists("data_tmp"));
  EXPECT_GE(launches.TotalMatches(), 1);
  const int matches = launches.TotalMatches();
  EXPECT_NE(launches.Play("1,x").find("Resuming the saved match."), std::string::npos);
  EXPECT_EQ(launches.TotalMatches(), matches);
}

// Every text of the screen follows the language, not the card texts alone.
TEST(PlayShippedGame, EveryTextOfTheScreenFollowsTheLanguage) {
  const auto roots = ZeltUtility::AssetCatalogue::DefaultRoots();
  ZeltUtility::AssetCatalogue catalogue(roots);
  if (catalogue.LocationsForLabel("KeloConfig").empty() || !catalogue.LocationForAddress("es"))
    GTEST_SKIP() << "The shipped configuration or the \"es\" table is absent.";
  Launches launches(roots);
  launches.Options().lang = "es";
  const std::string out = launches.Play("1,l,x");
  const std::size_t switched = out.find("Lingua: it\n");  // said in the new language
  ASSERT_NE(switched, std::string::npos) << out;
  const std::string spanish = out.substr(0, switched), italian = out.substr(switched);
  for (const char* text : {"Una nueva partida. Idioma: es. Partidas guardadas: ", "Año ", "Acto ", "Ronda ",
                           "arriba a la izquierda", "Responde (1-4 o q w s a), l idioma, x salir: 1\n", "Respondes: "})
    EXPECT_NE(spanish.find(text), std::string::npos) << text << "\n" << spanish;
  for (const char* text : {"Anno ", "Atto ", "Turno ", "in alto a sinistra", "Rispondi (1-4", "Uscita.\n"})
    EXPECT_NE(italian.find(text), std::string::npos) << text << "\n" << italian;
  for (const char* english : {"Year ", "Round ", "upper left", "You answer", "Answer (", "Quit.", "A new match",
                              "Language:", "prediction level"})
    EXPECT_EQ(out.find(english), std::string::npos) << english << "\n" << out;
}

}  // namespace
}  // namespace KeloTool
