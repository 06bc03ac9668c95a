#include "platform/sequences.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/test_support.h"
#include "runtime/scheduler.h"

namespace Kelo::Platform {
namespace {

using Testing::Recorder;
using ZeltUtility::Delay;
using ZeltUtility::NextFrame;
using ZeltUtility::Task;

// Scene "two": objects A and B, each with a Recorder, B a child of A.
class SequencesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Testing::RegisterRecorder(engine_);
    content_.WriteScene(
        "two", {{"objects",
                 {{{"name", "A"},
                   {"components", {{{"type", "Recorder"}}}},
                   {"children", {{{"name", "B"}, {"components", {{{"type", "Recorder"}}}}}}}}}}});
    engine_.scenes().Load("two");
    engine_.Tick(0);
    a_ = Find("A");
    b_ = Find("A/B");
    steps_.clear();
  }
  Recorder* Find(const std::string& path) {
    for (Scene* scene : engine_.scenes().scenes())
      if (GameObject* o = scene->Find(path)) return o->GetComponent<Recorder>();
    return nullptr;
  }
  // Logs `tag` + the step number after each wait of `ms`.
  Task<void> Steps(std::string tag, double ms, int count) {
    for (int i = 1; i <= count; ++i) {
      co_await Delay(ms);
      steps_.push_back(tag + std::to_string(i));
    }
  }

  Testing::TempContent content_;
  Engine engine_{EngineOptions{content_.root()}};
  Recorder* a_ = nullptr;
  Recorder* b_ = nullptr;
  std::vector<std::string> steps_;
};

TEST_F(SequencesTest, APausedEngineStopsGameTimeSoTimedSequencesWaitUntilItGoesOn) {
  ASSERT_TRUE(a_->StartSequence(Steps("a", 100, 2), "steps"));
  engine_.Tick(60);
  const double before = engine_.clock().timeMs;
  engine_.SetPaused(true);
  for (int i = 0; i < 5; ++i) engine_.Tick(1000);
  EXPECT_TRUE(steps_.empty());
  EXPECT_EQ(engine_.clock().timeMs, before) << "no game time passes while paused";
  EXPECT_EQ(engine_.clock().deltaMs, 0);
  engine_.SetPaused(false);
  engine_.Tick(40);
  EXPECT_EQ(steps_, (std::vector<std::string>{"a1"})) << "it goes on where it stopped";
}

TEST_F(SequencesTest, AdvanceWithTheGameClockAndEndWhenTheComponentIsDisabled) {
  ASSERT_TRUE(a_->StartSequence(Steps("a", 100, 5), "steps"));
  engine_.Tick(60);
  EXPECT_TRUE(steps_.empty());
  engine_.Tick(40);  // 100 ms of game time
  EXPECT_EQ(steps_, std::vector<std::string>{"a1"});
  EXPECT_EQ(a_->runningSequences(), 1u);

  a_->SetEnabled(false);
  EXPECT_EQ(a_->runningSequences(), 0u);
  a_->SetEnabled(true);  // re-enabling does not bring a cancelled sequence back
  for (int i = 0; i < 10; ++i) engine_.Tick(100);
  EXPECT_EQ(steps_, std::vector<std::string>{"a1"});

  // A parent deactivated ends its children's sequences too; an inactive component starts none.
  ASSERT_TRUE(b_->StartSequence(Steps("b", 10, 3), "steps"));
  a_->gameObject().SetActive(false);
  EXPECT_FALSE(b_->StartSequence(Steps("b", 10, 3), "late"));
  for (int i = 0; i < 5; ++i) engine_.Tick(10);
  EXPECT_EQ(steps_, std::vector<std::string>{"a1"});
}

TEST_F(SequencesTest, ASequenceThatDeactivatesItsOwnObjectRunsNoStepAfterItsNextWait) {
  // The first sequence of A disables A from inside itself; A's second sequence is due later in
  // the same frame and must not run either. B's object is destroyed by it, mid-wait.
  auto selfStop = [this]() -> Task<void> {
    co_await Delay(50);
    steps_.push_back("stopping");
    engine_.scenes().scenes().front()->Destroy(b_->gameObject());
    a_->gameObject().SetActive(false);
    steps_.push_back("until the next wait");
    co_await NextFrame();
    steps_.push_back("never");
  };
  ASSERT_TRUE(b_->StartSequence(Steps("b", 50, 2), "b steps"));
  ASSERT_TRUE(a_->StartSequence(selfStop(), "self stop"));
  ASSERT_TRUE(a_->StartSequence(Steps("a", 50, 2), "a steps"));
  engine_.Tick(50);
  EXPECT_EQ(steps_, (std::vector<std::string>{"b1", "stopping", "until the next wait"}));
  EXPECT_EQ(Find("A/B"), nullptr);
  for (int i = 0; i < 5; ++i) engine_.Tick(50);
  EXPECT_EQ(steps_, (std::vector<std::string>{"b1", "stopping", "until the next wait"}));
}

TEST_F(SequencesTest, AnEscapingExceptionEndsOnlyItsOwnSequence) {
  auto failing = []() -> Task<void> {
    co_await Delay(10);
    throw std::runtime_error("broken step");
  };
  ASSERT_TRUE(a_->StartSequence(failing(), "failing"));
  ASSERT_TRUE(a_->StartSequence(Steps("a", 10, 2), "steps"));
  engine_.Tick(10);
  engine_.Tick(10);
  EXPECT_EQ(steps_, (std::vector<std::string>{"a1", "a2"}));
  EXPECT_EQ(a_->runningSequences(), 0u);
}

TEST_F(SequencesTest, UnloadingTheSceneDestroysWaitingSequences) {
  ASSERT_TRUE(a_->StartSequence(Steps("a", 10, 100), "steps"));
  engine_.scenes().UnloadAll();
  EXPECT_EQ(engine_.scheduler().WaitingCount(), 0u);
  engine_.Tick(10);
  EXPECT_TRUE(steps_.empty());
}

}  // namespace
}  // namespace Kelo::Platform
