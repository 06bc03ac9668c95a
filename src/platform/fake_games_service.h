// Fakes of the platform's game services for tests: each step can be made to fail, and every
// call is noted in `calls` ("Authenticate interactive", "ReportProgress g1 100",
// "ShowAchievementsUI", "RequestReviewFlow", "LaunchReviewFlow", "OpenUrl ADDRESS").
// Answers come at once unless `reviewDelayFrames` makes the review steps wait that many
// frames first (so a test can see a request in flight). Thread: main only.
#pragma once

#include <string>
#include <vector>

#include "platform/games_service.h"
#include "runtime/scheduler.h"

namespace Kelo::Platform {

class FakeGamesService : public IGamesService {
 public:
  SignInStatus signInResult = SignInStatus::Success;
  bool failUnlock = false;
  std::vector<std::string> calls;
  std::vector<std::string> unlocked;  // ids the service took, in order

  void Authenticate(bool interactive, std::function<void(SignInStatus)> done) override {
    calls.push_back(interactive ? "Authenticate interactive" : "Authenticate silent");
    signedIn = signInResult == SignInStatus::Success;
    if (done) done(signInResult);
  }
  bool IsAuthenticated() const override { return signedIn; }
  void ReportProgress(const std::string& id, double progress,
                      std::function<void(bool)> done) override {
    calls.push_back("ReportProgress " + id + " " + std::to_string(static_cast<int>(progress)));
    const bool ok = signedIn && !failUnlock;
    if (ok) unlocked.push_back(id);
    if (done) done(ok);
  }
  void ShowAchievementsUI() override { calls.push_back("ShowAchievementsUI"); }

  bool signedIn = false;
};

class FakeReviewService : public IReviewService {
 public:
  bool failTicket = false;
  bool failLaunch = false;
  int reviewDelayFrames = 0;
  std::vector<std::string> calls;

  ZeltUtility::Task<bool> RequestReviewFlow() override {
    calls.push_back("RequestReviewFlow");
    for (int i = 0; i < reviewDelayFrames; ++i) co_await ZeltUtility::NextFrame();
    co_return !failTicket;
  }
  ZeltUtility::Task<bool> LaunchReviewFlow() override {
    calls.push_back("LaunchReviewFlow");
    for (int i = 0; i < reviewDelayFrames; ++i) co_await ZeltUtility::NextFrame();
    co_return !failLaunch;
  }
  void OpenUrl(const std::string& address) override { calls.push_back("OpenUrl " + address); }
};

}  // namespace Kelo::Platform
