// KeloDebug: the debug panel. It prints the game state after every card (debug_report.h) and
// can force the next card: the player types a card's identifier into the panel's input field
// and submits it.
//
//   Initialize()           called by the game manager once the core keeper holds the core:
//                          keeps the root state and the service, subscribes to the bus's
//                          onNewCardDraw and shows the report of the card on the table
//   OnNewCardDraw()        rebuilds the report into outputField (kept in `output`); a report
//                          that cannot be built is logged as a warning and the last one stays
//   ReadInputFieldText()   bound to the input field's submit: with a non-empty (trimmed) text
//                          that names a card of the pool, ForceNextCard(text) on the core
//                          keeper, the card-answer confirmation with an empty response (the
//                          round is played without an answer and deals the requested card), the
//                          card's disappear, the input cleared, and the debug panel's and the
//                          menu's close buttons pressed. An identifier the pool does not hold is
//                          logged as a warning and left in the field; nothing is played
//   GenerateConfigBinary() writes the configuration asset from the plain configuration to the
//                          application data folder (configuration_export.h); a failure is logged
//                          as an error
// The component sits on the panel's own object: each time the panel shows, its report scrolls
// to the bottom (the current card) 0.1 s later. When the report's text is the scroll view's
// content, its height follows the text as drawn, so that the whole report can be scrolled
// through.
//
// Scene settings: "inputField" (InputField), "outputField" (Text), "scrollRect" (ScrollView),
// "debugCloseBtn", "menuCloseBtn" (Button), "cardChangeTransition"; each may be null.
// Thread: main only.
#pragma once

#include <memory>
#include <string>

#include "platform/component.h"
#include "platform/object.h"

namespace Kelo::Platform {
class Button;
class InputField;
class ScrollView;
class Settings;
class Text;
}  // namespace Kelo::Platform
namespace ZeltCardKeloGame {
class KeloGameService;
class KeloRootState;
}  // namespace ZeltCardKeloGame

namespace ZeltViewGraphics {

class CardChangeTransition;

class KeloDebug : public Kelo::Platform::Component {
 public:
  static constexpr double kScrollDelayMs = 100;

  Kelo::Platform::Ref<Kelo::Platform::InputField> inputField;
  Kelo::Platform::Ref<Kelo::Platform::Text> outputField;
  Kelo::Platform::Ref<Kelo::Platform::ScrollView> scrollRect;
  Kelo::Platform::Ref<Kelo::Platform::Button> debugCloseBtn;
  Kelo::Platform::Ref<Kelo::Platform::Button> menuCloseBtn;
  Kelo::Platform::Ref<CardChangeTransition> cardChangeTransition;

  std::shared_ptr<ZeltCardKeloGame::KeloRootState> State;
  std::shared_ptr<ZeltCardKeloGame::KeloGameService> Service;
  const std::string& output() const { return output_; }

  virtual void Initialize();
  void OnNewCardDraw();
  void ReadInputFieldText();
  void GenerateConfigBinary();

 protected:
  void Load(Kelo::Platform::Settings& settings) override;
  void OnEnable() override;
  void LateUpdate() override;

 private:
  bool subscribed_ = false;
  std::string output_;
};

}  // namespace ZeltViewGraphics
