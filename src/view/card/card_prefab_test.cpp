// The card's prefab as shipped, in its developer scene: every reference binds, the card appears
// and becomes touchable, and a pull lights the corner, all without an error.
#include <gtest/gtest.h>

#include "audio/audio_components.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/test_support.h"
#include "platform/text.h"
#include "runtime/log.h"
#include "transitions/transitions_components.h"
#include "view/card/beacon_controller.h"
#include "view/card/card_drag_controller.h"
#include "view/view_components.h"
#include "viewmodel/view_model.h"

namespace ZeltViewGraphics {
namespace {

TEST(CardPrefabTest, TheDeveloperSceneBuildsTheCardAndPlaysIt) {
  ZeltUtility::LogCapture capture;
  ZeltViewModel::ViewModel::SetInstance(std::make_shared<ZeltViewModel::ViewModel>());
  {
    Kelo::Platform::Engine engine(Kelo::Platform::EngineOptions{Kelo::Platform::Testing::SourceContent()});
    ZeltTransitionEngine::RegisterTransitionComponents(engine.registry());
    ZeltAudio::RegisterAudioComponents(engine.registry());
    RegisterViewComponents(engine.registry());
    engine.scenes().Load("card_demo");
    const auto run = [&](double seconds) {
      for (double t = 0; t < seconds * 1000; t += 1000.0 / 60) engine.Tick(1000.0 / 60);
    };
    run(2.5);
    Kelo::Platform::Scene& scene = *engine.scenes().active();
    auto* card = scene.Find("Game/Card/Body")->GetComponent<CardDragController>();
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->readyForTouch) << "appeared";
    EXPECT_EQ(scene.Find("Game/Card/Body/NamePlate/Name")->GetComponent<Kelo::Platform::Text>()->text(),
              "The Broker");
    EXPECT_TRUE(scene.Find("Game/Card/Texts/QuestionPlane/Question")->activeInHierarchy());

    run(2.0);  // held towards the upper left
    EXPECT_EQ(card->activeAnswer, 0);
    EXPECT_TRUE(scene.Find("Game/Card/Beacons/B0")->GetComponent<BeaconController>()->active());
    EXPECT_TRUE(scene.Find("Game/Card/Particles")->activeSelf());
    run(14);  // the other corners, the confirmation, the dice card and its roll
  }
  ZeltViewModel::ViewModel::SetInstance(nullptr);
  EXPECT_EQ(capture.Count(ZeltUtility::LogLevel::Error), 0u);
}

}  // namespace
}  // namespace ZeltViewGraphics
