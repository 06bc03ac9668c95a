// Sprites read before they are drawn: a picture is rasterised on the asset loader's thread
// and only its texture is made on the main thread, so the frame that first shows it does not
// pay for the decoding (a card face in SVG takes about 100 ms, several frames' worth).
//
//   co_await PreloadSprite(engine(), path);   // then SetSprite(path) draws at once
//
// Completes at once when the sprite is cached already or the engine draws nothing (no
// renderer). A picture that cannot be read is cached as missing and warned about once, as a
// Sprite() call would. Thread: main (the scheduler's); the decoding runs on the asset loader.
#pragma once

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/component.h"
#include "runtime/task.h"

struct SDL_Surface;

namespace Kelo::Platform {

class Engine;
class Renderer;

ZeltUtility::Task<void> PreloadSprite(Engine& engine, std::string path, bool greyscale = false);

// A scene's pictures that are shown later but not at once (the card's back, the death screen's
// panels), rasterised one by one on the asset loader from the scene's start and kept out of
// the sprite budget's unloading.
// Settings: "sprites" (paths relative to the content folder).
class SpritePreloader : public Component {
 public:
  std::vector<std::string> sprites;

  void Load(Settings& settings) override;
  void Start() override;

 private:
  ZeltUtility::Task<void> PreloadAll();
};

// The pictures of a program's first frame, rasterised on threads of their own from the moment
// the program starts, while the rest of its start (the content check, SDL, the window, the
// scene's build) goes on: the first frame then waits only for what is still being decoded
// instead of decoding each picture in turn itself (the loading screen's city alone takes
// about 100 ms).
//
//   SpritePrefetch prefetch(contentRoot, SpritePrefetch::SceneSprites(*document));
//   ...                                  // the rest of the start, no renderer needed yet
//   prefetch.AdoptInto(app.renderer());  // before the first frame
//
// Up to kThreads pictures are decoded at a time, each as Renderer::DecodeSprite does (same
// refusals, same errors). Pictures are not kept out of the budget's unloading. Thread: make,
// adopt and destroy on one thread (the main one); the decoding threads touch nothing but the
// files and their own surfaces. Making one initialises SDL_image's PNG loader (the App shuts
// it down with the rest of SDL_image).
class SpritePrefetch {
 public:
  static constexpr unsigned kThreads = 4;

  SpritePrefetch(std::filesystem::path contentRoot, std::vector<std::string> paths);
  // Waits for the threads; frees every picture not adopted.
  ~SpritePrefetch();
  SpritePrefetch(const SpritePrefetch&) = delete;
  SpritePrefetch& operator=(const SpritePrefetch&) = delete;

  // Waits for every picture and puts each in the renderer's sprite cache (AdoptSprite: one that
  // could not be read is cached as missing and warned about once). Later calls do nothing.
  void AdoptInto(Renderer& renderer);

  // The sprites a scene document's objects name in their components' "sprite" settings, in
  // document order without repeats. Objects made inactive ("active": false) are left out with
  // their children; the pictures inside prefab files are not included (they are not read).
  static std::vector<std::string> SceneSprites(const nlohmann::json& scene);

 private:
  struct Picture {
    std::string path;
    SDL_Surface* surface = nullptr;
    std::string error;
  };
  void Decode();
  void Join();

  std::filesystem::path root_;
  std::vector<Picture> pictures_;
  std::atomic<std::size_t> next_{0};
  std::vector<std::thread> threads_;
  bool adopted_ = false;
};

}  // namespace Kelo::Platform
