// Test support for the audio layer: an engine with a real mixer on SDL's dummy audio driver,
// scenes in a temporary content folder, preferences in a temporary folder, and frames of game
// time stepped by hand. Header only, so the layer's library stays free of test code.
#pragma once

#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "audio/audio_components.h"
#include "audio/base_audio_manager.h"
#include "audio/volume_settings.h"
#include "platform/audio_mixer.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/test_support.h"
#include "runtime/log.h"
#include "runtime/preferences.h"
#include "runtime/test_support.h"

namespace ZeltAudio::testing {

using nlohmann::json;

// Frames of 10 ms: fade steps then fall on whole milliseconds.
constexpr double kFrameMs = 10;

// A mono 16-bit WAV of a quiet tone, so tests that need a clip of their own make it here.
inline void WriteTone(const std::filesystem::path& file, double seconds, int rate = 22050) {
  const auto samples = static_cast<std::uint32_t>(rate * seconds);
  std::ofstream out(file, std::ios::binary);
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  u32(36 + samples * 2);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(static_cast<std::uint32_t>(rate));
  u32(static_cast<std::uint32_t>(rate * 2));
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(samples * 2);
  for (std::uint32_t i = 0; i < samples; ++i)
    u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(2000 * std::sin(i * 0.06))));
}

class AudioTest : public ::testing::Test {
 protected:
  AudioTest() {
    RegisterAudioComponents(engine.registry());
    engine.SetMixer(&mixer);
  }

  void SetUp() override { ASSERT_TRUE(mixer.deviceOpen()) << "the dummy audio driver opens"; }

  // Loads a scene of these root objects and gives every audio component in it the test's
  // preferences before its first frame.
  Kelo::Platform::Scene& LoadScene(const json& objects) {
    content.WriteScene("audio", {{"objects", objects}});
    Kelo::Platform::Scene& scene = engine.scenes().Load("audio");
    for (const auto& root : scene.roots()) {
      std::vector<BaseAudioManager*> managers;
      root->GetComponentsInChildren(managers, true);
      for (BaseAudioManager* manager : managers) manager->SetPreferences(preferences);
      std::vector<ZeltUtility::VolumeSettings*> panels;
      root->GetComponentsInChildren(panels, true);
      for (ZeltUtility::VolumeSettings* panel : panels) panel->SetPreferences(preferences);
    }
    return scene;
  }

  template <class T>
  T& Get(const std::string& path) {
    Kelo::Platform::GameObject* object = engine.scenes().active()->Find(path);
    if (!object) throw std::runtime_error("no object " + path);
    T* component = object->GetComponent<T>();
    if (!component) throw std::runtime_error("no such component on " + path);
    return *component;
  }

  // Runs frames of kFrameMs until `seconds` of game time have passed.
  void Run(double seconds) {
    const auto frames = static_cast<int>(std::lround(seconds * 1000 / kFrameMs));
    for (int i = 0; i < frames; ++i) engine.Tick(kFrameMs);
  }

  float Decibels(const std::string& channel) const {
    const auto level = mixer.GetVolume(channel);
    if (!level) throw std::runtime_error("no channel " + channel);
    return *level;
  }
  float Linear(const std::string& channel) const {
    return Kelo::Platform::DecibelsToLinear(Decibels(channel));
  }

  // Declared in this order so that the engine (and every component with its players) goes
  // before the mixer, and the mixer before the folders.
  Kelo::Platform::Testing::TempContent content;
  ZeltUtility::testing::TempFolder folder;
  ZeltUtility::Preferences preferences{folder / ZeltUtility::Preferences::kFileName};
  ZeltUtility::LogCapture log;
  Kelo::Platform::Mixer mixer;
  Kelo::Platform::Engine engine{Kelo::Platform::EngineOptions{content.root()}};
};

}  // namespace ZeltAudio::testing
