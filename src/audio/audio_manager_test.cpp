/*
 * Loads an AudioManager from scene JSON, lets frames pass with Run, and reads back channel levels,
 * player state and log entries. The fixture keeps scene, preferences and log; StartManager runs
 * one frame so that Start has applied the volumes before a test acts. Most waits end slightly past
 * a nominal fade end, because fades and delayed starts advance only once per frame. Levels are
 * compared as linear values in mid-fade and as decibels at rest. Loading another scene destroys
 * the manager, so references from an earlier load must not be used afterwards.
 */
#include "audio/audio_manager.h"

#include <stdexcept>

#include <gtest/gtest.h>

#include "audio/test_support.h"
#include "controller/audio_keeper.h"
#include "platform/settings.h"

namespace ZeltAudio {
namespace {

using Kelo::Platform::LinearToDecibels;
using testing::AudioTest;
using testing::json;
using ZeltUtility::LogLevel;

// An empty clip leaves the "clip" key out altogether, which describes a player that receives its
// clip later, as the city music and the death themes do.
json SoundEntry(const std::string& name, const std::string& clip, const std::string& group,
                bool loop = false) {
  json entry = {{"name", name}, {"audioMixerGroup", group}, {"loop", loop}};
  if (!clip.empty()) entry["clip"] = clip;
  return entry;
}

// The game scene's sound list, as the scene sets it.
json GameSounds() {
  // The manager assigns hum slots in list order and fades slot i on "Blackhole" + i, so the hums
  // must be appended in ascending order. Six sounds come before them, which makes ten in all.
  json sounds = json::array({
      SoundEntry("music_player", "neutral", "MusicVolume", true),
      SoundEntry("music_player_alt", "", "SecondaryMusicVolume", true),
      SoundEntry("sfx_alt", "", "SFXAltVolume"),
      SoundEntry("card_suck", "card_suck", "SFXVolume"),
      SoundEntry("tap", "tap", "SFXVolume"),
      SoundEntry("notification", "notification", "SFXVolume"),
  });
  for (int i = 0; i < 4; ++i)
    sounds.push_back(SoundEntry("blackhole_" + std::to_string(i), "card_hum_" + std::to_string(i),
                                "Blackhole" + std::to_string(i), true));
  return sounds;
}

// Uses each code as its clip name too, so "vb1" maps to clip "vb1". Starting from an explicit
// array keeps an empty list an array instead of null.
json CodedClips(std::initializer_list<const char*> codes) {
  json clips = json::array();
  for (const char* code : codes) clips.push_back({{"code", code}, {"clip", code}});
  return clips;
}

json AudioManagerEntry(json sounds = GameSounds()) {
  return {{"type", "AudioManager"},
          {"sounds", std::move(sounds)},
          {"lawMusicClips", CodedClips({"vb2", "vb1", "neutral", "hm1", "hm2", "city"})},
          {"deathMusicClips", CodedClips({"reboot", "gameover"})}};
}

class AudioManagerTest : public AudioTest {
 protected:
  // Loads the game scene's audio object; its first frame (Start) is left to the test.
  AudioManager& LoadManager(json entry = AudioManagerEntry()) {
    LoadScene(json::array({{{"name", "Audio"}, {"components", json::array({std::move(entry)})}}}));
    return Get<AudioManager>("Audio");
  }
  // Runs one frame so that Start executes and LoadVolumes sets the channels. Without it a test
  // would read the levels the channels had before the stored volumes were applied.
  AudioManager& StartManager(json entry = AudioManagerEntry()) {
    AudioManager& manager = LoadManager(std::move(entry));
    Run(testing::kFrameMs / 1000);
    return manager;
  }
  // Throws on an unknown name, so a misspelt sound fails the test with its name instead of
  // dereferencing null. The source exists only once the manager has awoken.
  static AudioSource& Source(AudioManager& manager, const char* name) {
    Sound* sound = manager.FindSound(name);
    if (!sound) throw std::runtime_error(std::string("no sound ") + name);
    return *sound->source;
  }
};

// With nothing stored, music gets 0.25 and effects 0.5, each applied to every channel of its
// group. The last two checks pin the conversion itself: 20 * log10(0.25) is -12.0412 dB, and
// linear 0 gives the floor of -80 dB instead of minus infinity.
TEST_F(AudioManagerTest, StartAppliesTheStoredVolumesInDecibels) {
  struct Case {
    const char* name;
    float music, effects;  // negative: nothing stored
    float musicLinear, effectsLinear;
  };
  const Case cases[] = {
      {"nothing stored", -1, -1, 0.25f, 0.5f},
      {"stored volumes", 0.8f, 0.1f, 0.8f, 0.1f},
      {"silence and full", 0, 1, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Preferences carry over from one case to the next, so both keys are deleted first; otherwise
    // a later case with a negative value would read the volumes stored before it.
    preferences.DeleteKey("musicVolume");
    preferences.DeleteKey("sfxVolume");
    if (c.music >= 0) preferences.SetFloat("musicVolume", c.music);
    if (c.effects >= 0) preferences.SetFloat("sfxVolume", c.effects);
    StartManager();
    const float music = LinearToDecibels(c.musicLinear);
    const float effects = LinearToDecibels(c.effectsLinear);
    EXPECT_FLOAT_EQ(Decibels("MusicVolume"), music);
    EXPECT_FLOAT_EQ(Decibels("SecondaryMusicVolume"), music);
    for (const char* channel :
         {"SFXVolume", "SFXAltVolume", "Blackhole0", "Blackhole1", "Blackhole2", "Blackhole3"})
      EXPECT_FLOAT_EQ(Decibels(channel), effects) << channel;
  }
  EXPECT_FLOAT_EQ(LinearToDecibels(0.25f), -12.0412f);
  EXPECT_FLOAT_EQ(LinearToDecibels(0), -80);
}

// Levels -2 to 2 each have their own music, and the values just outside, 3 and -3, fall back to
// "neutral". Repeating -2 after 3 also shows that a code can return after another has replaced it.
TEST_F(AudioManagerTest, TheLawLevelChoosesTheMusic) {
  AudioManager& manager = StartManager();
  ZeltController::AudioKeeper keeper(&manager);
  struct Case {
    int level;
    const char* code;
  };
  // Each change cross-fades: the clip switches once the old one has faded out.
  const Case cases[] = {{-2, "vb2"}, {-1, "vb1"},    {0, "neutral"}, {1, "hm1"},
                        {2, "hm2"},  {3, "neutral"}, {-2, "vb2"},    {-3, "neutral"}};
  for (const Case& c : cases) {
    keeper.PlayLaw(c.level);
    // The wait is just longer than the fade-out half of a cross-fade, so the clip has been swapped
    // while the new fade-in is still under way. Checking any earlier would still find the previous
    // clip.
    Run(manager.fadeDuration + 0.05);
    const LawMusicClip* expected = manager.FindLawClip(c.code);
    ASSERT_TRUE(expected && expected->clip) << c.code;
    EXPECT_EQ(Source(manager, "music_player").clip(), expected->clip) << "level " << c.level;
  }
  EXPECT_TRUE(manager.lawMusicIsPlaying);
  EXPECT_TRUE(Source(manager, "music_player").loop());
}

// The first call's timeline is a wait until 1 s, a fade-in until 5 s, and a player start shortly
// after 1 s. The second call fades out for 2 s, swaps the clip, then fades in for 2 s.
TEST_F(AudioManagerTest, TheFirstLawMusicWaitsThenFadesInAndLaterOnesCrossFade) {
  preferences.SetFloat("musicVolume", 0.5f);
  AudioManager& manager = StartManager();
  AudioSource& music = Source(manager, "music_player");
  manager.PlayLaw("hm1");
  EXPECT_EQ(music.clip(), manager.FindLawClip("hm1")->clip) << "given at once the first time";

  Run(0.99);
  EXPECT_FLOAT_EQ(Decibels("MusicVolume"), LinearToDecibels(0.5f)) << "a second's wait";
  EXPECT_FALSE(music.isPlaying());
  // At 1.01 s the wait is over and the fade-in has dropped the channel from 0.5 to silence. The
  // player itself starts a little later, so the old level is never heard with the new music.
  Run(0.02);
  EXPECT_LT(Linear("MusicVolume"), 0.01f);
  Run(0.1);
  EXPECT_TRUE(music.isPlaying());
  // At 3 s the ramp has run for 2 of its 4 seconds, so the level is 0.5 * 2 / 4 = 0.25.
  Run(1.89);  // three seconds in: half of the four-second fade-in
  EXPECT_NEAR(Linear("MusicVolume"), 0.25f, 0.003f);
  Run(2.05);
  EXPECT_FLOAT_EQ(Decibels("MusicVolume"), LinearToDecibels(0.5f));
  EXPECT_EQ(manager.runningFades(), 0u);

  manager.PlayLaw("vb1");
  Run(1);
  EXPECT_NEAR(Linear("MusicVolume"), 0.25f, 0.003f) << "fading out over fadeDuration";
  EXPECT_EQ(music.clip(), manager.FindLawClip("hm1")->clip);
  Run(1.02);
  EXPECT_EQ(music.clip(), manager.FindLawClip("vb1")->clip);
  Run(0.1);
  EXPECT_TRUE(music.isPlaying());
  // About 4.1 s after the second call both 2 s halves are complete, and the channel is back at the
  // stored volume.
  Run(2);
  EXPECT_FLOAT_EQ(Decibels("MusicVolume"), LinearToDecibels(0.5f));
}

TEST_F(AudioManagerTest, LawMusicOfAnUnknownCodeWarnsOnceAndChangesNothing) {
  AudioManager& manager = StartManager();
  manager.PlayLaw("neutral");
  // The first law music needs 1 s of waiting and 4 s of fading, so after 5.2 s no fade is left. A
  // nonzero count of running fades further down could then only come from the rejected call.
  Run(5.2);
  AudioSource& music = Source(manager, "music_player");
  const auto clip = music.clip();
  const float level = Decibels("MusicVolume");
  log.Clear();

  manager.PlayLaw("vb3");
  EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
  EXPECT_EQ(log.Count(LogLevel::Warning, "Law music clip vb3 not found!"), 1u);
  EXPECT_EQ(manager.runningFades(), 0u);
  Run(3);
  EXPECT_EQ(music.clip(), clip);
  EXPECT_TRUE(music.isPlaying());
  EXPECT_FLOAT_EQ(Decibels("MusicVolume"), level);
}

// StopPlayLaw leaves lawMusicIsPlaying set, and that flag is what makes the next PlayLaw
// cross-fade instead of waiting a second first.
TEST_F(AudioManagerTest, StoppedLawMusicComesBackWithACrossFadeWithoutTheFirstWait) {
  AudioManager& manager = StartManager();
  AudioSource& music = Source(manager, "music_player");
  manager.PlayLaw("neutral");
  Run(5.2);
  manager.StopPlayLaw(0.5f);
  Run(0.52);
  EXPECT_FALSE(music.isPlaying());
  EXPECT_FLOAT_EQ(Decibels("MusicVolume"), -80);
  EXPECT_TRUE(manager.lawMusicIsPlaying);

  manager.PlayLaw("hm2");  // from silence the fade-out ends at once
  // The clip is checked without running a frame: a fade takes its first steps inside the call that
  // starts it, and a fade-out from silence has nothing to lower, so the swap follows immediately.
  EXPECT_EQ(music.clip(), manager.FindLawClip("hm2")->clip);
  Run(0.11);
  EXPECT_TRUE(music.isPlaying()) << "no second's wait";
  Run(2);
  EXPECT_FLOAT_EQ(Decibels("MusicVolume"), LinearToDecibels(0.25f));
}

// Slot 2 rises to 0.25 over 3 s while the others fall from 0.5 to silence over 1 s. Releasing with
// -1 then takes 2 s, and all four players must end up stopped.
TEST_F(AudioManagerTest, TheHumOfThePulledCornerFadesInAndTheOthersOut) {
  // Effects start at 0.5; with nothing stored a fade-in aims at 0.25.
  AudioManager& manager = StartManager();
  manager.PlayBlackhole(2);
  EXPECT_FLOAT_EQ(Decibels("Blackhole2"), -80);
  Run(0.11);
  EXPECT_TRUE(Source(manager, "blackhole_2").isPlaying());
  // Half a second after the call the falling hums have lost half their level: 0.5 - 0.5 * 0.5 =
  // 0.25.
  Run(0.39);
  EXPECT_NEAR(Linear("Blackhole0"), 0.25f, 0.003f) << "the others fall over one second";
  EXPECT_NEAR(Linear("Blackhole3"), 0.25f, 0.003f);
  Run(0.52);
  for (const char* channel : {"Blackhole0", "Blackhole1", "Blackhole3"})
    EXPECT_FLOAT_EQ(Decibels(channel), -80) << channel;
  EXPECT_NEAR(Linear("Blackhole2"), 0.25f / 3 * 1.02f, 0.003f) << "the pulled one rises over 3 s";
  Run(2.05);
  EXPECT_FLOAT_EQ(Decibels("Blackhole2"), LinearToDecibels(0.25f));

  manager.PlayBlackhole(-1);  // released: every hum falls over two seconds
  // One second into the 2 s release, the level has dropped from 0.25 to 0.125, and the player must
  // keep going until the fade ends.
  Run(1);
  EXPECT_NEAR(Linear("Blackhole2"), 0.125f, 0.003f);
  EXPECT_TRUE(Source(manager, "blackhole_2").isPlaying());
  Run(1.02);
  EXPECT_FLOAT_EQ(Decibels("Blackhole2"), -80);
  for (int i = 0; i < 4; ++i)
    EXPECT_FALSE(Source(manager, ("blackhole_" + std::to_string(i)).c_str()).isPlaying()) << i;
  EXPECT_EQ(manager.runningFades(), 0u);
}

// Hum 1 is caught halfway up its 3 s rise, at 0.125. Its fade-in has to be stopped before the
// fade-out begins, or both would write to the same channel; the new fade starts from the current
// level, giving 0.0625 after half a second.
TEST_F(AudioManagerTest, PullingTowardsAnotherCornerStopsTheRisingHum) {
  AudioManager& manager = StartManager();
  manager.PlayBlackhole(1);
  Run(1.5);
  const float reached = Linear("Blackhole1");
  EXPECT_NEAR(reached, 0.125f, 0.003f);
  manager.PlayBlackhole(3);
  Run(0.5);
  EXPECT_NEAR(Linear("Blackhole1"), reached / 2, 0.004f) << "falls from where it was";
  Run(0.52);
  EXPECT_FLOAT_EQ(Decibels("Blackhole1"), -80);
  EXPECT_FALSE(Source(manager, "blackhole_1").isPlaying());
  EXPECT_TRUE(Source(manager, "blackhole_3").isPlaying());
}

TEST_F(AudioManagerTest, TheCardSuckCutsTheHumsAndAHumStartedAfterwardsIsNotCutLater) {
  AudioManager& manager = StartManager();
  manager.PlayBlackhole(1);  // the other hums start one-second fade-outs
  Run(0.2);
  manager.PlayCardSuck();
  EXPECT_TRUE(Source(manager, "card_suck").isPlaying());
  // The quick fade takes 0.1 s, so by now the players are stopped although the one-second
  // fade-outs from PlayBlackhole would have had about 0.7 s left.
  Run(0.12);
  for (int i = 0; i < 4; ++i)
    EXPECT_FALSE(Source(manager, ("blackhole_" + std::to_string(i)).c_str()).isPlaying()) << i;
  // The pulled hum's fade-in is left to run on its stopped player; the others are silent.
  for (const char* channel : {"Blackhole0", "Blackhole2", "Blackhole3"})
    EXPECT_FLOAT_EQ(Decibels(channel), -80) << channel;

  // The next card is pulled towards corner 0 before the old one-second fade-outs would have
  // ended: none of them may stop the new hum.
  manager.PlayBlackhole(0);
  // This run passes the moment when the replaced fade-outs would have ended, so one still alive
  // would have stopped hum 0. The level is half of 0.25 because 1.5 of the 3 seconds have passed.
  Run(1.5);
  EXPECT_TRUE(Source(manager, "blackhole_0").isPlaying());
  EXPECT_NEAR(Linear("Blackhole0"), 0.125f, 0.003f);
}

// The law music and the previous "sfx_alt" sound both fade out over 0.1 s. The death clip is set
// 0.2 s after the call and its player starts shortly afterwards, which is why it is checked at
// 0.32 s.
TEST_F(AudioManagerTest, RebootSilencesTheEffectsAndPlaysTheDeathThemeOnTheAlternativePlayer) {
  AudioManager& manager = StartManager();
  manager.PlayLaw("neutral");
  Run(5.2);
  AudioSource& music = Source(manager, "music_player");
  AudioSource& alt = Source(manager, "sfx_alt");

  manager.PlayReboot("reboot", true);
  EXPECT_FLOAT_EQ(Decibels("SFXVolume"), -80);
  Run(0.12);
  EXPECT_FALSE(music.isPlaying());
  EXPECT_FLOAT_EQ(Decibels("MusicVolume"), -80);
  Run(0.2);
  EXPECT_EQ(alt.clip(), manager.FindDeathClip("reboot")->clip);
  EXPECT_FALSE(alt.loop());
  EXPECT_TRUE(alt.isPlaying());
  // The fade-in aims at 0.25 when no volume is stored, whereas LoadVolumes uses 0.5 for effects.
  // The alternative channel therefore settles lower here than it stood after Start.
  Run(0.1);
  EXPECT_FLOAT_EQ(Decibels("SFXAltVolume"), LinearToDecibels(0.25f)) << "the fade-in default";
  Run(2);
  EXPECT_FLOAT_EQ(Decibels("SFXVolume"), -80) << "silent until the volumes are loaded again";
  manager.LoadVolumes();
  EXPECT_FLOAT_EQ(Decibels("SFXVolume"), LinearToDecibels(0.5f));

  manager.PlayReboot("reboot", false);
  // Half a second covers the 0.1 s fade-out and also the 0.2 s delay plus fade-in that a playing
  // call would have used, so an unwanted restart would show up.
  Run(0.5);
  EXPECT_FALSE(alt.isPlaying());
  EXPECT_FLOAT_EQ(Decibels("SFXAltVolume"), -80);
  EXPECT_EQ(manager.runningFades(), 0u) << "nothing comes back";
}

// First checks one full opening and closing, with a 3 s rise to 0.25 and a 1 s fall, then
// overlapping toggles in which an old fade-out must not stop the reopened music.
TEST_F(AudioManagerTest, TheCityMusicFadesOverTheLawMusicAndSurvivesQuickToggles) {
  AudioManager& manager = StartManager();
  AudioSource& city = Source(manager, "music_player_alt");
  manager.TogglePlayCity(true);
  EXPECT_EQ(city.clip(), manager.FindLawClip("city")->clip);
  EXPECT_TRUE(city.loop());
  Run(1.5);
  EXPECT_TRUE(city.isPlaying());
  EXPECT_NEAR(Linear("SecondaryMusicVolume"), 0.125f, 0.003f);
  Run(1.55);
  EXPECT_FLOAT_EQ(Decibels("SecondaryMusicVolume"), LinearToDecibels(0.25f));

  manager.TogglePlayCity(false);
  Run(0.5);
  EXPECT_NEAR(Linear("SecondaryMusicVolume"), 0.125f, 0.003f);
  Run(0.52);
  EXPECT_FALSE(city.isPlaying());

  // Closed twice and reopened before the first fade-out would end: the city keeps playing.
  manager.TogglePlayCity(true);
  Run(3.1);
  manager.TogglePlayCity(false);
  Run(0.1);
  // The second close replaces the remembered fade-out. If the first were merely forgotten, the
  // reopening could not stop it, and it would silence the player about 0.7 s after that.
  manager.TogglePlayCity(false);
  Run(0.2);
  manager.TogglePlayCity(true);
  // Two seconds cover the ends of both earlier fade-outs. The rise restarted from silence, so it
  // has reached 0.25 * 2 / 3, about 0.167.
  Run(2);
  EXPECT_TRUE(city.isPlaying());
  EXPECT_NEAR(Linear("SecondaryMusicVolume"), 0.25f / 3 * 2, 0.004f);
}

TEST_F(AudioManagerTest, EffectsPlayByNameAndAnUnknownNameOnlyWarns) {
  AudioManager& manager = StartManager();
  manager.Play("tap");
  EXPECT_TRUE(Source(manager, "tap").isPlaying());
  log.Clear();
  manager.Play("drum");
  EXPECT_EQ(log.Count(LogLevel::Warning, "Sound drum not found!"), 1u);
  // The total entry count shows that the unknown name produced the warning and nothing else.
  EXPECT_EQ(log.Entries().size(), 1u);
}

// Each clip that cannot be loaded logs one warning at load time. The sounds and the law code stay
// registered without a clip, so they can still be found and played without an error.
TEST_F(AudioManagerTest, MissingClipsAreLoggedAndPlayNothing) {
  json sounds = GameSounds();
  sounds.push_back(SoundEntry("ghost", "no_such_clip", "SFXVolume"));
  sounds.push_back(SoundEntry("escape", "../escape", "SFXVolume"));
  json entry = AudioManagerEntry(sounds);
  entry["lawMusicClips"].push_back({{"code", "gone"}, {"clip", "gone_clip"}});
  AudioManager& manager = StartManager(entry);
  EXPECT_EQ(log.Count(LogLevel::Warning, "Audio clip \"no_such_clip\" not found in"), 1u);
  EXPECT_EQ(log.Count(LogLevel::Warning, "\"../escape\" is not a clip name"), 1u);
  EXPECT_EQ(log.Count(LogLevel::Warning, "Audio clip \"gone_clip\" not found in"), 1u);

  manager.Play("ghost");
  manager.Play("escape");
  EXPECT_FALSE(Source(manager, "ghost").isPlaying());
  EXPECT_FALSE(Source(manager, "escape").isPlaying());
  // The code is known, so PlayLaw runs its usual wait and fade-in: the channel reaches 0.25 after
  // 5 s although the player has no clip to play.
  manager.PlayLaw("gone");
  Run(5.2);
  EXPECT_FALSE(Source(manager, "music_player").isPlaying()) << "a law code whose clip is missing";
  EXPECT_FLOAT_EQ(Decibels("MusicVolume"), LinearToDecibels(0.25f));
}

TEST_F(AudioManagerTest, MissingRoleSoundsWarnAndAMissingMusicPlayerOrDeathClipIsTheCallersError) {
  // Only "tap" is listed, so every role pointer and hum slot is null.
  AudioManager& manager = StartManager(AudioManagerEntry(json::array({
      SoundEntry("tap", "tap", "SFXVolume"),
  })));
  log.Clear();
  manager.TogglePlayCity(true);
  manager.PlayCardSuck();
  manager.PlayWithSfxAlt(nullptr, true, false);
  manager.PlayBlackhole(1);
  EXPECT_EQ(log.Count(LogLevel::Warning, "Sound music_player_alt not found!"), 1u);
  EXPECT_EQ(log.Count(LogLevel::Warning, "Sound card_suck not found!"), 1u);
  EXPECT_EQ(log.Count(LogLevel::Warning, "Sound sfx_alt not found!"), 1u);

  // Taken before the failing calls: PlayReboot silences this channel when it succeeds, so an
  // unchanged level proves that the check comes first.
  const float effects = Decibels("SFXVolume");
  EXPECT_THROW(manager.PlayLaw("neutral"), std::runtime_error);
  EXPECT_THROW(manager.StopPlayLaw(1), std::runtime_error);
  EXPECT_THROW(manager.PlayReboot("reboot", true), std::runtime_error);
  EXPECT_FALSE(manager.lawMusicIsPlaying);
  EXPECT_FLOAT_EQ(Decibels("SFXVolume"), effects) << "nothing changed before the error";

  // Replaces the scene, so the earlier manager is gone and only `full` may be used from here on.
  AudioManager& full = StartManager();
  try {
    full.PlayReboot("credits", true);
    ADD_FAILURE() << "a death clip that is not listed";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "Death music clip credits not found!");
  }
  EXPECT_FLOAT_EQ(Decibels("SFXVolume"), LinearToDecibels(0.5f));
}

// Operations are called by name with JSON arguments: a bare value for a single parameter, or an
// object keyed by parameter name. PlayReboot accepts an object without "play" and plays the theme,
// but a bare string is rejected because it takes two parameters.
TEST_F(AudioManagerTest, SceneBindingsReachTheOperationsByName) {
  AudioManager& manager = StartManager();
  EXPECT_TRUE(manager.Invoke("PlayLaw", "vb2"));
  EXPECT_EQ(Source(manager, "music_player").clip(), manager.FindLawClip("vb2")->clip);
  EXPECT_TRUE(manager.Invoke("PlayReboot", json{{"name", "gameover"}}));
  Run(0.32);
  EXPECT_EQ(Source(manager, "sfx_alt").clip(), manager.FindDeathClip("gameover")->clip);
  EXPECT_TRUE(Source(manager, "sfx_alt").isPlaying());
  EXPECT_THROW(manager.Invoke("PlayReboot", "gameover"), std::invalid_argument);
  EXPECT_TRUE(manager.Invoke("PlayBlackhole", 2));
  EXPECT_TRUE(manager.Invoke("TogglePlayCity", true));
  EXPECT_TRUE(manager.Invoke("StopPlayLaw", 0.5));
  EXPECT_TRUE(manager.Invoke("LoadVolumes"));
  EXPECT_EQ(manager.typeName(), "AudioManager");
}

TEST_F(AudioManagerTest, TheKeeperForgetsAManagerThatGoes) {
  AudioManager& manager = StartManager();
  // Uses the process-wide keeper, unlike the local one in the law level test, because that
  // instance is the one a departing manager clears.
  ZeltController::AudioKeeper::instance().init(&manager);
  ZeltController::AudioKeeper::instance().Play("tap");
  EXPECT_TRUE(Source(manager, "tap").isPlaying());
  // Destroys the manager, so `manager` dangles from here on and only the keeper may be asked.
  LoadScene(json::array());  // the game scene unloads
  EXPECT_EQ(ZeltController::AudioKeeper::instance().GetAudioManager(), nullptr);
  ZeltController::AudioKeeper::instance().Play("tap");  // does nothing, safely
}

// Ten valid sounds take indexes 0 to 9, so the nameless one must be reported as sounds[10].
// LoadManager is enough, because the error is thrown while the scene loads, before any frame.
TEST_F(AudioManagerTest, AMalformedSoundListNamesItsPlace) {
  json sounds = GameSounds();
  sounds.push_back({{"clip", "tap"}});
  try {
    LoadManager(AudioManagerEntry(sounds));
    FAIL() << "a sound without a name";
  } catch (const Kelo::Platform::SceneError& error) {
    EXPECT_NE(std::string(error.what()).find("sounds[10]: \"name\" is required"), std::string::npos)
        << error.what();
  }
}

}  // namespace
}  // namespace ZeltAudio
