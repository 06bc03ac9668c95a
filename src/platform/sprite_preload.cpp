/*
 * Decodes pictures into SDL surfaces on other threads and hands them to the renderer's sprite
 * cache on the caller's. One path is a coroutine that waits for the asset loader, which the
 * component runs for its sprites in turn. The other starts threads in its constructor, with no
 * renderer needed until adoption. Those threads share the picture list and an atomic counter, so
 * the list has to be complete before they start, and they have to be joined before the surfaces
 * are read or freed. Scene documents supply the paths for that second route.
 */
#include "platform/sprite_preload.h"

#include <algorithm>
#include <utility>

#include <SDL.h>
#include <SDL_image.h>
#include <nlohmann/json.hpp>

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
  // root and path are captured by reference and live in the coroutine's frame, so that frame must
  // outlast the decoding.
  auto decode = [&root, &path, greyscale] {
    Decoded out;
    out.surface = Renderer::DecodeSprite(root, path, greyscale, out.error);
    // SDL keeps its error text in storage of the calling thread, which only threads SDL made
    // free on exit: this one is ours.
    SDL_TLSCleanup();
    return out;
  };
  // From here the surface belongs to this coroutine, which must either pass it to the renderer or
  // free it.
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
  // The loop holds a reference into sprites across each wait, so the vector must not change while
  // the sequence runs.
  for (const std::string& sprite : sprites) {
    auto preload = PreloadSprite(engine(), sprite);
    co_await std::move(preload);
    if (Renderer* renderer = engine().renderer()) renderer->KeepSprite(sprite);
  }
}

SpritePrefetch::SpritePrefetch(std::filesystem::path contentRoot, std::vector<std::string> paths)
    : root_(std::move(contentRoot)) {
  // Empty paths are dropped here; repeated ones stay and are decoded once for each entry.
  for (auto& path : paths)
    if (!path.empty()) pictures_.push_back({std::move(path)});
  if (pictures_.empty()) return;
  // SDL_image sets its PNG loader up on first use, which two threads must not do at once.
  IMG_Init(IMG_INIT_PNG);
  // The threads index pictures_ without a lock, so it must not grow from here on. Two pictures
  // start two threads, nine start four.
  const auto count = std::min<std::size_t>(kThreads, pictures_.size());
  for (std::size_t i = 0; i < count; ++i) threads_.emplace_back([this] { Decode(); });
}

SpritePrefetch::~SpritePrefetch() {
  // A thread still running could be writing a surface, so joining comes before freeing.
  Join();
  for (Picture& picture : pictures_)
    if (picture.surface) SDL_FreeSurface(picture.surface);
}

void SpritePrefetch::Decode() {
  // Each increment hands an index to one thread, so no two write the same Picture. With five
  // pictures and four threads, indices 0 to 4 are decoded and 5 to 8 each end a thread.
  for (std::size_t i = next_++; i < pictures_.size(); i = next_++) {
    Picture& picture = pictures_[i];
    picture.surface = Renderer::DecodeSprite(root_, picture.path, false, picture.error);
  }
  SDL_TLSCleanup();  // SDL's error text lives in this thread's storage, which SDL never frees
}

void SpritePrefetch::Join() {
  for (std::thread& thread : threads_) thread.join();
  // Emptying the list lets the destructor call Join again after an adoption; joining a thread
  // twice would throw.
  threads_.clear();
}

void SpritePrefetch::AdoptInto(Renderer& renderer) {
  if (adopted_) return;
  adopted_ = true;
  Join();
  for (Picture& picture : pictures_) {
    renderer.AdoptSprite(picture.path, false, picture.surface, picture.error);
    // The renderer has taken the surface, and the null keeps the destructor from freeing it again.
    picture.surface = nullptr;
  }
}

namespace {

void CollectSceneSprites(const nlohmann::json& object, std::vector<std::string>& out) {
  if (!object.is_object() || !object.value("active", true)) return;
  if (const auto components = object.find("components");
      components != object.end() && components->is_array()) {
    for (const auto& component : *components) {
      if (!component.is_object()) continue;
      const auto sprite = component.find("sprite");
      if (sprite == component.end() || !sprite->is_string()) continue;
      const std::string& path = sprite->get_ref<const std::string&>();
      // The linear search drops repeats while keeping document order.
      if (std::find(out.begin(), out.end(), path) == out.end()) out.push_back(path);
    }
  }
  if (const auto children = object.find("children"); children != object.end() && children->is_array())
    for (const auto& child : *children) CollectSceneSprites(child, out);
}

}  // namespace

std::vector<std::string> SpritePrefetch::SceneSprites(const nlohmann::json& scene) {
  std::vector<std::string> sprites;
  if (!scene.is_object()) return sprites;
  if (const auto objects = scene.find("objects"); objects != scene.end() && objects->is_array())
    for (const auto& object : *objects) CollectSceneSprites(object, sprites);
  return sprites;
}

}  // namespace Kelo::Platform
