/*
 * Drives an Engine by hand, with no window: each test writes a scene into a temporary content
 * folder, adds frame hooks and calls Tick. Hooks and components write to one shared Recorder log,
 * so the log shows their order.
 */
#include "platform/engine.h"

#include <gtest/gtest.h>

#include "platform/test_support.h"

namespace Kelo::Platform {
namespace {

using Testing::Recorder;

TEST(EngineTest, FrameHooksRunInOrderWithTheGameDeltaBeforeComponentUpdates) {
  Testing::TempContent content;
  Engine engine(EngineOptions{content.root()});
  Testing::RegisterRecorder(engine);
  content.WriteScene("hooks",
                     {{"objects", {{{"name", "A"}, {"components", {{{"type", "Recorder"}}}}}}}});
  engine.scenes().Load("hooks");
  // Drops whatever loading logged, so the comparison below sees the first Tick's entries alone.
  Recorder::Log().clear();

  std::vector<double> deltas;
  const auto first = engine.AddFrameHook([&](double dt) {
    deltas.push_back(dt);
    Recorder::Log().push_back("hook1");
  });
  engine.AddFrameHook([&](double) { Recorder::Log().push_back("hook2"); });
  engine.Tick(20);
  EXPECT_EQ(Recorder::Log(), (std::vector<std::string>{"hook1", "hook2", "A.Start", "A.Update"}));

  engine.RemoveFrameHook(first);
  engine.Tick(30);
  // The removed hook missed the second Tick, so 20 stays the single entry while the clock sums 20
  // + 30 = 50.
  EXPECT_EQ(deltas, (std::vector<double>{20}));
  EXPECT_DOUBLE_EQ(engine.clock().timeMs, 50);
  EXPECT_DOUBLE_EQ(engine.clock().deltaMs, 30);
  EXPECT_EQ(engine.clock().frame, 2u);
}

TEST(EngineTest, SynchronousLoadsAreRefusedDuringAFrame) {
  Testing::TempContent content;
  Engine engine(EngineOptions{content.root()});
  content.WriteScene("empty", {{"objects", nlohmann::json::array()}});
  bool refused = false;
  engine.AddFrameHook([&](double) {
    try {
      engine.scenes().Load("empty");
    } catch (const std::logic_error&) {
      refused = true;
    }
  });
  engine.Tick(16);
  EXPECT_TRUE(refused);
}

}  // namespace
}  // namespace Kelo::Platform
