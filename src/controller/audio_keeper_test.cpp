/*
 * Checks the keeper with a player that writes each call down as a line of text, so that comparing
 * string lists shows which calls arrived, with what arguments and in what order. The tests cover
 * the law levels, switching and clearing the player, and the shared keeper, whose process-wide
 * state is reset at the end.
 */
#include "controller/audio_keeper.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ZeltController {
namespace {

// Writes down what it is asked to play. The scene's real player comes with the presentation;
// what matters here is what the keeper sends it.
class RecordingAudioManager : public IAudioManager {
 public:
  void LoadVolumes() override { calls.push_back("LoadVolumes"); }
  void Play(const std::string& clipName) override { calls.push_back("Play " + clipName); }
  void PlayBlackhole(int blackholeId) override {
    calls.push_back("PlayBlackhole " + std::to_string(blackholeId));
  }
  void PlayCardSuck() override { calls.push_back("PlayCardSuck"); }
  void PlayReboot(const std::string& clipName, bool play) override {
    calls.push_back("PlayReboot " + clipName + (play ? " on" : " off"));
  }
  void PlayLaw(const std::string& name) override { calls.push_back("PlayLaw " + name); }
  void TogglePlayCity(bool play) override {
    calls.push_back(play ? "TogglePlayCity on" : "TogglePlayCity off");
  }
  // std::to_string writes six decimals, so 1.5 would be recorded as "StopPlayLaw 1.500000".
  void StopPlayLaw(float fadeDuration) override {
    calls.push_back("StopPlayLaw " + std::to_string(fadeDuration));
  }

  std::vector<std::string> calls;
};

TEST(AudioKeeper, PlaysTheLawMusicOfEachLevelAndNeutralOutsideTheRange) {
  RecordingAudioManager player;
  AudioKeeper keeper(&player);
  // 3 and -3 lie just outside the range on either side, 50 far beyond it.
  for (int level : {-2, -1, 0, 1, 2, 3, -3, 50}) keeper.PlayLaw(level);
  EXPECT_EQ(player.calls, (std::vector<std::string>{"PlayLaw vb2", "PlayLaw vb1", "PlayLaw neutral",
                                                    "PlayLaw hm1", "PlayLaw hm2", "PlayLaw neutral",
                                                    "PlayLaw neutral", "PlayLaw neutral"}));
}

TEST(AudioKeeper, ForwardsToThePlayerGivenLastAndDoesNothingWithoutOne) {
  AudioKeeper keeper;
  keeper.Play("tap");  // no player yet: nothing happens
  keeper.PlayLaw(1);

  RecordingAudioManager first;
  RecordingAudioManager second;
  // The two earlier calls were dropped, not queued, so this player's list starts with PlayReboot.
  keeper.init(&first);
  keeper.PlayReboot("gameover", true);
  keeper.init(&second);
  keeper.ToggleCityPlay(false);
  // The keeper hands the id on unchecked, negative or not.
  keeper.PlayBlackhole(-1);
  keeper.init(nullptr);
  keeper.LoadVolumes();

  EXPECT_EQ(first.calls, (std::vector<std::string>{"PlayReboot gameover on"}));
  EXPECT_EQ(second.calls, (std::vector<std::string>{"TogglePlayCity off", "PlayBlackhole -1"}));
}

TEST(AudioKeeper, TheProcessKeeperIsTheOneSetOrOneMadeOnFirstUse) {
  // Held here for the whole test, so the keeper made later cannot reuse its address and the
  // EXPECT_NE below stays meaningful.
  auto mine = std::make_shared<AudioKeeper>();
  AudioKeeper::SetInstance(mine);
  EXPECT_EQ(&AudioKeeper::instance(), mine.get());
  AudioKeeper::SetInstance(nullptr);
  EXPECT_NE(&AudioKeeper::instance(), mine.get());
  EXPECT_EQ(AudioKeeper::instance().GetAudioManager(), nullptr);
  // Drops the fresh keeper, so that a later test in this process starts without one.
  AudioKeeper::SetInstance(nullptr);
}

}  // namespace
}  // namespace ZeltController
