/*
 * Turns named decibel levels and per-player volumes into SDL_mixer channel volumes, and starts,
 * stops and pauses clips on those channels. A player registers with the mixer when built and
 * receives an index, which is both its slot in players_ and its SDL_mixer channel. Level changes
 * go from the mixer to the players of that name, which recompute their own volume. When the mixer
 * goes first, it cuts the registered players' links so that their later calls do nothing.
 */
#include "platform/audio_mixer.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>
#include <SDL_mixer.h>
#include <spdlog/spdlog.h>

namespace Kelo::Platform {

float LinearToDecibels(float linear) {
  // The floor meets the formula, since 20·log10(0.0001) is -80, and it keeps zero and negative
  // input away from the logarithm. For example, 0.5 gives about -6.02.
  if (linear <= 0.0001f) return kSilenceDecibels;
  return 20.0f * std::log10(linear);
}

float DecibelsToLinear(float decibels) {
  // The formula alone would give 0.0001 at -80 dB, so silence needs its own case. Above it, -20 dB
  // gives 0.1.
  if (decibels <= kSilenceDecibels) return 0;
  return std::pow(10.0f, decibels / 20.0f);
}

// ---- AudioClip ----------------------------------------------------------------------------

std::shared_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& file) {
  Mix_Chunk* chunk = Mix_LoadWAV(file.string().c_str());
  if (!chunk) {
    spdlog::warn("Sound \"{}\" could not be loaded: {}", file.string(), Mix_GetError());
    return nullptr;
  }
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  double lengthMs = 0;
  if (Mix_QuerySpec(&frequency, &format, &channels) && frequency > 0 && channels > 0) {
    const int bytes = SDL_AUDIO_BITSIZE(format) / 8;
    // SDL_mixer has converted the samples to the device's format, so the device's figures apply,
    // not the file's. At 44100 Hz, two channels and 2 bytes a sample, 88200 bytes last 500 ms.
    lengthMs = 1000.0 * chunk->alen / (static_cast<double>(frequency) * channels * bytes);
  }
  return std::shared_ptr<AudioClip>(new AudioClip(chunk, lengthMs));
}

AudioClip::~AudioClip() {
  Mix_FreeChunk(chunk_);
}

// ---- Mixer --------------------------------------------------------------------------------

Mixer::Mixer() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    spdlog::warn("Audio is off: {}", SDL_GetError());
    return;
  }
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    spdlog::warn("Audio is off: {}", Mix_GetError());
    // The destructor returns early when open_ is false, so the subsystem must be released here.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  // SDL_mixer opens with channels of its own; dropping them keeps its channel count equal to
  // players_.size() as Attach adds one at a time.
  Mix_AllocateChannels(0);
  open_ = true;
}

