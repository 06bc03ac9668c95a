/*
 * Tests the screen graph without an engine, using screens and interludes that write their calls to
 * one shared log. Register hands each screen a change callback, which the tests call as leave to
 * ask for the next screen. The order of the log entries then shows what ended and started, and
 * that a refused request touched nothing.
 */
#include "transitions/screen_manager.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "transitions/screen_manager_exception.h"

namespace ZeltTransitionEngine {
namespace {

using Log = std::vector<std::string>;

// Screens and interludes write to the same log, so their relative order can be compared as one
// list.
class RecordingScreen : public Screen {
 public:
  RecordingScreen(Log& log, std::string name) : log_(log), name_(std::move(name)) {}
  void OnStart() override { log_.push_back(name_ + ".OnStart"); }
  void onEnd(ScreenReadyToChange action) override { leave = std::move(action); }
  void End() override { log_.push_back(name_ + ".End"); }
  ScreenReadyToChange leave;

 private:
  Log& log_;
  std::string name_;
};

class RecordingInterlude : public Interlude {
 public:
  RecordingInterlude(Log& log, std::string name) : log_(log), name_(std::move(name)) {}
  void onStart() override { log_.push_back(name_ + ".onStart"); }
  void onEnd() override { log_.push_back(name_ + ".onEnd"); }

 private:
  Log& log_;
  std::string name_;
};

// Screens A (next B and C), B (next A) and C (no next), started at A.
class ScreenManagerTest : public ::testing::Test {
 protected:
  // Starting at A logs a.OnStart; the clear removes it, so each test sees only the calls it causes
  // itself.
  ScreenManagerTest() {
    manager_.Register(a_, "A", {"B", "C"});
    manager_.Register(b_, "B", {"A"});
    manager_.Register(c_, "C", {});
    manager_.Start("A");
    log_.clear();
  }

  // Only ScreenManagerException is caught. Another exception type escapes and fails the test, and
  // the fixed text returned when nothing is thrown can't match an expected message.
  template <class F>
  static std::string MessageOf(F f) {
    try {
      f();
    } catch (const ScreenManagerException& e) {
      return e.what();
    }
    return "(nothing thrown)";
  }

