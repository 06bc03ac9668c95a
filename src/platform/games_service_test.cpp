// The games service as the game uses it: sign-in, unlocks that wait while the player is signed
// out (kept across launches in the preferences), the achievements view, and the desktop's
// local service with its file.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/fake_games_service.h"
#include "platform/games_service_manager.h"
#include "platform/local_games_service.h"
#include "platform/test_support.h"
#include "runtime/log.h"
#include "runtime/preferences.h"

namespace Kelo::Platform {
namespace {

using Strings = std::vector<std::string>;
using ZeltUtility::GamesServiceManager;
using ZeltUtility::LogLevel;

// Each test gets a fresh folder, fake service and log. The folder is declared first because the
// preferences file lies inside it.
class GamesServiceTest : public ::testing::Test {
 protected:
  Testing::TempContent folder;
  ZeltUtility::Preferences preferences{folder.root() / "prefs.json"};
  FakeGamesService service;
  ZeltUtility::LogCapture log;
};

TEST_F(GamesServiceTest, SignInFailureIsLoggedAndSuccessIsSilent) {
  GamesServiceManager manager(service, &preferences);
  service.signInResult = SignInStatus::NetworkError;
  manager.Authenticate();
  EXPECT_EQ(log.Count(LogLevel::Warning, "sign-in failed with error: NetworkError"), 1u);
  service.signInResult = SignInStatus::Success;
  // Drops the warning of the failed attempt, so the check below sees only what the successful
  // sign-in logs. With nothing waiting, that is nothing at all.
  log.Clear();
  manager.Authenticate();
  EXPECT_TRUE(log.Entries().empty());
  EXPECT_EQ(service.calls, (Strings{"Authenticate silent", "Authenticate silent"}));
}

TEST_F(GamesServiceTest, AnAchievementOfASignedOutPlayerIsReportedAtTheNextSignIn) {
  {
    GamesServiceManager manager(service, &preferences);
    manager.UnlockAchievement("g1");
    manager.UnlockAchievement("g2");
    // A repeated unlock must not add a second entry or move g1 behind g2.
    manager.UnlockAchievement("g1");
    EXPECT_TRUE(service.unlocked.empty()) << "nothing reaches a signed-out service";
    EXPECT_EQ(manager.pending(), (Strings{"g1", "g2"}));
    service.signInResult = SignInStatus::Canceled;
    manager.Authenticate();
    EXPECT_EQ(manager.pending(), (Strings{"g1", "g2"})) << "a failed sign-in keeps them";
  }
  // The next launch: the list came back from the preferences.
  ZeltUtility::Preferences reread{folder.root() / "prefs.json"};
  // A second manager over newly opened preferences can know g1 and g2 only from the file, which
  // shows that each unlock was saved when it was made.
  GamesServiceManager manager(service, &reread);
  service.signInResult = SignInStatus::Success;
  manager.Authenticate();
  EXPECT_EQ(service.unlocked, (Strings{"g1", "g2"}));
  EXPECT_TRUE(manager.pending().empty());
  // The text is the common beginning of both messages, so one count covers g1 and g2.
  EXPECT_EQ(log.Count(LogLevel::Information, "Achievement unlocked: g"), 2u);
  manager.Authenticate();
  EXPECT_EQ(service.unlocked.size(), 2u) << "each is reported once";
}

TEST_F(GamesServiceTest, UnlocksWaitingInMemoryJoinThePreferencesWhenTheSceneHandsThemOver) {
  // Seeds the list as an earlier launch would have left it, in the stored JSON form.
  preferences.SetString(GamesServiceManager::kPendingKey, R"(["g0"])");
  GamesServiceManager manager(service, nullptr);
  manager.UnlockAchievement("g1");
  manager.UsePreferences(&preferences);
  // The stored g0 goes ahead of g1, although g1 was already in memory when the preferences
  // arrived.
  EXPECT_EQ(manager.pending(), (Strings{"g0", "g1"}));
  manager.UsePreferences(nullptr);  // the scene goes; the list stays
  EXPECT_EQ(manager.pending(), (Strings{"g0", "g1"}));
  // Read from the preferences directly: the joined list was stored on the handover, without
  // waiting for another unlock, and letting go of the preferences did not clear it.
  EXPECT_EQ(preferences.GetString(GamesServiceManager::kPendingKey), R"(["g0","g1"])");
}

TEST_F(GamesServiceTest, ARefusedUnlockIsLoggedAndTriedAgainAfterTheNextSignIn) {
  GamesServiceManager manager(service, &preferences);
  // Signing in first matters: signed out, g3 would wait without reaching the service, and no
  // refusal would be logged.
  manager.Authenticate();
  service.failUnlock = true;
  manager.UnlockAchievement("g3");
  EXPECT_EQ(log.Count(LogLevel::Warning, "Failed to unlock achievement: g3"), 1u);
  EXPECT_EQ(manager.pending(), (Strings{"g3"}));
  service.failUnlock = false;
  manager.UnlockAchievement("");
  // The player is already signed in, yet a further successful sign-in still sends the waiting list
  // again, which is what delivers g3. The empty identifier above leaves no trace in either list.
  manager.Authenticate();
  EXPECT_EQ(service.unlocked, (Strings{"g3"}));
  EXPECT_TRUE(manager.pending().empty());
}

TEST_F(GamesServiceTest, ShowAchievementsSignedOutOnlySignsIn) {
  GamesServiceManager manager(service, &preferences);
  service.signInResult = SignInStatus::Canceled;
  manager.ShowAchievements();
  EXPECT_EQ(service.calls, (Strings{"Authenticate interactive"}));
  service.signInResult = SignInStatus::Success;
  // This call finds the player signed out and only signs in; the next one finds the player signed
  // in and opens the view.
  manager.ShowAchievements();
  EXPECT_EQ(service.calls.back(), "Authenticate interactive") << "the view is not opened after";
  manager.ShowAchievements();
  EXPECT_EQ(service.calls.back(), "ShowAchievementsUI");
}

TEST_F(GamesServiceTest, TheLocalServiceKeepsItsUnlocksInItsFile) {
  const auto file = folder.root() / LocalGamesService::kFileName;
  {
    LocalGamesService local(file);
    int views = 0;
    local.onShowAchievements.Add([&] { ++views; });
    // Without preferences the manager's list lives in memory only, so whatever is found in the
    // file later was written by the local service.
    GamesServiceManager manager(local, nullptr);
    manager.UnlockAchievement("g1");
    EXPECT_FALSE(std::filesystem::exists(file)) << "signed out: nothing written yet";
    manager.Authenticate();
    manager.UnlockAchievement("g2");
    // g1 was already reported by the sign-in above; unlocking it again must leave a single entry.
    manager.UnlockAchievement("g1");
    manager.ShowAchievements();
    EXPECT_EQ(views, 1);
  }
  // A new service over the same path has to read the unlocks back from the file.
  EXPECT_EQ(LocalGamesService(file).unlocked(), (Strings{"g1", "g2"}));

  // The temporary stream closes at the end of this statement, so the broken text is on disk before
  // the next service opens it.
  std::ofstream(file) << "{not json";
  LocalGamesService damaged(file);
  EXPECT_TRUE(damaged.unlocked().empty());
  // No callback is passed; the sign-in still has to take effect, or the report below would not
  // succeed.
  damaged.Authenticate(false, nullptr);
  bool ok = false;
  damaged.ReportProgress("g4", 100, [&](bool result) { ok = result; });
  EXPECT_TRUE(ok);
  EXPECT_EQ(damaged.unlocked(), (Strings{"g4"}));

  LocalGamesService unwritable(folder.root() / "missing" / "folder" / "file.json");
  unwritable.Authenticate(false, nullptr);
  // ok is still true from the previous service, so finding it false proves that the callback ran
  // and reported the failure.
  unwritable.ReportProgress("g5", 100, [&](bool result) { ok = result; });
  EXPECT_FALSE(ok) << "a file that cannot be written fails the unlock";
}

}  // namespace
}  // namespace Kelo::Platform
