// Opening an address in the system's browser.
//
// The game opens a few outside pages (the privacy policy) in the browser that the system
// chooses. OpenUrl goes through the process's UrlOpener: by default SDL_OpenURL, which hands
// the address to the desktop (xdg-open, the phone's intent) and returns at once; a test or a
// tool installs its own with SetUrlOpener, e.g. a RecordingUrlOpener that only notes what it
// was asked. Under a headless video driver ("offscreen", "dummy") the default opener opens
// nothing and logs it: a scripted or monkey run must never start a browser on the machine.
//
// Thread: main only.
#pragma once

#include <string>
#include <vector>

namespace Kelo::Platform {

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  // Asks the system to show `url`; true when the request was handed over (not that a page
  // appeared: the browser runs on its own).
  virtual bool Open(const std::string& url) = 0;
};

// The SDL_OpenURL opener (see the file comment for headless runs).
class SystemUrlOpener : public UrlOpener {
 public:
  bool Open(const std::string& url) override;
};

// Notes every address it is asked to open and opens nothing.
class RecordingUrlOpener : public UrlOpener {
 public:
  bool Open(const std::string& url) override {
    opened.push_back(url);
    return true;
  }
  std::vector<std::string> opened;
};

// Opens `url` with the current opener. An empty address opens nothing and returns false; a
// failure is logged as a warning with SDL's reason and returns false.
bool OpenUrl(const std::string& url);

// Borrowed: must outlive its use; nullptr returns to the system opener.
void SetUrlOpener(UrlOpener* opener);

}  // namespace Kelo::Platform
