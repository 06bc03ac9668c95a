/*
 * Hands an address to the installed opener, or to SDL_OpenURL when none is installed and the video
 * driver is not headless.
 */
#include "platform/url_opener.h"

#include <SDL.h>

#include "runtime/log.h"

namespace Kelo::Platform {

namespace {

UrlOpener* currentOpener = nullptr;

bool HeadlessVideo() {
  const char* driver = SDL_GetCurrentVideoDriver();
  // SDL names no current driver until video is initialised, so the environment variable is asked
  // next; with neither, the run counts as having a desktop.
  if (!driver) driver = SDL_getenv("SDL_VIDEODRIVER");
  if (!driver) return false;
  const std::string_view name(driver);
  return name == "offscreen" || name == "dummy";
}

}  // namespace

bool SystemUrlOpener::Open(const std::string& url) {
  if (HeadlessVideo()) {
    ZeltUtility::LogInformation("Not opening " + url + ": no desktop under a headless video driver");
    return false;
  }
  if (SDL_OpenURL(url.c_str()) != 0) {
    ZeltUtility::LogWarning("Cannot open " + url + ": " + SDL_GetError());
    return false;
  }
  return true;
}

bool OpenUrl(const std::string& url) {
  if (url.empty()) return false;
  if (currentOpener) return currentOpener->Open(url);
  // Built on the first call that finds no opener installed.
  static SystemUrlOpener system;
  return system.Open(url);
}

void SetUrlOpener(UrlOpener* opener) { currentOpener = opener; }

}  // namespace Kelo::Platform
