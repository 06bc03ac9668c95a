// Sound on SDL_mixer: a mixer of named channels (groups) whose volumes are set in decibels,
// clips, and players that play a clip into one channel.
//
// Decibels and linear volume: dB = 20·log10(v); a linear volume of 0.0001 or less is -80 dB,
// which is silence, and -80 dB or less plays at 0. A player's loudness is its own linear volume
// times its channel's; SDL_mixer cannot amplify, so channel levels above 0 dB play as 0 dB
// (the level is still stored and read back as set).
//
// Each player owns one SDL_mixer channel while it exists. If the audio device cannot be opened
// (no device, or a test without SDL_AUDIODRIVER=dummy) the mixer still works silently: levels
// are kept, players never report playing, and one warning is logged. Players must not outlive
// their mixer's use; a player whose mixer has gone does nothing. Thread: main only.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct Mix_Chunk;

namespace Kelo::Platform {

constexpr float kSilenceDecibels = -80;

float LinearToDecibels(float linear);
float DecibelsToLinear(float decibels);

class AudioClip {
 public:
  // A clip from a WAV or OGG file; nullptr (with a warning) when it cannot be loaded. Expects
  // an open mixer.
  static std::shared_ptr<AudioClip> Load(const std::filesystem::path& file);
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  double lengthMs() const { return lengthMs_; }
  Mix_Chunk* chunk() const { return chunk_; }

 private:
  AudioClip(Mix_Chunk* chunk, double lengthMs) : chunk_(chunk), lengthMs_(lengthMs) {}
  Mix_Chunk* chunk_;
  double lengthMs_;
};

class AudioPlayer;

class Mixer {
 public:
  // Opens the audio device (initialising SDL's audio subsystem for the mixer's lifetime).
  Mixer();
  ~Mixer();
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  bool deviceOpen() const { return open_; }

  // Pauses every player (those that start while paused start paused), or lets them go on
  // where they were. The app pauses the sound while its window is minimised or unfocused.
  void SetPaused(bool paused);
  bool paused() const { return paused_; }

  // Declares a channel at `decibels` (replacing the level of an existing one).
  void AddChannel(std::string name, float decibels = 0);
  bool HasChannel(std::string_view name) const;
  // Sets a channel's level; false (and nothing changes) for an unknown channel.
  bool SetVolume(std::string_view channel, float decibels);
  std::optional<float> GetVolume(std::string_view channel) const;

  // A clip by file path, loaded once; nullptr when it cannot be loaded (or the device is shut).
  std::shared_ptr<AudioClip> LoadClip(const std::filesystem::path& file);

 private:
  friend class AudioPlayer;
  int Attach(AudioPlayer& player);
  void Detach(int channel);
  float ChannelGain(std::string_view channel) const;
  void RefreshChannel(std::string_view channel);

  bool open_ = false;
  bool paused_ = false;
  std::map<std::string, float, std::less<>> channels_;
  std::vector<AudioPlayer*> players_;  // by SDL_mixer channel index; null when free
  std::map<std::string, std::shared_ptr<AudioClip>> clips_;
};

class AudioPlayer {
 public:
  // A stopped player in `channel` (a channel not declared plays at 0 dB).
  AudioPlayer(Mixer& mixer, std::string channel);
  ~AudioPlayer();  // stops
  AudioPlayer(const AudioPlayer&) = delete;
  AudioPlayer& operator=(const AudioPlayer&) = delete;

  const std::string& channel() const { return channel_; }
  void SetChannel(std::string channel);
  const std::shared_ptr<AudioClip>& clip() const { return clip_; }
  // Takes effect at the next Play.
  void SetClip(std::shared_ptr<AudioClip> clip) { clip_ = std::move(clip); }
  // Linear 0..1 (clamped).
  float volume() const { return volume_; }
  void SetVolume(float linear);

  bool loop = false;

  // Plays the clip from its start (restarting if playing). Nothing without a clip or device.
  void Play();
  void Stop();
  bool IsPlaying() const;
  // Playing, but held by the mixer's pause.
  bool IsPaused() const;
  // The gain SDL_mixer plays this player at (0..1, in its 1/128 steps).
  float effectiveGain() const;

 private:
  friend class Mixer;
  void ApplyVolume();
  static float Clamp(float v);

  Mixer* mixer_;
  std::string channel_;
  std::shared_ptr<AudioClip> clip_;
  float volume_ = 1;
  int index_ = -1;  // SDL_mixer channel
};

}  // namespace Kelo::Platform
