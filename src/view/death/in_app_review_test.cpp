// The in-app review over a fake store: the ticket asked for at start, the review that asks again
// (opening the store page on a second refusal), a dialog that cannot be shown, the restart.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/engine.h"
#include "platform/fake_games_service.h"
#include "platform/games_service.h"
#include "platform/scene.h"
#include "platform/scene_manager.h"
#include "platform/test_support.h"
#include "view/death/in_app_review.h"
#include "view/view_components.h"

namespace ZeltViewGraphics {
namespace {

using Strings = std::vector<std::string>;
using nlohmann::json;

class InAppReviewTest : public ::testing::Test {
 protected:
  InAppReviewTest() {
    Kelo::Platform::SetReviewService(&store);
    RegisterViewComponents(engine.registry());
    content.WriteScene("first", json{{"objects", json::array()}});
    content.WriteScene(
        "game", json{{"objects",
                      {{{"name", "Review"},
                        {"components",
                         {{{"type", "InAppReviewManager"},
                           {"storePageAddress", "https://store.test/details"},
                           {"applicationId", "kelo.test"}}}}}}}});
    engine.scenes().SetBuildList({"first", "game"});
  }
  ~InAppReviewTest() override {
    engine.scenes().UnloadAll();
    Kelo::Platform::SetReviewService(nullptr);
  }
  InAppReviewManager& Start() {
    engine.scenes().Load("game");
    Run(3);
    return *engine.scenes().active()->Find("Review")->GetComponent<InAppReviewManager>();
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) engine.Tick(16);
  }

  Kelo::Platform::FakeReviewService store;
  Kelo::Platform::Testing::TempContent content;
  Kelo::Platform::Engine engine{Kelo::Platform::EngineOptions{content.root()}};
};

TEST_F(InAppReviewTest, AReviewWithTheTicketOfTheStartShowsTheDialogAndRestarts) {
  auto& review = Start();
  EXPECT_TRUE(review.hasTicket());
  EXPECT_EQ(&InAppReview(), &review) << "the game-over panel reaches it";
  review.RateAndReview(true);
  Run(3);
  EXPECT_EQ(store.calls, (Strings{"RequestReviewFlow", "LaunchReviewFlow"}));
  EXPECT_EQ(engine.scenes().active()->name(), "first") << "the first scene again";
}

TEST_F(InAppReviewTest, ARefusedTicketIsAskedForAgainAndASecondRefusalOpensTheStorePageOnce) {
  store.failTicket = true;
  auto& review = Start();
  EXPECT_FALSE(review.hasTicket());
  EXPECT_EQ(store.calls, (Strings{"RequestReviewFlow"})) << "no store page at start";
  review.RateAndReview(true);
  Run(3);
  EXPECT_EQ(store.calls, (Strings{"RequestReviewFlow", "RequestReviewFlow",
                                  "OpenUrl https://store.test/details?id=kelo.test"}));
  EXPECT_EQ(engine.scenes().active()->name(), "game") << "no restart over the store page";
}

TEST_F(InAppReviewTest, ADialogThatCannotBeShownOpensTheStorePageAndATicketIsUsedOnce) {
  store.failLaunch = true;
  auto& review = Start();
  review.RateAndReview(true);
  Run(3);
  EXPECT_EQ(store.calls.back(), "OpenUrl https://store.test/details?id=kelo.test");
  EXPECT_FALSE(review.hasTicket()) << "the ticket is forgotten after a launch";
  EXPECT_EQ(engine.scenes().active()->name(), "game");

  // The next review asks for a new ticket first.
  store.failLaunch = false;
  store.reviewDelayFrames = 2;
  store.calls.clear();
  review.RateAndReview(false);
  Run(8);
  EXPECT_EQ(store.calls, (Strings{"RequestReviewFlow", "LaunchReviewFlow"}));
}

}  // namespace
}  // namespace ZeltViewGraphics
