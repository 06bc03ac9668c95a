// ISectionContentHandler: the content of one section of the achievements screen (the badges,
// the character stamps). A section keeps track of what is new since the player last looked at
// it ("fresh"), lights its own beacon while something fresh waits, and tells the screen through
// the notifier given at Initialize, so that the screen's beacon (on the bar's button) lights too.
// Thread: main only.
#pragma once

#include <functional>
#include <string>

#include "runtime/task.h"

namespace Kelo::Platform {
class GameObject;
}

namespace ZeltViewGraphics {

// Called by a section when fresh content arrives: its page name and whether to play the
// notification sound.
using OnFreshContentAddDelegate = std::function<void(const std::string& pageName, bool playClip)>;

class ISectionContentHandler {
 public:
  virtual ~ISectionContentHandler() = default;
  // Builds the section from the engine (through the core keeper) and the stored fresh lists.
  virtual ZeltUtility::Task<void> Initialize(OnFreshContentAddDelegate notifier) = 0;
  virtual void ScrollToTop() = 0;
  // Whether the section's own beacon is lit.
  virtual bool GetBeaconStatus() const = 0;
  // The section's page became the one shown, or stopped being it.
  virtual void OnSectionShown() = 0;
  virtual void OnSectionHidden() = 0;
};

// Shows or hides an optional object.
void ShowObject(Kelo::Platform::GameObject* object, bool on);

}  // namespace ZeltViewGraphics
