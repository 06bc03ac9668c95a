#include "view/flow/text_translator.h"

#include "localization/translations.h"
#include "platform/settings.h"
#include "platform/text.h"
#include "view/flow/scene_services.h"

namespace ZeltViewGraphics {

void TextTranslator::Load(Kelo::Platform::Settings& settings) {
  key_ = settings.String("key", key_);
}

void TextTranslator::Awake() {
  if (key_.empty())
    if (auto* text = GetComponent<Kelo::Platform::Text>()) key_ = text->text();
  subscription_ = SceneServices::translations().OnLanguageChanged().Subscribe([this] { Refresh(); });
}

void TextTranslator::OnEnable() {
  Refresh();
}

void TextTranslator::SetKey(std::string key) {
  key_ = std::move(key);
  Refresh();
}

void TextTranslator::Refresh() {
  // A hidden element refreshes when it is shown again.
  if (isActiveAndEnabled()) StartSequence(SetText(), "translate " + key_);
}

ZeltUtility::Task<void> TextTranslator::SetText() {
  auto lookup = SceneServices::translations().GetTranslation(key_);
  std::string translated = co_await std::move(lookup);
  if (auto* text = GetComponent<Kelo::Platform::Text>()) text->SetText(std::move(translated));
}

}  // namespace ZeltViewGraphics
