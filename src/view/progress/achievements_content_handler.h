// AchievementsContentHandler: the sections of the achievements screen (the badges, the
// character stamps) as pages of a page slider, their header buttons, and the screen's beacon.
//
// Each page names its section's content handler (an ISectionContentHandler component). The
// screen's beacon (on the bar's achievements button) is lit exactly when some section's beacon
// is; fresh content of a section lights it at once with its "Notifica" trigger and the
// "notification" sound. When the screen opens, the default page is chosen; a page chosen by its
// header button or by swiping the slider is shown with its header at full opacity and the others
// at 0.4, and the sections are told which one is shown.
//
// Scene settings: "notificationBeacon" (object, with an optional Animator), "defaultPage"
// (a page name), "slider" (PageSlider, optional: without it the other pages' contents are
// hidden), "CharacterInfoPanel" (object), "pages": [{"name", "activationButton" (Button),
// "contentContainer" (object), "section" (object holding the section's handler; default the
// content container), "headerButtonElements": [CanvasGroup objects]}]. Operations:
// OnSectionBtnClick (page name), ToggleNotificationBeacon. Thread: main only.
#pragma once

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/object.h"
#include "platform/signal.h"
#include "runtime/task.h"

namespace Kelo::Platform {
class Button;
class CanvasGroup;
class GameObject;
}  // namespace Kelo::Platform
namespace KeloPageSlider {
class PageSlider;
}

namespace ZeltViewGraphics {

class ISectionContentHandler;

class AchievementsContentHandler : public Kelo::Platform::Component {
 public:
  struct Page {
    std::string name;
    Kelo::Platform::Ref<Kelo::Platform::Button> activationButton;
    Kelo::Platform::Ref<Kelo::Platform::GameObject> contentContainer, section;
    std::vector<Kelo::Platform::Ref<Kelo::Platform::CanvasGroup>> headerButtonElements;
    ISectionContentHandler* contentHandlerInstance = nullptr;
  };

  Kelo::Platform::Ref<Kelo::Platform::GameObject> notificationBeacon, CharacterInfoPanel;
  Kelo::Platform::Ref<KeloPageSlider::PageSlider> slider;
  std::string defaultPage = "badges";
  std::vector<Page> pages;

  // Builds every section in turn; awaited by the scene flow once the engine is ready.
  virtual ZeltUtility::Task<void> Initialize();
  void OnSectionBtnClick(std::string pageName);
  void OnFreshContentAdd(const std::string& pageName, bool playClip);
  virtual void ToggleNotificationBeacon();
  // The screen's content was shown (the default page opens) or hidden.
  void OnScreenShown();
  void OnScreenHidden();

  const std::string& clickedPageName() const { return clickedPageName_; }
  bool beaconLit() const { return beaconLit_; }
  ISectionContentHandler* Section(const std::string& pageName) const;

 protected:
  void Load(Kelo::Platform::Settings& settings) override;
  void OnDestroy() override;

 private:
  int IndexOf(const std::string& pageName) const;
  void SetBeacon(bool on);

  std::string clickedPageName_;
  bool firstClick_ = true;
  bool beaconLit_ = false;
  Kelo::Platform::Signal<int>::Id sliderListener_ = 0;
  Kelo::Platform::Signal<>::Id showListener_ = 0;
};

}  // namespace ZeltViewGraphics
