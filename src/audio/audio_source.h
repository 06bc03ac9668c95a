// AudioSource: one sound player of the game's audio components, a platform player in a mixer
// channel plus a start that can be put off (PlayDelayed), as the fades need.
//
// A delayed start belongs to the player, not to the fade that asked for it: stopping that fade
// does not cancel it, Stop does (so a player that is told to stop stays silent), and Play or a
// new PlayDelayed replaces it. The owner advances pending starts once per frame (Advance).
//
// Without a mixer (audio off) a source keeps its clip, loop flag and pending start but plays
// nothing and never reports playing. The mixer must outlive the source or be destroyed first
// (the platform's players then go quiet). Not copyable: fades hold it by reference, so the
// owner keeps it in place. Thread: main only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/audio_mixer.h"

namespace ZeltAudio {

class AudioSource {
 public:
  // A stopped source playing into `channel`. `mixer` is borrowed and may be null.
  AudioSource(Kelo::Platform::Mixer* mixer, std::string channel);
  AudioSource(const AudioSource&) = delete;
  AudioSource& operator=(const AudioSource&) = delete;

  const std::string& channel() const { return channel_; }

  const std::shared_ptr<Kelo::Platform::AudioClip>& clip() const { return clip_; }
  // Takes effect at the next start; null leaves the source without a clip (it plays nothing).
  void SetClip(std::shared_ptr<Kelo::Platform::AudioClip> clip);

  bool loop() const { return loop_; }
  // Takes effect at the next start (a clip already playing keeps the repeat it started with).
  void SetLoop(bool loop);

  // Starts the clip from its beginning now (restarting it when playing); replaces a pending
  // start.
  void Play();
  // Starts the clip `seconds` from now, counted by Advance; seconds <= 0 starts at the next
  // Advance. Replaces a pending start; the clip that plays is the one held at that moment.
  void PlayDelayed(double seconds);
  // Stops playing and cancels a pending start.
  void Stop();

  bool isPlaying() const;
  bool startPending() const { return pendingStart_.has_value(); }

  // Counts `frameSeconds` off a pending start and starts the clip when it is due.
  void Advance(double frameSeconds);

 private:
  std::string channel_;
  std::unique_ptr<Kelo::Platform::AudioPlayer> player_;  // null without a mixer
  std::shared_ptr<Kelo::Platform::AudioClip> clip_;
  bool loop_ = false;
  std::optional<double> pendingStart_;  // seconds left
};

}  // namespace ZeltAudio
