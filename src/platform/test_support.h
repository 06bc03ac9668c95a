// Helpers shared by the platform tests: headless SDL drivers, temporary content folders and a
// component that records its hooks.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <nlohmann/json.hpp>

#include "platform/app.h"
#include "platform/component.h"
#include "platform/engine.h"
#include "platform/settings.h"

namespace Kelo::Platform::Testing {

// A fresh folder under the system's temporary folder, removed with the object. Holds a
// "scenes" folder for scene files.
class TempContent {
 public:
  TempContent();
  ~TempContent();
  TempContent(const TempContent&) = delete;
  TempContent& operator=(const TempContent&) = delete;

  const std::filesystem::path& root() const { return root_; }
  std::filesystem::path scenes() const { return root_ / "scenes"; }
  // Writes `document` to scenes/NAME.json (or any path relative to the root).
  void WriteScene(const std::string& name, const nlohmann::json& document) const;
  void WriteFile(const std::string& relativePath, const std::string& content) const;

 private:
  std::filesystem::path root_;
};

// Appends "<tag>.<Hook>" to a shared log for every hook; its "tag" setting names it.
class Recorder : public Component {
 public:
  static std::vector<std::string>& Log();
  std::string tag;
  int updates = 0;
  // Called by the "Ping" operation.
  void Ping(std::string argument) { Log().push_back(tag + ".Ping(" + argument + ")"); }
  // Called by the "Level" operation.
  void Level(float value) {
    Log().push_back(tag + ".Level(" + std::to_string(static_cast<int>(value)) + ")");
  }

 protected:
  void Load(Settings& s) override { tag = s.String("tag", gameObject().name()); }
  void Awake() override { Log().push_back(tag + ".Awake"); }
  void OnEnable() override { Log().push_back(tag + ".OnEnable"); }
  void Start() override { Log().push_back(tag + ".Start"); }
  void Update() override {
    ++updates;
    Log().push_back(tag + ".Update");
  }
  void OnDisable() override { Log().push_back(tag + ".OnDisable"); }
  void OnDestroy() override { Log().push_back(tag + ".OnDestroy"); }
};

// Registers Recorder (with its Ping operation) in the engine.
void RegisterRecorder(Engine& engine);

// Pixels of ARGB8888 surfaces.
SDL_Color PixelAt(SDL_Surface* surface, int x, int y);
struct PictureDifference {
  long differing = 0;  // pixels with some channel off by more than the tolerance
  long total = 0;
  int largest = 0;  // the largest channel difference seen
};
// Compares two pictures of the same size (a size mismatch counts every pixel as differing).
PictureDifference ComparePictures(SDL_Surface* actual, SDL_Surface* expected, int tolerance);
// Writes a PNG of one colour (for test sprites).
// A mono 16-bit WAV of a quiet sine, written by the tests so no sound comes from outside.
void WriteTone(const std::filesystem::path& file, int rate, double seconds);

void WriteSolidPng(const std::filesystem::path& file, int width, int height, SDL_Color color);

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using UniqueSurface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// The options of a headless app on `contentRoot`, `width` x `height` pixels, without audio.
AppOptions HeadlessApp(const std::filesystem::path& contentRoot, int width, int height);

// The repository's content folder.
std::filesystem::path SourceContent();
// src/platform/testdata.
std::filesystem::path TestData();
// Runs `command` through the shell: its exit status, or -1 when it did not exit normally.
int RunCommand(const std::string& command);

}  // namespace Kelo::Platform::Testing
