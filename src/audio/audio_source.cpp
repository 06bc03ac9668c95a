/*
 * Adds a countdown to a platform player: PlayDelayed stores the seconds left, Advance subtracts
 * each frame's time, and Play passes the current clip and loop flag to the player just before
 * starting it.
 */
#include "audio/audio_source.h"

#include <utility>

namespace ZeltAudio {
namespace {

// Absorbs rounding: subtracting many frame times may leave a tiny positive remainder, which would
// otherwise postpone the start by a frame.
constexpr double kTimeTolerance = 1e-6;

}  // namespace

AudioSource::AudioSource(Kelo::Platform::Mixer* mixer, std::string channel)
    : channel_(std::move(channel)) {
  if (mixer) player_ = std::make_unique<Kelo::Platform::AudioPlayer>(*mixer, channel_);
}

void AudioSource::SetClip(std::shared_ptr<Kelo::Platform::AudioClip> clip) {
  clip_ = std::move(clip);
}

void AudioSource::SetLoop(bool loop) {
  loop_ = loop;
}

void AudioSource::Play() {
  pendingStart_.reset();
  if (!player_) return;
  player_->SetClip(clip_);
  player_->loop = loop_;
  player_->Play();
}

void AudioSource::PlayDelayed(double seconds) {
  pendingStart_ = seconds;
}

void AudioSource::Stop() {
  pendingStart_.reset();
  if (player_) player_->Stop();
}

bool AudioSource::isPlaying() const {
  return player_ && player_->IsPlaying();
}

void AudioSource::Advance(double frameSeconds) {
  if (!pendingStart_) return;
  *pendingStart_ -= frameSeconds;
  if (*pendingStart_ <= kTimeTolerance) Play();
}

}  // namespace ZeltAudio
