// The music channel streams its tune through the mixer's music player: with a real mixer
// (the dummy audio driver) it plays, pauses, resumes and stops like any other channel.
#include <gtest/gtest.h>

#include "platform/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e_support.h"

namespace kv {
namespace {

TEST(AudioMusic, TheMusicChannelStreamsAndKeepsItsChannelStates) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  Audio audio;
  audio.setResourceDir(KORVALO_TEST_RESOURCES);
  if (!audio.open(/*silent=*/false)) GTEST_SKIP() << "no audio device: " << SDL_GetError();
  constexpr const char* kTune = "Audio/Not_For_Nothing.mp3";
  audio.setVolume(0.5, Audio::kMusicChannel);
  EXPECT_EQ(audio.play(kTune, Audio::kMusicChannel, -1), Audio::kMusicChannel);
  EXPECT_TRUE(audio.isPlaying(Audio::kMusicChannel));
  EXPECT_EQ(audio.soundOn(Audio::kMusicChannel), kTune);
  audio.pause(Audio::kMusicChannel);
  EXPECT_TRUE(audio.isPaused(Audio::kMusicChannel));
  audio.resume(Audio::kMusicChannel);
  EXPECT_FALSE(audio.isPaused(Audio::kMusicChannel));
  EXPECT_TRUE(audio.isPlaying(Audio::kMusicChannel));
  // A one-shot sound on another channel is unaffected by the music player.
  EXPECT_GT(audio.play("Audio/button.mp3"), Audio::kReserved);
  audio.stop(Audio::kMusicChannel);
  EXPECT_FALSE(audio.isPlaying(Audio::kMusicChannel));
  audio.play(kTune, Audio::kMusicChannel, -1);
  audio.release(kTune);  // stops it and closes the stream
  EXPECT_FALSE(audio.isPlaying(Audio::kMusicChannel));
  audio.close();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Nothing sounding (nothing playing, the music paused or at volume 0): the output device
// rests, and the next sound wakes it; suspended meanwhile, it stays as suspend left it.
TEST(AudioMusic, TheOutputRestsWhileNothingSounds) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  Audio audio;
  audio.setResourceDir(KORVALO_TEST_RESOURCES);
  if (!audio.open(/*silent=*/false)) GTEST_SKIP() << "no audio device: " << SDL_GetError();
  auto devicePlaying = [] {
    for (SDL_AudioDeviceID id = 1; id <= 16; ++id)
      if (SDL_GetAudioDeviceStatus(id) == SDL_AUDIO_PLAYING) return true;
    return false;
  };
  constexpr const char* kTune = "Audio/Not_For_Nothing.mp3";
  EXPECT_TRUE(audio.restWhileQuiet());  // nothing played yet
  EXPECT_FALSE(devicePlaying());
  audio.setVolume(0.5, Audio::kMusicChannel);
  audio.play(kTune, Audio::kMusicChannel, -1);
  EXPECT_FALSE(audio.restWhileQuiet());
  EXPECT_TRUE(devicePlaying());
  audio.pause(Audio::kMusicChannel);
  EXPECT_TRUE(audio.restWhileQuiet());
  audio.resume(Audio::kMusicChannel);
  EXPECT_FALSE(audio.restWhileQuiet());
  audio.setVolume(0, Audio::kMusicChannel);  // the music turned off
  EXPECT_TRUE(audio.restWhileQuiet());
  EXPECT_GT(audio.play("Audio/button.mp3"), Audio::kReserved);  // a tap's sound wakes it
  EXPECT_FALSE(audio.restWhileQuiet());
  EXPECT_TRUE(devicePlaying());
  audio.suspend(true);
  EXPECT_FALSE(devicePlaying());
  audio.suspend(false);
  EXPECT_TRUE(devicePlaying());
  audio.close();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Each load holds a sound: two scenes that overlap share it, and it goes, with what it
// sounds, only when both have let it go. A sound only ever played goes at its release.
TEST(AudioSounds, ASoundGoesOnlyWhenEveryLoadOfItIsReleased) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  Audio audio;
  audio.setResourceDir(KORVALO_TEST_RESOURCES);
  if (!audio.open(/*silent=*/false)) GTEST_SKIP() << "no audio device: " << SDL_GetError();
  constexpr const char* kCrowd = "Audio/crowd.mp3";
  audio.load(kCrowd);  // the scene going
  audio.load(kCrowd);  // the scene coming
  ASSERT_EQ(audio.play(kCrowd, 2, -1), 2);
  audio.release(kCrowd);
  EXPECT_TRUE(audio.isPlaying(2)) << "still held by the scene that came";
  audio.release(kCrowd);
  EXPECT_FALSE(audio.isPlaying(2));
  audio.play("Audio/hit.mp3", 5);
  audio.release("Audio/hit.mp3");
  EXPECT_FALSE(audio.isPlaying(5));
  audio.release("Audio/hit.mp3");  // once more: nothing left to let go
  audio.close();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// A browser's page makes the sounds after the game has started: music asked for before its
// file is there starts when the file comes, paused if the game had paused it meanwhile; a
// sound missing when played is read when played again. Suspending the output keeps every
// channel's own state.
TEST(AudioMusic, SoundsThatArriveLateAreHeardAndSuspendingKeepsChannelStates) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  namespace fs = std::filesystem;
  test::TempDir resources;
  fs::create_directories(fs::path(resources.path()) / "Audio");
  Audio audio;
  audio.setResourceDir(resources.path());
  static std::vector<std::string> missing;
  missing.clear();
  audio.setMissingSoundHook([](const std::string& path) { missing.push_back(path); });
  if (!audio.open(/*silent=*/false)) GTEST_SKIP() << "no audio device: " << SDL_GetError();
  constexpr const char* kTune = "Audio/Not_For_Nothing.mp3";
  constexpr const char* kClick = "Audio/button.mp3";
  const auto arrive = [&](const char* path) {
    fs::copy_file(fs::path(KORVALO_TEST_RESOURCES) / path, fs::path(resources.path()) / path);
  };
  for (bool pausedMeanwhile : {false, true}) {
    SCOPED_TRACE(pausedMeanwhile ? "paused meanwhile" : "playing");
    fs::remove(fs::path(resources.path()) / kTune);
    audio.release(kTune);
    audio.play(kTune, Audio::kMusicChannel, -1);
    EXPECT_FALSE(Mix_PlayingMusic());
    EXPECT_TRUE(audio.isPlaying(Audio::kMusicChannel));  // as far as the game knows
    if (pausedMeanwhile) audio.pause(Audio::kMusicChannel);
    arrive(kTune);
    audio.retryMissingSounds();
    EXPECT_TRUE(Mix_PlayingMusic());
    EXPECT_EQ(Mix_PausedMusic() != 0, pausedMeanwhile);
    EXPECT_EQ(audio.isPaused(Audio::kMusicChannel), pausedMeanwhile);
  }
  audio.resume(Audio::kMusicChannel);
  EXPECT_EQ(audio.play(kClick), Audio::kReserved + 1);
  EXPECT_FALSE(Mix_Playing(Audio::kReserved + 1));
  arrive(kClick);
  audio.retryMissingSounds();
  EXPECT_EQ(audio.play(kClick), Audio::kReserved + 1);
  EXPECT_TRUE(Mix_Playing(Audio::kReserved + 1));
  EXPECT_EQ(missing, (std::vector<std::string>{kTune, kTune, kClick}));

