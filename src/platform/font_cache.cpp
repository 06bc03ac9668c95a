#include "platform/font_cache.h"

#include <mutex>

#include <fontconfig/fontconfig.h>
#include <spdlog/spdlog.h>

namespace Kelo::Platform {

namespace {

// The process's one configuration, kept to the end (the fonts it lists do not change while a
// game runs) and destroyed with the process's statics, so that the leak check finds nothing.
// Matching takes the lock: fontconfig's own locking differs between versions.
struct FontConfigHolder {
  FcConfig* config = nullptr;
  ~FontConfigHolder() {
    if (config) FcConfigDestroy(config);
  }
};
std::mutex gFontConfigMutex;
std::once_flag gFontConfigLoaded;
FontConfigHolder gFontConfig;

FcConfig* SystemFonts() {
  std::call_once(gFontConfigLoaded, [] { gFontConfig.config = FcInitLoadConfigAndFonts(); });
  return gFontConfig.config;
}

}  // namespace

void FontCache::LoadSystemFonts() {
  SystemFonts();
}

FontCache::~FontCache() {
  if (!TTF_WasInit()) return;  // fonts died with TTF_Quit already
  for (auto& [key, font] : fonts_)
    if (font) TTF_CloseFont(font);
}

std::string FontCache::FindFile(std::string_view family, bool bold) {
  std::string result;
  FcConfig* config = SystemFonts();
  if (!config) return result;
  const std::lock_guard<std::mutex> lock(gFontConfigMutex);
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY,
                     reinterpret_cast<const FcChar8*>(std::string(family).c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult outcome = FcResultNoMatch;
  if (FcPattern* match = FcFontMatch(config, pattern, &outcome)) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
      result = reinterpret_cast<const char*>(file);
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return result;
}

TTF_Font* FontCache::Get(std::string_view family, bool bold, int pixelSize) {
  const auto key = std::make_tuple(std::string(family), bold, pixelSize);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;

  const auto fileKey = std::make_tuple(std::string(family), bold);
  auto fileIt = files_.find(fileKey);
  if (fileIt == files_.end()) {
    fileIt = files_.emplace(fileKey, FindFile(family, bold)).first;
    if (fileIt->second.empty()) spdlog::warn("Font \"{}\" not found through fontconfig", family);
  }
  TTF_Font* font = nullptr;
  if (!fileIt->second.empty()) {
    font = TTF_OpenFont(fileIt->second.c_str(), pixelSize);
    if (!font)
      spdlog::warn("Font file \"{}\" could not be opened: {}", fileIt->second, TTF_GetError());
  }
  fonts_[key] = font;
  return font;
}

}  // namespace Kelo::Platform
