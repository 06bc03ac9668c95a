// The board's tooltips, tapped through the user-interface raycast of the board as shipped.
#include "view/board/tooltip_handler.h"

#include <gtest/gtest.h>

#include "platform/text.h"
#include "platform/ui_test_support.h"
#include "view/board/board_test_support.h"
#include "view/flow/text_translator.h"

namespace ZeltViewGraphics {
namespace {

using BoardTesting::BoardFixture;
using Kelo::Platform::Vec2;

class TooltipHandlerTest : public BoardFixture {
 protected:
  // Taps at a point of the 1080 x 1920 frame (origin top left).
  void Tap(Vec2 p) {
    Kelo::Platform::Testing::Frame(*engine, {Kelo::Platform::Testing::MouseButton(true, p)});
    Kelo::Platform::Testing::Frame(*engine, {Kelo::Platform::Testing::MouseButton(false, p)});
  }
  bool Open(const std::string& key) { return Object("UI/Indicators/Tooltips/" + key + "_tooltip").activeSelf(); }
  int OpenCount() {
    int n = 0;
    for (const char* key : TooltipHandler::kKeys) n += Open(key);
    return n;
  }
  // Centres of the board's elements (STYLE's rectangles).
  static constexpr Vec2 kExIcon{100, 82}, kAnLabel{500, 63}, kExEffect{174, 108}, kAnSafe{544, 108},
      kOracle{136, 226}, kCard{540, 1100};
};

TEST_F(TooltipHandlerTest, ATapOpensOneTooltipAndATapElsewhereClosesIt) {
  SetRate("ex", 37);
  Initialize();
  NewCard();
  Tap(kExIcon);
  EXPECT_EQ(OpenCount(), 0) << "the forces' buttons wait for the loading animation's end";

  Tooltips().EnableMainIndicatorTooltips();
  Tap(kExIcon);
  EXPECT_TRUE(Open("ex"));
  EXPECT_EQ(Tooltips().lastClickedBtnId(), "ex");
  std::vector<Kelo::Platform::Text*> texts;
  Object("UI/Indicators/Tooltips/ex_tooltip").GetComponentsInChildren(texts, true);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[1]->text(), "37%");

  Tap(kAnLabel);
  EXPECT_TRUE(Open("an"));
  EXPECT_EQ(OpenCount(), 1) << "the other one closed";

  Tap(kCard);
  EXPECT_EQ(OpenCount(), 0);
  EXPECT_EQ(Tooltips().lastClickedBtnId(), std::nullopt);
}

TEST_F(TooltipHandlerTest, EffectSafeAndOracleButtonsFollowTheEngine) {
  Initialize();
  Tooltips().EnableMainIndicatorTooltips();
  NewCard();
  Tap(kOracle);
  EXPECT_EQ(OpenCount(), 0) << "no prediction effect";

  SetEffect("ex", "freeze", 3);
  SetEffect("ex", "dec", 3);
  SetEffect("an", "safe", 2);
  SetPrediction(2);
  NewCard();
  Tap(kExEffect);
  EXPECT_TRUE(Open("ex_effect"));
  EXPECT_EQ(Get<TextTranslator>("UI/Indicators/Tooltips/ex_effect_tooltip/Text").key(), "effect_dec")
      << "the first of inc, dec, freeze";
  Tap(kAnSafe);
  EXPECT_TRUE(Open("an_safe"));
  Tap(kOracle);
  EXPECT_TRUE(Open("ai_oracle"));
  EXPECT_EQ(Get<TextTranslator>("UI/Indicators/Tooltips/ai_oracle_tooltip/Text").key(), "effect_pred2");
  EXPECT_EQ(OpenCount(), 1);

  SetEffect("ex", "freeze", 0);
  SetEffect("ex", "dec", 0);
  NewCard();
  Tap(kExEffect);
  EXPECT_EQ(OpenCount(), 0) << "the effect ended: its icon is no button any more";
}

}  // namespace
}  // namespace ZeltViewGraphics
