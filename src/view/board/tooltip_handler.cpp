#include "view/board/tooltip_handler.h"

#include <string>

#include "controller/core_keeper.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/settings.h"
#include "platform/text.h"
#include "platform/ui_events.h"
#include "view/board/board_reads.h"
#include "view/board/indicator_switch_board.h"
#include "view/flow/game_events.h"
#include "view/flow/text_translator.h"

namespace ZeltViewGraphics {

namespace {

using Kelo::Platform::Button;
using Kelo::Platform::GameObject;

ZeltController::CoreKeeper& CoreKeeperInstance() { return ZeltController::CoreKeeper::instance(); }

TextTranslator* TranslatorIn(GameObject* object) {
  return object ? object->GetComponentInChildren<TextTranslator>(true) : nullptr;
}

}  // namespace

void TooltipHandler::Load(Kelo::Platform::Settings& s) {
  for (const char* key : kKeys) {
    for (const auto& [setting, isButton] : {std::pair{"buttons", true}, std::pair{"tooltips", false}}) {
      const auto* map = s.Find(setting);
      if (!map || !map->is_object() || !map->contains(key)) continue;
      Kelo::Platform::Settings entry(*map, s.Place(setting), s.owner(), s.deferred());
      if (isButton)
        entry.Bind(key, buttons_[key]);
      else
        entry.Bind(key, tooltips_[key]);
    }
  }
}

void TooltipHandler::Initialize() {
  if (!subscribed_) {
    if (auto* events = ZeltEventSystem::GameEvents::current) {
      ZeltEventSystem::GameEvents::Listen(events->onNewCardDraw, *this, [this] { OnNewCardDraw(); });
      subscribed_ = true;
    }
  }
  fakeButtons_.clear();
  for (const char* key : kKeys)
    if (button(key)) fakeButtons_.emplace_back(key);
  oracleTextTranslator_ = TranslatorIn(tooltip("ai_oracle"));
  lastClickedBtnId_.reset();
  for (const char* key : kKeys)
    if (GameObject* t = tooltip(key)) t->SetActive(false);
}

Button* TooltipHandler::button(const std::string& key) const {
  const auto it = buttons_.find(key);
  return it == buttons_.end() ? nullptr : it->second.get();
}

GameObject* TooltipHandler::tooltip(const std::string& key) const {
  const auto it = tooltips_.find(key);
  return it == tooltips_.end() ? nullptr : it->second.get();
}

void TooltipHandler::EnableMainIndicatorTooltips() {
  for (const char* key : {"ex", "ai", "an"})
    if (Button* b = button(key)) b->SetInteractable(true);
}

void TooltipHandler::OnNewCardDraw() {
  for (const std::string code : {"ex", "ai", "an"}) {
    std::optional<std::string> effect;
    for (const char* candidate : IndicatorSwitchBoard::applicableEffects)
      if (BoardReads::EffectEnabled(candidate, code)) {
        effect = candidate;
        break;
      }
    if (Button* b = button(code + "_effect")) b->SetInteractable(effect.has_value());
    if (effect)
      if (TextTranslator* translator = TranslatorIn(tooltip(code + "_effect")))
        translator->SetKey("effect_" + *effect);
    if (GameObject* main = tooltip(code)) {
      std::vector<Kelo::Platform::Text*> texts;
      main->GetComponentsInChildren(texts, true);
      if (texts.size() > 1) texts[1]->SetText(std::to_string(CoreKeeperInstance().getIndicatorRate(code)) + "%");
    }
    if (Button* b = button(code + "_safe")) b->SetInteractable(BoardReads::EffectEnabled("safe", code));
  }
  const bool predicting = BoardReads::EffectEnabled("gl.pred", "");
  if (Button* b = button("ai_oracle")) b->SetInteractable(predicting);
  if (predicting && oracleTextTranslator_)
    oracleTextTranslator_->SetKey("effect_pred" + BoardReads::EffectLevel("gl.pred", ""));
}

void TooltipHandler::Update() {
  const auto& input = engine().input();
  if (input.touchCount() > 0)
    HandleTap(input.GetTouch(0).position);
  else if (input.GetMouseButtonDown())
    HandleTap(input.mousePosition());
}

bool TooltipHandler::UnderPointer(const Button& b, Kelo::Platform::Vec2 screen) {
  // The button's own graphic or one of its children's (a force's icon and label).
  for (const auto& hit : engine().ui().RaycastAll(screen))
    for (const GameObject* o = hit.object; o; o = o->parent())
      if (o == &b.gameObject()) return true;
  return false;
}

void TooltipHandler::Hide(const std::string& key) {
  if (GameObject* t = tooltip(key)) t->SetActive(false);
}

void TooltipHandler::HandleTap(Kelo::Platform::Vec2 screen) {
  for (std::size_t i = 0; i < fakeButtons_.size(); ++i) {
    const std::string& key = fakeButtons_[i];
    Button* b = button(key);
    if (b && b->IsInteractable() && b->gameObject().activeInHierarchy() && UnderPointer(*b, screen)) {
      if (lastClickedBtnId_ && *lastClickedBtnId_ != key) Hide(*lastClickedBtnId_);
      lastClickedBtnId_ = key;
      if (GameObject* t = tooltip(key)) t->SetActive(true);
      return;
    }
    Hide(key);
  }
  if (lastClickedBtnId_) {
    Hide(*lastClickedBtnId_);
    lastClickedBtnId_.reset();
  }
}

}  // namespace ZeltViewGraphics
