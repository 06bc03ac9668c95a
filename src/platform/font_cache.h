// Fonts by family name, found through fontconfig the way the desktop finds them, opened with
// SDL_ttf once per (family, weight, pixel size) and kept until the cache goes away.
//
// Expects TTF_Init to have been called (the app does) before the first Get. A family that
// fontconfig cannot resolve to a file, or a file SDL_ttf cannot open, is reported once as a
// warning and yields nullptr. Thread: main only, except the static FindFile and
// LoadSystemFonts, which any thread may call.
//
// Fontconfig's view of the installed fonts is loaded once per process (several milliseconds:
// it reads every font folder's cache) and shared by every lookup after it; LoadSystemFonts
// loads it ahead, off the main thread at start, so the first text drawn does not pay for it.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include <SDL_ttf.h>

namespace Kelo::Platform {

class FontCache {
 public:
  FontCache() = default;
  ~FontCache();
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;

  // The font for `family` (a fontconfig family name such as "DejaVu Sans") in the given
  // weight, sized `pixelSize` (>= 1); nullptr when it cannot be found or opened.
  TTF_Font* Get(std::string_view family, bool bold, int pixelSize);

  // The file fontconfig picks for a family and weight; empty when none.
  static std::string FindFile(std::string_view family, bool bold);
  // Loads fontconfig's configuration now unless it is loaded already; returns at once when it
  // is. Blocks while another thread loads it.
  static void LoadSystemFonts();

 private:
  std::map<std::tuple<std::string, bool>, std::string> files_;
  std::map<std::tuple<std::string, bool, int>, TTF_Font*> fonts_;
};

}  // namespace Kelo::Platform