  const auto devicesPlaying = [] {
    int n = 0;
    for (SDL_AudioDeviceID id = 1; id <= 16; ++id) n += SDL_GetAudioDeviceStatus(id) == SDL_AUDIO_PLAYING;
    return n;
  };
  ASSERT_EQ(devicesPlaying(), 1);
  audio.suspend(true);
  EXPECT_TRUE(audio.suspended());
  EXPECT_EQ(devicesPlaying(), 0);
  EXPECT_TRUE(audio.isPlaying(Audio::kMusicChannel));
  EXPECT_FALSE(audio.isPaused(Audio::kMusicChannel));
  audio.suspend(false);
  EXPECT_EQ(devicesPlaying(), 1);
  EXPECT_FALSE(audio.isPaused(Audio::kMusicChannel));
  EXPECT_TRUE(Mix_PlayingMusic());
  EXPECT_FALSE(Mix_PausedMusic());
  audio.close();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// A window opens its device only once its first frame is shown, after the menu has asked for
// its music: what the channels were asked for before the device opened is heard once it does,
// at the volumes set meanwhile, paused where it was paused.
TEST(AudioMusic, ADeviceOpenedLateSoundsWhatWasAskedMeanwhile) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  Audio audio;
  audio.setResourceDir(KORVALO_TEST_RESOURCES);
  audio.setVolume(0.5, Audio::kMusicChannel);
  audio.play("Audio/Not_For_Nothing.mp3", Audio::kMusicChannel, -1);
  audio.play("Audio/hit.mp3", 2, -1);
  audio.pause(2);
  audio.setVolume(0.25, 2);
  // SDL has been running for a while when a window's first frame is shown; the mixer marks a
  // pause with SDL's tick count, which reads 0 in SDL's first millisecond.
  SDL_InitSubSystem(SDL_INIT_TIMER);
  SDL_Delay(2);
  if (!audio.open(/*silent=*/false)) GTEST_SKIP() << "no audio device: " << SDL_GetError();
  EXPECT_TRUE(Mix_PlayingMusic());
  EXPECT_FALSE(Mix_PausedMusic());
  EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);
  EXPECT_TRUE(Mix_Playing(2));
  EXPECT_TRUE(Mix_Paused(2));
  EXPECT_EQ(Mix_Volume(2, -1), MIX_MAX_VOLUME / 4);
  EXPECT_TRUE(audio.isPaused(2));
  audio.close();
  SDL_QuitSubSystem(SDL_INIT_AUDIO | SDL_INIT_TIMER);
}

}  // namespace
}  // namespace kv