Mixer::~Mixer() {
  for (AudioPlayer* p : players_)
    if (p) {
      p->mixer_ = nullptr;
      p->index_ = -1;
    }
  if (!open_) return;
  Mix_HaltChannel(-1);
  clips_.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void Mixer::AddChannel(std::string name, float decibels) {
  // The name is moved into the map below, so the refresh needs a copy. Players built before their
  // channel was declared pick up its level here.
  const std::string key = name;
  channels_[std::move(name)] = decibels;
  RefreshChannel(key);
}

bool Mixer::HasChannel(std::string_view name) const {
  return channels_.find(name) != channels_.end();
}

bool Mixer::SetVolume(std::string_view channel, float decibels) {
  auto it = channels_.find(channel);
  if (it == channels_.end()) return false;
  it->second = decibels;
  RefreshChannel(channel);
  return true;
}

std::optional<float> Mixer::GetVolume(std::string_view channel) const {
  auto it = channels_.find(channel);
  if (it == channels_.end()) return std::nullopt;
  return it->second;
}

float Mixer::ChannelGain(std::string_view channel) const {
  auto it = channels_.find(channel);
  return it == channels_.end() ? 1.0f : DecibelsToLinear(it->second);
}

void Mixer::RefreshChannel(std::string_view channel) {
  for (AudioPlayer* p : players_)
    if (p && p->channel_ == channel) p->ApplyVolume();
}

std::shared_ptr<AudioClip> Mixer::LoadClip(const std::filesystem::path& file) {
  if (!open_) return nullptr;
  const std::string key = file.string();
  if (auto it = clips_.find(key); it != clips_.end()) return it->second;
  auto clip = AudioClip::Load(file);
  // Only successful loads are kept, so a file that failed is tried again at the next request.
  if (clip) clips_[key] = clip;
  return clip;
}

int Mixer::Attach(AudioPlayer& player) {
  if (!open_) return -1;
  // A freed slot is reused before the list grows. Slots are never removed or shifted, so a
  // player's index holds for as long as it is attached.
  for (size_t i = 0; i < players_.size(); ++i)
    if (!players_[i]) {
      players_[i] = &player;
      return static_cast<int>(i);
    }
  players_.push_back(&player);
  Mix_AllocateChannels(static_cast<int>(players_.size()));
  return static_cast<int>(players_.size() - 1);
}

void Mixer::Detach(int channel) {
  if (channel < 0 || channel >= static_cast<int>(players_.size())) return;
  // Halting comes before the slot is freed, or the next player given this index would start out
  // with the old sound playing.
  Mix_HaltChannel(channel);
  players_[channel] = nullptr;
}

// ---- AudioPlayer --------------------------------------------------------------------------

AudioPlayer::AudioPlayer(Mixer& mixer, std::string channel)
    : mixer_(&mixer), channel_(std::move(channel)) {
  index_ = mixer.Attach(*this);
  // A reused SDL_mixer channel still has its last player's volume, so it is set anew.
  ApplyVolume();
}

AudioPlayer::~AudioPlayer() {
  if (mixer_) mixer_->Detach(index_);
}

void AudioPlayer::SetChannel(std::string channel) {
  channel_ = std::move(channel);
  ApplyVolume();
}

void AudioPlayer::SetVolume(float linear) {
  volume_ = Clamp(linear);
  ApplyVolume();
}

float AudioPlayer::Clamp(float v) {
  return std::clamp(v, 0.0f, 1.0f);
}

void AudioPlayer::ApplyVolume() {
  if (!mixer_ || index_ < 0) return;
  // The cap applies to the product, not to the channel's gain: a channel at 6 dB (about 1.995)
  // brings a player at 0.5 to 0.998, which rounds to the full 128.
  const float gain = std::min(1.0f, mixer_->ChannelGain(channel_) * volume_);
  Mix_Volume(index_, static_cast<int>(std::lround(gain * MIX_MAX_VOLUME)));
}

void AudioPlayer::Play() {
  if (!mixer_ || index_ < 0 || !clip_) return;
  ApplyVolume();
  // Here loop is read, so changing it during playback waits for the next Play; -1 repeats without
  // end and 0 plays once.
  Mix_PlayChannel(index_, clip_->chunk(), loop ? -1 : 0);
  // SDL_mixer starts a channel unpaused, and the mixer's earlier pause reached only the sounds
  // playing then.
  if (mixer_->paused_) Mix_Pause(index_);
}

void AudioPlayer::Stop() {
  if (mixer_ && index_ >= 0) Mix_HaltChannel(index_);
}

float AudioPlayer::effectiveGain() const {
  if (!mixer_ || index_ < 0) return 0;
  // Passing -1 reads the volume without changing it.
  return static_cast<float>(Mix_Volume(index_, -1)) / MIX_MAX_VOLUME;
}

bool AudioPlayer::IsPlaying() const {
  return mixer_ && index_ >= 0 && Mix_Playing(index_) != 0;
}

bool AudioPlayer::IsPaused() const {
  return IsPlaying() && Mix_Paused(index_) != 0;
}

void Mixer::SetPaused(bool paused) {
  if (paused == paused_) return;
  // The state is kept even without a device, so paused() answers the same either way.
  paused_ = paused;
  if (!open_) return;
  if (paused)
    Mix_Pause(-1);
  else
    Mix_Resume(-1);
}

}  // namespace Kelo::Platform
