#include "platform/sprite_preload.h"

#include <utility>

#include <SDL.h>

#include "platform/engine.h"
#include "platform/renderer.h"
#include "platform/settings.h"
#include "runtime/run_on_worker.h"

namespace Kelo::Platform {

namespace {

struct Decoded {
  SDL_Surface* surface = nullptr;
  std::string error;
};

}  // namespace

ZeltUtility::Task<void> PreloadSprite(Engine& engine, std::string path, bool greyscale) {
  Renderer* renderer = engine.renderer();
  if (!renderer || path.empty() || renderer->HasSprite(path, greyscale)) co_return;
  const std::filesystem::path root = renderer->contentRoot();
  auto decode = [&root, &path, greyscale] {
    Decoded out;
    out.surface = Renderer::DecodeSprite(root, path, greyscale, out.error);
    // SDL keeps its error text in storage of the calling thread, which only threads SDL made
    // free on exit: this one is ours.
    SDL_TLSCleanup();
    return out;
  };
  Decoded decoded = co_await ZeltUtility::RunOnAssetLoader(decode);
  // The renderer lives as long as the engine that runs this sequence.
  if (Renderer* now = engine.renderer())
    now->AdoptSprite(path, greyscale, decoded.surface, decoded.error);
  else if (decoded.surface)
    SDL_FreeSurface(decoded.surface);
}

void SpritePreloader::Load(Settings& settings) { sprites = settings.Strings("sprites"); }

void SpritePreloader::Start() { StartSequence(PreloadAll(), "preload sprites"); }

ZeltUtility::Task<void> SpritePreloader::PreloadAll() {
  for (const std::string& sprite : sprites) {
    auto preload = PreloadSprite(engine(), sprite);
    co_await std::move(preload);
    if (Renderer* renderer = engine().renderer()) renderer->KeepSprite(sprite);
  }
}

}  // namespace Kelo::Platform
