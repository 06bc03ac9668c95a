#include "view/city/city_animation_manager.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/animator.h"
#include "platform/animator_controller.h"
#include "platform/image.h"
#include "platform/light2d.h"
#include "platform/text.h"
#include "view/city/city_test_support.h"

namespace ZeltViewGraphics {
namespace {

using citytesting::json;
using citytesting::Recorded;
using citytesting::Ui;
using citytesting::WasCalled;

// The city's animator: a dark default state and one state per level, entered by its trigger.
json CityController() {
  const std::vector<std::pair<std::string, std::string>> levels = {
      {"AI 2", "Wokeopolis"}, {"AI 1", "Liberal"}, {"NEUTRAL", "Neutral"},
      {"HM 1", "Conservative"}, {"HM 2", "Fundamentalist"}};
  json parameters = json::object();
  json states = json::array({{{"name", "Dark"}}});
  json transitions = json::array();
  for (const auto& [trigger, state] : levels) {
    parameters[trigger] = "trigger";
    states.push_back({{"name", state}, {"clip", {{"length", 0.8}}}});
    transitions.push_back({{"from", "*"}, {"to", state}, {"when", {trigger}}});
  }
  return {{"parameters", parameters},
          {"layers", {{{"name", "Base"}, {"default", "Dark"}, {"states", states}, {"transitions", transitions}}}}};
}

json LightObject(const std::string& name) { return Ui(name, {{{"type", "Image"}}, {{"type", "Light2D"}, {"intensity", 0}}}); }

class CityAnimationManagerTest : public citytesting::CityFixture {
 protected:
  CityAnimationManagerTest() {
    Load(json::array(
        {{{"name", "Systems"}, {"components", {{{"type", "GameEvents"}}}}},
         {{"name", "LawButton"}, {"components", {{{"type", "RecordingLawButton"}}}}},
         Ui("UI", {{{"type", "Canvas"}}},
            {Ui("City",
                {{{"type", "Animator"}, {"controller", CityController()}},
                 {{"type", "CityAnimationManager"},
                  {"cityAnimator", "UI/City"},
                  {"lawBtnBalanceAnimationManager", "LawButton"},
                  {"title", "UI/City/Title"},
                  {"description", "UI/City/Description"},
                  {"citySkylights", {"UI/City/Sky", "UI/City/Windows", "UI/City/Street"}},
                  {"levelColors", {"#B77CF0", "#5FC79A", "#9AA7BD", "#D08A45", "#9E3B4B"}},
                  {"cityCurrent", "UI/City/Current"},
                  {"cityPrevious", "UI/City/Previous"}}},
                {Ui("Title", {{{"type", "Text"}}}), Ui("Description", {{{"type", "Text"}}}), LightObject("Sky"),
                 LightObject("Windows"), LightObject("Street"),
                 Ui("Previous", json::array(), {Ui("Base", {{{"type", "Image"}}})}),
                 Ui("Current", json::array(), {Ui("Base", {{{"type", "Image"}, {"sprite", "old.svg"}}})})},
                false)})}));
    city = &Get<CityAnimationManager>("UI/City");
    animator = &Get<Kelo::Platform::Animator>("UI/City");
    city->Initialize();
  }
  std::string Text(const std::string& path) { return Get<Kelo::Platform::Text>(path).text(); }
  float Light(const std::string& path) { return Get<Kelo::Platform::Light2D>(path).intensity(); }
  void Open() { Object("UI/City").SetActive(true); }
  void Close() { Object("UI/City").SetActive(false); }
  Kelo::Platform::AnimatorStateInfo State() { return animator->GetCurrentState(0); }

