#include "view/menu/kelo_debug.h"

#include <algorithm>
#include <exception>

#include "controller/core_keeper.h"
#include "persistence/configuration_export.h"
#include "platform/button.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/input_field.h"
#include "platform/scroll_view.h"
#include "platform/settings.h"
#include "platform/text.h"
#include "runtime/log.h"
#include "runtime/scheduler.h"
#include "view/card/card_change_transition.h"
#include "view/flow/game_events.h"
#include "view/menu/debug_report.h"

namespace ZeltViewGraphics {

namespace {

std::string Trimmed(const std::string& text) {
  const char* space = " \t\r\n";
  const auto first = text.find_first_not_of(space);
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(space) - first + 1);
}

ZeltUtility::Task<void> ScrollToBottom(Kelo::Platform::Ref<Kelo::Platform::ScrollView> scroll) {
  co_await ZeltUtility::Delay(KeloDebug::kScrollDelayMs);
  if (scroll) scroll->SetVerticalNormalizedPosition(0);
}

ZeltUtility::Task<void> Export() {
  try {
    co_await ZeltUtility::ExportConfiguration();
  } catch (const std::exception& e) {
    ZeltUtility::LogError(std::string("The configuration could not be exported: ") + e.what());
  }
}

}  // namespace

void KeloDebug::Load(Kelo::Platform::Settings& s) {
  s.Bind("inputField", inputField);
  s.Bind("outputField", outputField);
  s.Bind("scrollRect", scrollRect);
  s.Bind("debugCloseBtn", debugCloseBtn);
  s.Bind("menuCloseBtn", menuCloseBtn);
  s.Bind("cardChangeTransition", cardChangeTransition);
}

void KeloDebug::Initialize() {
  auto& keeper = ZeltController::CoreKeeper::instance();
  State = keeper.GetGameState();
  Service = keeper.GetGameService();
  if (!subscribed_)
    if (auto* events = ZeltEventSystem::GameEvents::current) {
      ZeltEventSystem::GameEvents::Listen(events->onNewCardDraw, *this, [this] { OnNewCardDraw(); });
      subscribed_ = true;
    }
  OnNewCardDraw();
}

void KeloDebug::OnNewCardDraw() {
  auto& keeper = ZeltController::CoreKeeper::instance();
  if (!keeper.HasCore()) return;
  try {
    output_ = BuildDebugReport(keeper);
  } catch (const std::exception& e) {
    ZeltUtility::LogWarning(std::string("The debug report could not be built: ") + e.what());
    return;
  }
  if (outputField) outputField->SetText(output_);
}

void KeloDebug::OnEnable() {
  if (scrollRect) StartSequence(ScrollToBottom(scrollRect), "KeloDebug.ScrollToBottom");
}

void KeloDebug::LateUpdate() {
  if (!outputField || !scrollRect) return;
  Kelo::Platform::GameObject& content = outputField->gameObject();
  if (!content.isRect() || scrollRect->content.get() != &content) return;
  // Until the text is drawn its height is unknown: a line per break stands in.
  float height = outputField->drawnHeight();
  if (height <= 0)
    height = static_cast<float>(std::count(output_.begin(), output_.end(), '\n') + 1) *
             outputField->fontSize * 1.2f * outputField->lineSpacing;
  height += outputField->fontSize;  // a margin below the last line
  Kelo::Platform::RectLayout layout = content.rect();
  if (layout.size.y == height) return;
  layout.size.y = height;
  content.SetRect(layout);
}

void KeloDebug::ReadInputFieldText() {
  if (!inputField) return;
  const std::string card = Trimmed(inputField->text());
  if (card.empty()) return;
  auto& keeper = ZeltController::CoreKeeper::instance();
  if (!keeper.HasCore()) return;
  // The deal would pass over a card the pool does not hold and deal another one in silence,
  // leaving the request behind: a mistyped identifier forces nothing and stays to be mended.
  if (!keeper.GetGameService()->CardData(card)) {
    ZeltUtility::LogWarning("No card \"" + card + "\" to force: nothing was forced");
    return;
  }
  keeper.ForceNextCard(card);
  if (auto* events = ZeltEventSystem::GameEvents::current) events->CardAnswerConfirm("");
  if (cardChangeTransition) cardChangeTransition->Deactivate();
  inputField->SetText("");
  if (debugCloseBtn) debugCloseBtn->Press();
  if (menuCloseBtn) menuCloseBtn->Press();
}

void KeloDebug::GenerateConfigBinary() {
  engine().scheduler().Spawn(Export(), "KeloDebug.GenerateConfigBinary");
}

}  // namespace ZeltViewGraphics
