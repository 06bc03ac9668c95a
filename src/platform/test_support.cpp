/*
 * Supplies the platform tests with headless drivers, throwaway content folders, generated pictures
 * and sounds, and a pixel comparison. The driver variables are set during static initialisation,
 * before a test builds an app. Pixel work goes through 32-bit ARGB surfaces: pictures are created
 * in or converted to that format before their pixels are read as whole integers.
 */
#include "platform/test_support.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <random>

#include <SDL_image.h>
#include <sys/wait.h>

#include "platform/component_registry.h"

namespace Kelo::Platform::Testing {

namespace {

// Every test runs headless: SDL's offscreen video driver and the dummy audio driver.
const bool kHeadless = [] {
  // SDL reads these variables when its video and audio start, so they must be set earlier. The
  // final 1 replaces a value already in the environment.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  return true;
}();

}  // namespace

TempContent::TempContent() {
  (void)kHeadless;
  // Two random numbers in the name keep test processes that run side by side out of each other's
  // folders.
  std::random_device device;
  root_ = std::filesystem::temp_directory_path() /
          ("kelo-platform-" + std::to_string(device()) + "-" + std::to_string(device()));
  std::filesystem::create_directories(root_ / "scenes");
}

TempContent::~TempContent() {
  // With an error code, a failed removal is ignored instead of throwing out of the destructor,
  // which would end the process.
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

void TempContent::WriteScene(const std::string& name, const nlohmann::json& document) const {
  WriteFile("scenes/" + name + ".json", document.dump(2));
}

void TempContent::WriteFile(const std::string& relativePath, const std::string& content) const {
  const auto path = root_ / relativePath;
  std::filesystem::create_directories(path.parent_path());
  // The temporary stream closes at the end of the statement, so the content is written out before
  // a caller reads the file.
  std::ofstream(path, std::ios::binary) << content;
}

std::vector<std::string>& Recorder::Log() {
  // The log lasts as long as the process and is shared by the recorders, so entries from an
  // earlier test remain until something clears them.
  static std::vector<std::string> log;
  return log;
}

void RegisterRecorder(Engine& engine) {
  engine.registry()
      .Register<Recorder>("Recorder")
      .Operation("Ping", &Recorder::Ping)
      .Operation("Level", &Recorder::Level);
}

SDL_Color PixelAt(SDL_Surface* surface, int x, int y) {
  // The pitch counts bytes and may include padding, so the row is found in bytes before indexing
  // whole pixels. A value of 0xFF102030 then reads as red 16, green 32, blue 48, alpha 255.
  const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
  const Uint32 p = reinterpret_cast<const Uint32*>(row)[x];
  return {static_cast<Uint8>(p >> 16), static_cast<Uint8>(p >> 8), static_cast<Uint8>(p),
          static_cast<Uint8>(p >> 24)};
}

PictureDifference ComparePictures(SDL_Surface* actual, SDL_Surface* expected, int tolerance) {
  PictureDifference d;
  d.total = static_cast<long>(expected->w) * expected->h;
  if (actual->w != expected->w || actual->h != expected->h) {
    d.differing = d.total;
    d.largest = 255;
    return d;
  }
  UniqueSurface a(SDL_ConvertSurfaceFormat(actual, SDL_PIXELFORMAT_ARGB8888, 0));
  UniqueSurface e(SDL_ConvertSurfaceFormat(expected, SDL_PIXELFORMAT_ARGB8888, 0));
  for (int y = 0; y < e->h; ++y)
    for (int x = 0; x < e->w; ++x) {
      const SDL_Color p = PixelAt(a.get(), x, y), q = PixelAt(e.get(), x, y);
      // Alpha is not compared. Colours (10, 20, 30) and (12, 20, 25) differ by 5, which counts at
      // tolerance 4 but not at 5.
      const int delta = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
      d.largest = std::max(d.largest, delta);
      if (delta > tolerance) ++d.differing;
    }
  return d;
}

void WriteSolidPng(const std::filesystem::path& file, int width, int height, SDL_Color color) {
  std::filesystem::create_directories(file.parent_path());
  UniqueSurface s(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
  SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, color.r, color.g, color.b, color.a));
  IMG_SavePNG(s.get(), file.string().c_str());
}

AppOptions HeadlessApp(const std::filesystem::path& contentRoot, int width, int height) {
  AppOptions options;
  options.contentRoot = contentRoot;
  options.headless = true;
  options.width = width;
  options.height = height;
  options.audio = false;
  return options;
}

std::filesystem::path SourceContent() {
  return KELO_CONTENT_DIR_DEFAULT;
}
std::filesystem::path TestData() {
  return KELO_PLATFORM_TESTDATA;
}

int RunCommand(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void WriteTone(const std::filesystem::path& file, int rate, double seconds) {
  // Part samples are cut off: 8000 Hz for half a second gives 4000 samples, so 8000 data bytes and
  // a RIFF size of 8036.
  const auto samples = static_cast<std::uint32_t>(rate * seconds);
  std::ofstream out(file, std::ios::binary);
  // Both writers use the machine's byte order, and WAV fields are little-endian, so a
  // little-endian machine is assumed.
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  // The 36 covers the header after this field: 4 bytes of "WAVE", 24 of format chunk and 8 of data
  // chunk header.
  u32(36 + samples * 2);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(1);
  u32(static_cast<std::uint32_t>(rate));
  u32(static_cast<std::uint32_t>(rate * 2));
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(samples * 2);
  // The phase advances 0.05 radians a sample, about 126 samples a cycle, so the pitch follows the
  // rate: roughly 351 Hz at 44100.
  for (std::uint32_t i = 0; i < samples; ++i)
    u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(3000 * std::sin(i * 0.05))));
}

}  // namespace Kelo::Platform::Testing
