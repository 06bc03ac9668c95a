// TooltipHandler: the tooltips of the indicator board. A tap on a force, its effect icon, its
// safe icon or the oracle opens that element's explanation under the board; a tap anywhere else
// closes it. The tap is found with the user-interface raycast, so a tooltip button needs no
// click of its own and never takes the gesture from the card. A tap hits a button when the
// raycast finds the button's graphic or a graphic of one of its children.
//
// Keys, in the order a tap is tested: "ex", "ex_safe", "ex_effect", "ai", "ai_safe",
// "ai_effect", "ai_oracle", "an", "an_safe", "an_effect". Scene settings: "buttons" and
// "tooltips", objects from each key to the path of its Button and of its tooltip object (keys
// left out have no button). A main tooltip's second Text shows the force's rate ("37%"); the
// effect and oracle tooltips hold a TextTranslator whose key follows the effect shown
// ("effect_inc", "effect_pred2", ...).
//
// Initialize (the scene flow, once the core keeper is connected) subscribes to onNewCardDraw
// and builds the maps; EnableMainIndicatorTooltips (at the loading animation's end) makes the
// three forces' buttons interactive. Each frame in which the mouse button goes down or a touch
// is held, the pointer is tested against the buttons. Thread: main only.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/button.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/math.h"

namespace ZeltViewGraphics {

class TextTranslator;

class TooltipHandler : public Kelo::Platform::Component {
 public:
  static constexpr std::array<const char*, 10> kKeys{"ex",    "ex_safe", "ex_effect", "ai",
                                                     "ai_safe", "ai_effect", "ai_oracle", "an",
                                                     "an_safe", "an_effect"};

  // Called once the core keeper is connected (scene start).
  virtual void Initialize();
  // Called when the loading animation has ended: the main indicators' tooltips may open.
  virtual void EnableMainIndicatorTooltips();
  // Interactivity and texts from the engine (on each new card).
  void OnNewCardDraw();
  // Tests `screen` (pixels, origin top left) against the buttons as a tap there would.
  void HandleTap(Kelo::Platform::Vec2 screen);

  // The key of the open tooltip, if any.
  const std::optional<std::string>& lastClickedBtnId() const { return lastClickedBtnId_; }
  Kelo::Platform::Button* button(const std::string& key) const;
  Kelo::Platform::GameObject* tooltip(const std::string& key) const;

 protected:
  void Load(Kelo::Platform::Settings& settings) override;
  void Update() override;

 private:
  bool UnderPointer(const Kelo::Platform::Button& button, Kelo::Platform::Vec2 screen);
  void Hide(const std::string& key);

  std::map<std::string, Kelo::Platform::Ref<Kelo::Platform::Button>> buttons_;
  std::map<std::string, Kelo::Platform::Ref<Kelo::Platform::GameObject>> tooltips_;
  std::vector<std::string> fakeButtons_;  // keys with a button, in the order taps are tested
  std::optional<std::string> lastClickedBtnId_;
  TextTranslator* oracleTextTranslator_ = nullptr;
  bool subscribed_ = false;
};

}  // namespace ZeltViewGraphics
