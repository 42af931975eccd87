// The music channel streams its tune through the mixer's music player: with a real mixer
// (the dummy audio driver) it plays, pauses, resumes and stops like any other channel.
#include <gtest/gtest.h>

#include "platform/audio.h"

#include <SDL.h>

#include <cstdlib>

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

}  // namespace
}  // namespace kv
