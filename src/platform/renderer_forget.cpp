// Renderer::ForgetSprite, apart from the drawing: the live-reloading game drops a picture that
// changed on disk.
#include <SDL.h>

#include "platform/renderer.h"

namespace Kelo::Platform {

void Renderer::ForgetSprite(std::string_view path) {
  bool forgot = false;
  // The cache's keys: the path, and the path + "#grey" for its grey-scale copy.
  for (const std::string& key : {std::string(path), std::string(path) + "#grey"}) {
    const auto it = sprites_.find(key);
    if (it == sprites_.end()) continue;
    if (it->second) {
      spriteBytes_ -= static_cast<std::size_t>(it->second->width) * static_cast<std::size_t>(it->second->height) * 4;
      SDL_DestroyTexture(it->second->handle);
    }
    sprites_.erase(it);
    forgot = true;
  }
  if (forgot) ++generation_;
}

}  // namespace Kelo::Platform
