#include "view/progress/milestone_element.h"

#include "platform/game_object.h"
#include "platform/settings.h"
#include "platform/text.h"
#include "view/death/death_texts.h"

namespace ZeltViewGraphics {

void MilesoneElement::Load(Kelo::Platform::Settings& settings) {
  settings.Bind("description", description);
  settings.Bind("descriptionText", descriptionText);
  settings.Bind("tooltip", tooltip);
  settings.Bind("tooltipText", tooltipText);
}

void MilesoneElement::HideLines() {
  if (description) description->SetActive(false);
  if (tooltip) tooltip->SetActive(false);
}

ZeltUtility::Task<void> MilesoneElement::AddDescription(std::string id) {
  auto lookup = Translate(id + ".d");
  const std::string text = co_await std::move(lookup);
  if (text.empty()) co_return;
  if (descriptionText) descriptionText->SetText(text);
  if (description) description->SetActive(true);
}

ZeltUtility::Task<void> MilesoneElement::TranslateRow(std::string id, Kelo::Platform::Ref<Kelo::Platform::Text> name,
                                                      bool accomplished, bool teaserFallsBackToDescription) {
  auto lookup = Translate(id + ".n");
  const std::string title = co_await std::move(lookup);
  if (name) name->SetText(title);
  HideLines();
  if (accomplished) {
    auto describe = AddDescription(id);
    co_await std::move(describe);
    co_return;
  }
  auto teaser = Translate(id + ".t");
  std::string tip = co_await std::move(teaser);
  if (tip.empty() && teaserFallsBackToDescription) {
    auto fallback = Translate(id + ".d");
    tip = co_await std::move(fallback);
  }
  if (tip.empty()) co_return;
  if (tooltipText) tooltipText->SetText(tip);
  if (tooltip) tooltip->SetActive(true);
}

}  // namespace ZeltViewGraphics
