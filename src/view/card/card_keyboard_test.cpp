#include "view/card/card_keyboard.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/text.h"
#include "platform/ui_test_support.h"
#include "view/card/beacon_controller.h"
#include "view/card/card_test_support.h"
#include "view/card/card_text.h"
#include "view/contains.h"

namespace ZeltViewGraphics {
namespace {

using Kelo::Platform::Vec2;
using Testing::CardSceneFixture;
using Testing::Log;
using Testing::MakeModel;

SDL_Event Key(SDL_Keycode code) { return Kelo::Platform::Testing::KeyDown(code); }
SDL_Event Button(int button) { return Kelo::Platform::Testing::ControllerButtonDown(button); }

SDL_Event Axis(int axis, float value) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.axis = static_cast<Uint8>(axis);
  e.caxis.value = static_cast<Sint16>(value * 32767);
  return e;
}

// The card scene with the keys on the card.
class CardKeyboardTest : public ::testing::Test, public CardSceneFixture {
 protected:
  CardKeyboardTest()
      : CardSceneFixture(nlohmann::json::array(
            {Panel("PanelBefore"),
             {{"name", "Keys"},
              {"components", nlohmann::json::array(
                                 {{{"type", "CardKeyboard"}, {"cardDragController", "Card"}}})}},
             Panel("PanelAfter")})) {}

  // A closed panel whose close button Escape presses; the one before the keys' object updates
  // before them in a frame, the one after it after them.
  static nlohmann::json Panel(const std::string& name) {
    const nlohmann::json close = {
        {"type", "Button"},
        {"onClick", {{{"target", ".."}, {"operation", "SetActive"}, {"argument", false}}}}};
    return {{"name", name},
            {"active", false},
            {"components", {{{"type", "ButtonKeys"}, {"back", name + "/Close"}}}},
            {"children", {{{"name", "Close"}, {"components", {close}}}}}};
  }

  void DealAndAppear(std::shared_ptr<ZeltViewModel::CardModel> model = MakeModel({"0", "1"})) {
    Deal(std::move(model));
    Play(1200);
    audio.calls.clear();
  }
  void Press(std::initializer_list<SDL_Event> events) {
    Kelo::Platform::Testing::Frame(engine, events, 10);
  }
  std::string AnswerText() const {
    return card->cardText->answer->text();
  }
};

TEST_F(CardKeyboardTest, ANumberKeyTiltsTheCardAsADragWouldAndEnterConfirmsItSlowly) {
  DealAndAppear();
  Press({Key(SDLK_2)});
  EXPECT_TRUE(card->ondrag) << "picked up as a touch at its centre";
  Play(500);
  EXPECT_EQ(card->activeAnswer, 1);
  EXPECT_GT(card->actualStrength, card->chooseStrengthThreshold);
  EXPECT_TRUE(card->beaconControllers[1]->active());
  EXPECT_EQ(AnswerText(), "answer 1");
  EXPECT_GT(Offset().x, 15.0f);
  EXPECT_GT(Offset().y, 25.0f) << "towards the upper right";
  EXPECT_EQ(audio.calls, (Log{"blackhole 1"}));
  EXPECT_TRUE(announced.empty()) << "a tilt alone answers nothing";

  Press({Key(SDLK_RETURN)});
  ASSERT_EQ(announced.size(), 1u);
  EXPECT_EQ(announced[0].substr(0, 2), "1 ");
  EXPECT_LT(card->swipeSpeed, card->swapSpeedThreshold) << "keys never fling the card";
  EXPECT_EQ(audio.calls, (Log{"blackhole 1", "suck"}));
  EXPECT_FALSE(card->readyForTouch);
  Press({Key(SDLK_3)});
  EXPECT_FALSE(card->keyHeld()) << "the next card is not touchable yet";
}

TEST_F(CardKeyboardTest, ArrowsChooseTheSidesAndEscapeSendsTheCardBackWithoutAnAnswer) {
  DealAndAppear();
  Press({Key(SDLK_LEFT)});  // a side alone: its upper corner
  Play(500);
  EXPECT_EQ(card->activeAnswer, 0);
  EXPECT_EQ(AnswerText(), "answer 0");

  // Down: the lower left, whose corner has no response; on the way the pull reaches 0 and the
  // selection is dropped, as dragging there would.
  Press({Key(SDLK_DOWN)});
  Play(800);
  EXPECT_EQ(card->activeAnswer, -1);
  EXPECT_FALSE(card->beaconControllers[0]->active());
  EXPECT_TRUE(Contains(audio.calls, "blackhole -1"));

  Press({Key(SDLK_RIGHT)});  // right keeps the bottom: the lower right, then up to its top
  Press({Key(SDLK_UP)});
  Play(1000);
  EXPECT_EQ(card->activeAnswer, 1);
  audio.calls.clear();
  Press({Key(SDLK_ESCAPE)});
  EXPECT_EQ(audio.calls, (Log{"blackhole -1"}));
  Play(200);
  EXPECT_NEAR(Offset().Length(), 0.0f, 1e-4) << "back at rest";
  EXPECT_FALSE(card->ondrag);
  EXPECT_EQ(card->activeAnswer, -1);
  EXPECT_FALSE(card->beaconControllers[1]->active());
  Play(500);
  EXPECT_TRUE(announced.empty()) << "Escape takes back a strong pull: nothing is answered";
  EXPECT_TRUE(card->readyForTouch);

  Press({Key(SDLK_1), Key(SDLK_SPACE)});  // Space in the same frame: confirmed once it gets there
  EXPECT_TRUE(announced.empty());
  Play(600);
  ASSERT_EQ(announced.size(), 1u);
  EXPECT_EQ(announced[0].substr(0, 2), "0 ");
}

TEST_F(CardKeyboardTest, KeysDoNothingWhileTheCardMayNotBeTouched) {
  Deal(MakeModel({"0", "1"}));
  Play(500);
  Press({Key(SDLK_1)});
  EXPECT_FALSE(card->ondrag) << "still appearing";
  Play(800);
  card->DisableCardDrag();  // the menu is open
  Press({Key(SDLK_1)});
  Press({Key(SDLK_RETURN)});
  Play(500);
  EXPECT_FALSE(card->ondrag);
  EXPECT_TRUE(announced.empty());
  card->EnableCardDrag();
  Press({Key(SDLK_1)});
  EXPECT_TRUE(card->keyHeld());
}

// A panel open over the card takes the keys: the card neither moves nor answers, and the
// Escape that closes the panel leaves the card held, whichever of the two updates first.
TEST_F(CardKeyboardTest, APanelOpenOverTheCardTakesItsKeys) {
  for (const char* panelName : {"PanelBefore", "PanelAfter"}) {
    SCOPED_TRACE(panelName);
    DealAndAppear();
    Press({Key(SDLK_2)});
    Play(500);
    ASSERT_TRUE(card->keyHeld());
    const Vec2 held = Offset();
    auto* panel = scene->Find(panelName);
    panel->SetActive(true);
    Play(20);
    const std::vector<SDL_Event> keys = {Key(SDLK_LEFT),
                                         Key(SDLK_4),
                                         Key(SDLK_DOWN),
                                         Key(SDLK_RETURN),
                                         Key(SDLK_SPACE),
                                         Button(SDL_CONTROLLER_BUTTON_A),
                                         Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT)};
    for (size_t i = 0; i < keys.size(); ++i) {
      Press({keys[i]});
      Play(400);
      EXPECT_NEAR((Offset() - held).Length(), 0.0f, 1e-4) << "key " << i;
      EXPECT_TRUE(panel->activeSelf());
    }
    EXPECT_TRUE(announced.empty());

    Press({Key(SDLK_ESCAPE)});
    EXPECT_FALSE(panel->activeSelf()) << "Escape closes the panel";
    Play(200);
    EXPECT_TRUE(card->keyHeld()) << "and does not also send the card back";
    Press({Key(SDLK_ESCAPE)});
    Play(300);
    EXPECT_FALSE(card->keyHeld()) << "the next Escape is the card's";
    EXPECT_TRUE(announced.empty());

    panel->SetActive(true);
    Press({Key(SDLK_1)});
    EXPECT_FALSE(card->keyHeld()) << "a panel open before the card is held: no pick-up";
    panel->SetActive(false);
    Play(20);
  }
}