  CityAnimationManager* city = nullptr;
  Kelo::Platform::Animator* animator = nullptr;
};

TEST_F(CityAnimationManagerTest, ALawChangeSwitchesTheTextsAtOnceAndPlaysItsAnimationOnceThenRestores) {
  EXPECT_EQ(Text("UI/City/Title"), "Neutral");
  EXPECT_EQ(Text("UI/City/Description"), "Neither one thing nor the other");

  // The law changes while the card screen is shown.
  SetLaw(1);
  NewCard();
  EXPECT_EQ(city->currentLawLevel, 1);
  EXPECT_EQ(Text("UI/City/Title"), "Conservative");
  EXPECT_EQ(Text("UI/City/Description"), "Bells at dawn");
  EXPECT_EQ(Get<Kelo::Platform::Text>("UI/City/Title").color,
            (Kelo::Platform::Color::FromHex("#D08A45").value()));
  EXPECT_TRUE(WasCalled("PlayLaw hm1"));
  // A card without a change leaves the music alone.
  Recorded().clear();
  NewCard();
  EXPECT_FALSE(WasCalled("PlayLaw hm1"));

  // Opening: the trigger a frame later, the lights over a second, the music after 0.4 s.
  Open();
  Run(20);
  EXPECT_EQ(State().state, "Conservative");
  Run(300);
  EXPECT_TRUE(city->newCityLawAnimationLoaded);
  EXPECT_FALSE(WasCalled("TogglePlayCity on"));
  EXPECT_GT(Light("UI/City/Sky"), 0.2f);
  EXPECT_LT(Light("UI/City/Sky"), 0.5f);
  Run(200);
  EXPECT_TRUE(WasCalled("TogglePlayCity on"));
  Run(600);
  EXPECT_FLOAT_EQ(Light("UI/City/Sky"), 1);
  EXPECT_FLOAT_EQ(Light("UI/City/Windows"), 1);
  EXPECT_FLOAT_EQ(Light("UI/City/Street"), 0);  // only the first two brighten
  const float playedFor = State().normalizedTime;

  Close();
  EXPECT_TRUE(WasCalled("TogglePlayCity off"));
  EXPECT_TRUE(WasCalled("DeactivateNotification"));
  EXPECT_FLOAT_EQ(Light("UI/City/Sky"), 0);
  ASSERT_TRUE(city->savedState.has_value());
  EXPECT_EQ(city->savedState->state, "Conservative");

  // Reopening restores the saved state instead of firing the trigger again.
  Run(500);
  Open();
  Run(20);
  EXPECT_EQ(State().state, "Conservative");
  EXPECT_NEAR(State().normalizedTime, playedFor, 0.05f);
  EXPECT_LT(Light("UI/City/Sky"), 0.1f);  // the lights start over
}

TEST_F(CityAnimationManagerTest, ClosingWithin200MsLeavesTheAnimationToPlayAgain) {
  Open();
  Run(100);
  EXPECT_EQ(State().state, "Neutral");
  Close();
  EXPECT_FALSE(city->newCityLawAnimationLoaded);
  EXPECT_FALSE(WasCalled("TogglePlayCity on"));  // the music waited for 0.4 s

  Open();
  Run(20);
  EXPECT_EQ(State().state, "Neutral");
  EXPECT_LT(State().normalizedTime, 0.1f);  // fired again, from the start
  Run(250);
  EXPECT_TRUE(city->newCityLawAnimationLoaded);
}

TEST_F(CityAnimationManagerTest, ALevelOutsideTheScaleShowsTheNearestOne) {
  SetLaw(7);
  NewCard();
  EXPECT_EQ(Text("UI/City/Title"), "Fundamentalist");
  Open();
  Run(20);
  EXPECT_EQ(State().state, "Fundamentalist");
  EXPECT_STREQ(CityAnimationManager::CityTrigger(-5), "AI 2");
  EXPECT_STREQ(CityAnimationManager::LawLevelName(-1), "liberal");
}

TEST_F(CityAnimationManagerTest, TheCityLastShownStaysUnderTheNewOneAsItFadesIn) {
  Open();
  Run(20);
  EXPECT_EQ(Get<Kelo::Platform::Image>("UI/City/Previous/Base").sprite(), "old.svg");
}

TEST_F(CityAnimationManagerTest, InitializeTwiceListensOnce) {
  city->Initialize();
  SetLaw(1);
  NewCard();
  int laws = 0;
  for (const auto& call : Recorded()) laws += call == "PlayLaw hm1";
  EXPECT_EQ(laws, 1);
}

}  // namespace
}  // namespace ZeltViewGraphics

namespace ZeltViewGraphics {
namespace {

// Each law level's trigger leads, in the shipped city animator, to a state that shows that
// level's city, whose pictures exist.
TEST(ShippedCityAnimator, EachLevelsTriggerShowsItsOwnCity) {
  const auto root = Kelo::Platform::Testing::SourceContent();
  std::ifstream in(root / "scenes" / "animators" / "city" / "city.json");
  ASSERT_TRUE(in) << "no city animator";
  const auto controller = Kelo::Platform::ParseAnimatorController(json::parse(in), "city.json");
  const auto& layer = controller->layers.at(0);
  for (int level = -2; level <= 2; ++level) {
    SCOPED_TRACE(level);
    const int trigger = controller->FindParameter(CityAnimationManager::CityTrigger(level));
    ASSERT_GE(trigger, 0);
    const Kelo::Platform::AnimatorState* target = nullptr;
    for (const auto& transition : layer.transitions)
      for (const auto& condition : transition.conditions)
        if (condition.parameter == trigger) target = &layer.states.at(transition.to);
    ASSERT_NE(target, nullptr);
    std::string base;
    for (const auto& track : target->clip->tracks)
      if (track.path == "Current/Base" && !track.keys.empty()) base = track.keys.front().text;
    EXPECT_EQ(base, "scenes/art/city/city_" + std::to_string(level) + ".svg");
    EXPECT_TRUE(std::filesystem::exists(root / base)) << base;
  }
}

}  // namespace
}  // namespace ZeltViewGraphics