  // Declared first because the screens below keep a reference to it.
  Log log_;
  RecordingScreen a_{log_, "a"}, b_{log_, "b"}, c_{log_, "c"};
  ScreenManager manager_;
};

TEST_F(ScreenManagerTest, AnInterludeRunsBetweenItsTwoScreens) {
  RecordingInterlude fade(log_, "fade");
  // B was registered with A as its only next; this call adds C to it, without which the change
  // from B to C would be refused.
  EXPECT_EQ(manager_.RegisterInterlude(fade, "B", "C"), "BTOC");  // also allows B to C
  a_.leave("B");
  b_.leave("C");
  EXPECT_TRUE(manager_.IsOn("BTOC"));
  // Until this call C has not started: the interlude's node is the active one and stands between
  // the two screens.
  manager_.EndOfInterlude();
  EXPECT_TRUE(manager_.IsOn("C"));
  EXPECT_EQ(log_, (Log{"a.End", "b.OnStart", "b.End", "fade.onStart", "fade.onEnd", "c.OnStart"}));
  // The interlude's node leads on to its screen only.
  EXPECT_EQ(manager_.Find("BTOC")->next(), (std::vector<std::string>{"C"}));
  EXPECT_EQ(manager_.Find("B")->next(), (std::vector<std::string>{"A", "C"}));
}

TEST_F(ScreenManagerTest, RequestsOutsideTheGraphAreRefusedBeforeTheActiveScreenEnds) {
  a_.leave("A");  // the screen already shown: ignored
  a_.leave("B");
  // C is registered but is not a next of B, which gives a ScreenManagerException. The unregistered
  // name below gives std::out_of_range instead.
  EXPECT_EQ(MessageOf([&] { b_.leave("C"); }),
            "Can't change screen from B to C. This may be due to a bad configuration of your "
            "ScreenManager");
  EXPECT_THROW(b_.leave("Nowhere"), std::out_of_range);
  // B has one next, so a null request goes there; C has none and needs a name.
  b_.leave(std::nullopt);
  a_.leave("C");
  EXPECT_THROW(c_.leave(std::nullopt), std::out_of_range);
  EXPECT_TRUE(manager_.IsOn("C"));
  // b.End appears once, from the accepted change, so neither refused request ended B.
  EXPECT_EQ(log_, (Log{"a.End", "b.OnStart", "b.End", "a.OnStart", "a.End", "c.OnStart"}));
}

// A has two nexts, B and C, so a request without a name has no single answer. The empty log shows
// that the check comes before a.End.
TEST_F(ScreenManagerTest, ANullRequestWithSeveralNextsFailsWithoutEndingTheScreen) {
  EXPECT_THROW(a_.leave(std::nullopt), std::out_of_range);
  EXPECT_TRUE(manager_.IsOn("A"));
  EXPECT_TRUE(log_.empty());
}

TEST_F(ScreenManagerTest, UnregisteredNamesGiveTheExactMessages) {
  RecordingInterlude fade(log_, "fade");
  EXPECT_EQ(MessageOf([&] { manager_.RegisterInterlude(fade, "A", "Z"); }),
            "Can't find both screens named A or Z. Interlude must be registered after A and Z has "
            "been loaded as screen.");
  EXPECT_EQ(MessageOf([&] { manager_.Start("Z"); }), "Can't find both screens named Z");
  EXPECT_FALSE(manager_.Find("AToZ"));
  EXPECT_EQ(ScreenManager::InterludeString("Card", "Death"), "CardTODeath");
}

// Register already hands out the callback, so a screen can call it before Start. With no active
// node there is nothing to end and no next list to check: B starts, but activeNode stays null. A
// request without a name has nowhere to look and throws.
TEST(ScreenManagerLifecycleTest, BeforeStartARequestOnlyStartsTheNamedScreen) {
  Log log;
  RecordingScreen a(log, "a"), b(log, "b");
  ScreenManager manager;
  manager.Register(a, "A", {"B"});
  manager.Register(b, "B", {});
  EXPECT_FALSE(manager.IsOn("A"));
  a.leave("B");
  EXPECT_EQ(log, (Log{"b.OnStart"}));
  EXPECT_EQ(manager.activeNode(), nullptr);
  EXPECT_THROW(a.leave(std::nullopt), std::out_of_range);
}

// A refers to B by name, so it reaches whichever screen holds that name at the time of the change.
// The replacement also brings its own next list, here A.
TEST(ScreenManagerLifecycleTest, RegisteringANameAgainReplacesItsNode) {
  Log log;
  RecordingScreen a(log, "a"), first(log, "first"), second(log, "second");
  ScreenManager manager;
  manager.Register(a, "A", {"B"});
  manager.Register(first, "B", {});
  manager.Register(second, "B", {"A"});
  manager.Start("A");
  a.leave(std::nullopt);
  EXPECT_EQ(log, (Log{"a.OnStart", "a.End", "second.OnStart"}));
  EXPECT_EQ(manager.activeNode()->next(), (std::vector<std::string>{"A"}));
}

// The screen keeps its callback after the manager is destroyed. Calling it must neither throw nor
// end A, so the log still holds only the start.
TEST(ScreenManagerLifecycleTest, ACallbackOutlivingItsManagerDoesNothing) {
  Log log;
  RecordingScreen a(log, "a"), b(log, "b");
  {
    ScreenManager manager;
    manager.Register(a, "A", {"B"});
    manager.Register(b, "B", {});
    manager.Start("A");
  }
  a.leave("B");
  EXPECT_EQ(log, (Log{"a.OnStart"}));
}

TEST(ScreenManagerExceptionTest, CarriesItsMessageAndTheInnerFailure) {
  EXPECT_STRNE(ScreenManagerException().what(), "");
  const ScreenManagerException plain("bad graph");
  EXPECT_STREQ(plain.what(), "bad graph");
  EXPECT_FALSE(plain.inner());
  const ScreenManagerException wrapped("outer",
                                       std::make_exception_ptr(std::out_of_range("inner")));
  // Rethrowing is the way to look inside an exception_ptr. An inner exception of another type
  // would escape this handler and fail the test.
  try {
    std::rethrow_exception(wrapped.inner());
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "inner");
  }
}

}  // namespace
}  // namespace ZeltTransitionEngine
