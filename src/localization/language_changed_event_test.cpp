#include "localization/language_changed_event.h"

#include <memory>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/log.h"

namespace ZeltLocalization {
namespace {

TEST(LanguageChangedEventTest, CallsListenersInOrderWhileTheirHandlesLive) {
  LanguageChangedEvent event;
  std::vector<int> calls;
  auto first = event.Subscribe([&] { calls.push_back(1); });
  auto second = event.Subscribe([&] { calls.push_back(2); });
  {
    auto third = event.Subscribe([&] { calls.push_back(3); });
    event.Raise();
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(event.ListenerCount(), 3u);
  }
  second.Reset();
  EXPECT_FALSE(second.IsActive());
  calls.clear();
  event.Raise();
  EXPECT_EQ(calls, (std::vector<int>{1}));
  EXPECT_EQ(event.ListenerCount(), 1u);
}

// A listener may destroy other components (or its own) while the event is being raised: a
// listener whose handle is gone by its turn must not be called, and one added during the
// raise waits for the next one.
TEST(LanguageChangedEventTest, ChangesDuringARaiseAreHonouredAtOnce) {
  LanguageChangedEvent event;
  std::vector<int> calls;
  auto victim = std::make_unique<LanguageChangedSubscription>();
  LanguageChangedSubscription selfRemoving;
  LanguageChangedSubscription lateComer;

  auto killer = event.Subscribe([&] {
    calls.push_back(1);
    victim.reset();  // the component holding this handle dies
  });
  *victim = event.Subscribe([&] { calls.push_back(2); });
  selfRemoving = event.Subscribe([&] {
    calls.push_back(3);
    selfRemoving.Reset();  // the listener's own function is destroyed while it runs
    lateComer = event.Subscribe([&] { calls.push_back(4); });
  });

  event.Raise();
  EXPECT_EQ(calls, (std::vector<int>{1, 3}));
  calls.clear();
  event.Raise();
  EXPECT_EQ(calls, (std::vector<int>{1, 4}));
}

TEST(LanguageChangedEventTest, HandlesMoveTheirRegistrationAndMayOutliveTheEvent) {
  auto event = std::make_unique<LanguageChangedEvent>();
  int calls = 0;
  LanguageChangedSubscription original = event->Subscribe([&] { ++calls; });
  LanguageChangedSubscription moved(std::move(original));
  EXPECT_FALSE(original.IsActive());  // NOLINT(bugprone-use-after-move): moved-from is empty
  EXPECT_TRUE(moved.IsActive());
  event->Raise();
  EXPECT_EQ(calls, 1);

  // Assigning over a live handle gives up the registration it held.
  int otherCalls = 0;
  LanguageChangedSubscription other = event->Subscribe([&] { ++otherCalls; });
  moved = std::move(other);
  event->Raise();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(otherCalls, 1);
  EXPECT_EQ(event->ListenerCount(), 1u);

  event.reset();
  EXPECT_FALSE(moved.IsActive());
  moved.Reset();  // nothing left to unregister from; must not touch the dead event
}

TEST(LanguageChangedEventTest, AFailingListenerIsLoggedAndTheOthersStillRun) {
  LanguageChangedEvent event;
  ZeltUtility::LogCapture log;
  int calls = 0;
  auto failing = event.Subscribe([] { throw std::runtime_error("label gone"); });
  auto working = event.Subscribe([&] { ++calls; });
  event.Raise();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(
      log.Count(ZeltUtility::LogLevel::Error, "A language-changed listener failed: label gone"),
      1u);
  EXPECT_THROW((void)event.Subscribe(nullptr), std::invalid_argument);
}

}  // namespace
}  // namespace ZeltLocalization
