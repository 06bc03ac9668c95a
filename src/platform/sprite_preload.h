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

#include "runtime/task.h"

namespace Kelo::Platform {

class Engine;

ZeltUtility::Task<void> PreloadSprite(Engine& engine, std::string path, bool greyscale = false);

}  // namespace Kelo::Platform
