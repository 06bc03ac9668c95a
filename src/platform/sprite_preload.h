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

#include <string>
#include <vector>

#include "platform/component.h"
#include "runtime/task.h"

namespace Kelo::Platform {

class Engine;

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

}  // namespace Kelo::Platform
