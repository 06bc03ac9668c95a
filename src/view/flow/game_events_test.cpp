#include "view/flow/game_events.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/test_support.h"

namespace ZeltEventSystem {
namespace {

using Kelo::Platform::Engine;
using Kelo::Platform::EngineOptions;

TEST(GameEventsTest, ListenersRunInOrderUntilTheirComponentIsDestroyedAndTheBusIsCurrent) {
  Kelo::Platform::Testing::TempContent content;
  Engine engine(EngineOptions{content.root()});
  Kelo::Platform::Testing::RegisterRecorder(engine);
  engine.registry().Register<GameEvents>("GameEvents");
  content.WriteScene(
      "bus", {{"objects",
               {{{"name", "Bus"}, {"components", {{{"type", "GameEvents"}}}}},
                {{"name", "L1"}, {"components", {{{"type", "Recorder"}}}}},
                {{"name", "L2"}, {"components", {{{"type", "Recorder"}}}}}}}});
  engine.scenes().Load("bus");
  engine.Tick(0);
  Kelo::Platform::Scene& scene = *engine.scenes().active();
  auto* bus = scene.Find("Bus")->GetComponent<GameEvents>();
  ASSERT_EQ(GameEvents::current, bus);

  bus->CardAnswerConfirm("unheard");  // no listeners: nothing happens
  std::vector<std::string> heard;
  auto* first = scene.Find("L1")->GetComponent<Kelo::Platform::Testing::Recorder>();
  auto* second = scene.Find("L2")->GetComponent<Kelo::Platform::Testing::Recorder>();
  GameEvents::Listen(bus->onCardAnswerConfirm, *second,
                     [&](const std::string& id) { heard.push_back("L2 " + id); });
  GameEvents::Listen(bus->onCardAnswerConfirm, *first,
                     [&](const std::string& id) { heard.push_back("L1 " + id); });
  bus->CardAnswerConfirm("1");
  scene.Destroy(second->gameObject());
  engine.Tick(16);
  bus->CardAnswerConfirm("-1");
  EXPECT_EQ(heard, (std::vector<std::string>{"L2 1", "L1 1", "L1 -1"}));

  engine.scenes().UnloadAll();
  EXPECT_EQ(GameEvents::current, nullptr);
}

}  // namespace
}  // namespace ZeltEventSystem