TEST_F(CardKeyboardTest, TheStickTiltsTheButtonsConfirmAndGoBackAndLettingGoSendsTheCardBack) {
  DealAndAppear(MakeModel({"0", "1", "2", "3"}));
  Press({Axis(SDL_CONTROLLER_AXIS_LEFTX, 1), Axis(SDL_CONTROLLER_AXIS_LEFTY, 1)});  // down right
  Play(600);
  EXPECT_EQ(card->activeAnswer, 2);
  Press({Axis(SDL_CONTROLLER_AXIS_LEFTX, 0), Axis(SDL_CONTROLLER_AXIS_LEFTY, 0)});
  Play(300);
  EXPECT_FALSE(card->ondrag) << "the stick let go: the card went back";
  EXPECT_EQ(card->activeAnswer, -1);

  Press({Axis(SDL_CONTROLLER_AXIS_LEFTX, -1)});  // left, level: the lower left wins at y = 0
  Play(600);
  ASSERT_TRUE(card->keyHeld());
  Press({Button(SDL_CONTROLLER_BUTTON_B)});
  Play(300);
  EXPECT_FALSE(card->ondrag) << "B sent it back";
  EXPECT_TRUE(announced.empty());
  Press({Axis(SDL_CONTROLLER_AXIS_LEFTX, 0)});

  Press({Axis(SDL_CONTROLLER_AXIS_LEFTX, -0.8f), Axis(SDL_CONTROLLER_AXIS_LEFTY, -0.8f)});  // up left
  Play(600);
  EXPECT_EQ(card->activeAnswer, 0);
  Press({Button(SDL_CONTROLLER_BUTTON_A)});
  ASSERT_EQ(announced.size(), 1u);
  EXPECT_EQ(announced[0].substr(0, 2), "0 ");
  // The stick is still pushed when the next card is ready: it must come back to rest first.
  Deal(MakeModel({"0", "1"}));
  Play(1500);
  EXPECT_TRUE(card->readyForTouch);
  EXPECT_FALSE(card->ondrag);
  Press({Axis(SDL_CONTROLLER_AXIS_LEFTX, 0), Axis(SDL_CONTROLLER_AXIS_LEFTY, 0)});
  Press({Axis(SDL_CONTROLLER_AXIS_LEFTX, 0.9f), Axis(SDL_CONTROLLER_AXIS_LEFTY, -0.9f)});
  EXPECT_TRUE(card->keyHeld());
}

}  // namespace
}  // namespace ZeltViewGraphics
