#include "platform/sprite_preload.h"

#include <utility>

#include "platform/engine.h"
#include "platform/renderer.h"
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
    return out;
  };
  Decoded decoded = co_await ZeltUtility::RunOnAssetLoader(decode);
  // The renderer lives as long as the engine that runs this sequence.
  if (Renderer* now = engine.renderer())
    now->AdoptSprite(path, greyscale, decoded.surface, decoded.error);
  else if (decoded.surface)
    SDL_FreeSurface(decoded.surface);
}

}  // namespace Kelo::Platform
