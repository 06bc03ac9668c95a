/*
 * Turns a configured list of pages into working sections, one of which is chosen at a time. Load
 * reads the pages, Initialize finds each page's section handler and builds it, and the header
 * buttons, the slider and the desktop's games service then lead to OnSectionBtnClick. That method
 * compares the wanted page with the one clicked last, so choosing the current page again ends
 * there. The beacon is worked out from the sections after building, after a later choice and on
 * hiding, while fresh content lights it directly.
 */
#include "view/progress/achievements_content_handler.h"

#include <utility>

#include "controller/audio_keeper.h"
#include "pageslider/page_slider.h"
#include "platform/animator.h"
#include "platform/button.h"
#include "platform/canvas.h"
#include "platform/game_object.h"
#include "platform/games_service.h"
#include "platform/local_games_service.h"
#include "platform/settings.h"
#include "view/progress/achievements_section.h"

namespace ZeltViewGraphics {

void AchievementsContentHandler::Load(Kelo::Platform::Settings& settings) {
  settings.Bind("notificationBeacon", notificationBeacon);
  settings.Bind("CharacterInfoPanel", CharacterInfoPanel);
  settings.Bind("slider", slider);
  defaultPage = settings.String("defaultPage", defaultPage);
  const nlohmann::json* list = settings.Find("pages");
  if (!list) return;
  if (!list->is_array()) settings.Fail("pages", "expected a list of pages");
  pages.clear();
  pages.resize(list->size());  // bound by address below: no reallocation after this
  for (std::size_t i = 0; i < list->size(); ++i) {
    const auto& item = (*list)[i];
    if (!item.is_object()) settings.Fail("pages", "expected a list of page objects");
    Kelo::Platform::Settings entry(item, settings.Place("pages") + "[" + std::to_string(i) + "]",
                                   settings.owner(), settings.deferred());
    Page& page = pages[i];
    page.name = entry.String("name", "");
    entry.Bind("activationButton", page.activationButton);
    entry.Bind("contentContainer", page.contentContainer);
    entry.Bind("section", page.section);
    entry.BindList("headerButtonElements", page.headerButtonElements);
  }
}

// May run again on a live component: the handlers are looked up afresh, while the button, slider
// and games service listeners are added only when not there yet. The sections are built one after
// another, in page order.
ZeltUtility::Task<void> AchievementsContentHandler::Initialize() {
  Kelo::Platform::Ref<AchievementsContentHandler> self(this);
  for (std::size_t i = 0; i < pages.size(); ++i) {
    Page& page = pages[i];
    page.contentHandlerInstance = nullptr;
    Kelo::Platform::GameObject* holder =
        page.section ? page.section.get() : page.contentContainer.get();
    if (holder) {
      for (const auto& component : holder->components()) {
        if (auto* section = dynamic_cast<ISectionContentHandler*>(component.get())) {
          page.contentHandlerInstance = section;
          break;
        }
      }
    }
    // A button that already has a listener, from the scene or from an earlier Initialize, is left
    // as it is. The name is captured by copy, so the listener does not depend on the page's
    // storage.
    if (page.activationButton && page.activationButton->onClick.empty()) {
      page.activationButton->onClick.Add([self, name = page.name] {
        if (self) self->OnSectionBtnClick(name);
      });
    }
    if (!page.contentHandlerInstance) continue;
    auto init = page.contentHandlerInstance->Initialize(
        [self](const std::string& name, bool playClip) {
          if (self) self->OnFreshContentAdd(name, playClip);
        });
    co_await std::move(init);
    // The component can go away while a section is being built, so self is tested before pages is
    // touched again.
    if (!self) co_return;
  }
  if (slider && !sliderListener_) {
    // The slider's page number serves as an index into pages, so both must hold the pages in the
    // same order; numbers outside the list are ignored.
    sliderListener_ = slider->OnPageChanged.Add([self](int page) {
      if (self && page >= 0 && page < static_cast<int>(self->pages.size()))
        self->OnSectionBtnClick(self->pages[static_cast<std::size_t>(page)].name);
    });
  }
  // The desktop's games service has no view of its own: its "show achievements" is our badges.
  if (auto* local = dynamic_cast<Kelo::Platform::LocalGamesService*>(&Kelo::Platform::GamesService());
      local && !showListener_) {
    showListener_ = local->onShowAchievements.Add([self] {
      if (self) self->OnSectionBtnClick("badges");
    });
  }
  ToggleNotificationBeacon();
}

void AchievementsContentHandler::OnDestroy() {
  if (slider && sliderListener_) slider->OnPageChanged.Remove(sliderListener_);
  if (showListener_) {
    if (auto* local = dynamic_cast<Kelo::Platform::LocalGamesService*>(&Kelo::Platform::GamesService()))
      local->onShowAchievements.Remove(showListener_);
  }
}

void AchievementsContentHandler::OnScreenShown() {
  // Forgetting the last page lets the default one through even if it was the one shown before.
  // firstClick_ keeps this opening choice silent and skips the beacon's update.
  firstClick_ = true;
  clickedPageName_.clear();
  const int index = IndexOf(defaultPage);
  if (index >= 0 && pages[static_cast<std::size_t>(index)].activationButton)
    pages[static_cast<std::size_t>(index)].activationButton->Press();
  else
    OnSectionBtnClick(defaultPage);
}

void AchievementsContentHandler::OnSectionBtnClick(std::string pageName) {
  const int index = IndexOf(pageName);
  if (index < 0 || pageName == clickedPageName_) return;
  if (!firstClick_) ZeltController::AudioKeeper::instance().Play("tap");
  if (ISectionContentHandler* left = Section(clickedPageName_)) left->OnSectionHidden();
  for (auto& page : pages) {
    const bool chosen = page.name == pageName;
    // With a slider the pages lie side by side: a swipe shows the next one, so none is hidden.
    if (!slider && page.contentContainer) page.contentContainer->SetActive(chosen);
    for (auto& element : page.headerButtonElements)
      if (element) element->alpha = chosen ? 1.0f : 0.4f;
  }
  // A swipe may already have set the scroller's target to this page; it is asked to move only when
  // the target differs.
  if (slider && slider->scroller() && slider->scroller()->targetPage() != index)
    slider->scroller()->ScrollToPage(index);
  clickedPageName_ = pageName;
  if (ISectionContentHandler* shown = Section(pageName)) shown->OnSectionShown();
  if (!firstClick_) ToggleNotificationBeacon();
  firstClick_ = false;
}

void AchievementsContentHandler::OnFreshContentAdd(const std::string&, bool playClip) {
  // Lit without asking the sections, so it lasts only until the next ToggleNotificationBeacon,
  // which goes by their GetBeaconStatus.
  SetBeacon(true);
  if (notificationBeacon)
    if (auto* animator = notificationBeacon->GetComponent<Kelo::Platform::Animator>())
      animator->SetTrigger("Notifica");
  if (playClip) ZeltController::AudioKeeper::instance().Play("notification");
}

void AchievementsContentHandler::ToggleNotificationBeacon() {
  bool lit = false;
  for (const auto& page : pages)
    if (page.contentHandlerInstance && page.contentHandlerInstance->GetBeaconStatus()) lit = true;
  SetBeacon(lit);
}

void AchievementsContentHandler::OnScreenHidden() {
  // The section is told first because leaving it can change its beacon status, which
  // ToggleNotificationBeacon reads further down. The name must still be set here, as Section looks
  // the handler up by it.
  if (ISectionContentHandler* left = Section(clickedPageName_)) left->OnSectionHidden();
  clickedPageName_.clear();
  for (auto& page : pages)
    if (!slider && page.contentContainer) page.contentContainer->SetActive(false);
  ShowObject(CharacterInfoPanel.get(), false);
  ToggleNotificationBeacon();
  for (auto& page : pages)
    if (page.contentHandlerInstance) page.contentHandlerInstance->ScrollToTop();
}

ISectionContentHandler* AchievementsContentHandler::Section(const std::string& pageName) const {
  const int index = IndexOf(pageName);
  return index < 0 ? nullptr : pages[static_cast<std::size_t>(index)].contentHandlerInstance;
}

// Gives -1 for an unknown name; of two pages with the same name the first is found.
int AchievementsContentHandler::IndexOf(const std::string& pageName) const {
  for (std::size_t i = 0; i < pages.size(); ++i)
    if (pages[i].name == pageName) return static_cast<int>(i);
  return -1;
}

// beaconLit_ is kept even when the scene has no beacon object, so beaconLit() still answers.
void AchievementsContentHandler::SetBeacon(bool on) {
  beaconLit_ = on;
  ShowObject(notificationBeacon.get(), on);
}

}  // namespace ZeltViewGraphics
