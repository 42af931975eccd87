#pragma once
// Audio channels over SDL_mixer, numbered from 1 as the game's channel plan counts them:
// 1 to 5 are reserved (music, crowd, goal, whistle, hit) and play only when asked for by
// number; a sound played without a channel takes a free one from 6 up. Channel 1, the
// music, streams its file through the mixer's music player, decoded as it plays, instead
// of holding the whole tune decoded in memory. With no audio
// device (headless runs, machines without sound) every call is still accepted and traced,
// and the channel states are kept, so the game runs the same, silently.
#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace kv {

struct MixerLibrary;

class Audio {
public:
  static constexpr int kChannels = 32;
  static constexpr int kReserved = 5;
  static constexpr int kMusicChannel = 1;

  // Opens the device unless silent; false (and silent) when there is none. Opened after the
  // game has begun, it sounds what the channels were asked to play meanwhile.
  bool open(bool silent);
  void close();
  bool silent() const { return silent_; }

  // Loads a sound by resource path ("Audio/hit.mp3"); the handle is the path. A tune for
  // the music channel needs no loading: it is opened when it plays. Each load is a hold:
  // release frees the sound, stopping the channels playing it, only once every hold is
  // let go, so two scenes that overlap (one built before the other goes) can share one.
  // A sound only played, never loaded, goes at its first release.
  void load(const std::string& path);
  void release(const std::string& path);

  // Plays on the given channel (1..kChannels) or, with channel 0, on a free channel
  // from 6 up. loops -1 repeats without end. Returns the channel used, 0 when none.
  int play(const std::string& path, int channel = 0, int loops = 0);
  void pause(int channel);
  void resume(int channel);
  void stop(int channel);
  void setVolume(double volume, int channel);
  double volume(int channel) const;
  bool isPlaying(int channel) const;
  bool isPaused(int channel) const;
  // What a channel last played ("" when nothing).
  std::string soundOn(int channel) const;

  // The game is put away: the whole output stands still, every channel where it was, and
  // what is played meanwhile waits too. Channel states (playing, paused) are not changed,
  // so coming back sounds exactly what the game meant to sound then.
  void suspend(bool suspended);
  bool suspended() const { return suspended_; }
  // Once a frame: while no channel sounds (none playing, or every one paused) the output
  // device rests, so nothing mixes silence; it starts again with the next sound. True while
  // it rests.
  bool restWhileQuiet();
  bool resting() const { return resting_; }

  // Sounds that were missing may be there now (a browser makes them after the game has
  // started): they are loaded when next played, and music the game meant to be playing
  // on its channel starts now.
  void retryMissingSounds();
  // Told of every sound that could not be read, with its resource path.
  void setMissingSoundHook(void (*hook)(const std::string& path)) { missingSound_ = hook; }

  // Where resources are found; set at start-up.
  void setResourceDir(std::string dir) { resourceDir_ = std::move(dir); }
  // Headless runs have no device to tell when a sound has finished; one-shot sounds
  // count as playing for this long of clock time.
  void setClock(const class Clock* clock) { clock_ = clock; }

private:
  struct ChannelState {
    std::string path;
    bool playing = false;
    bool paused = false;
    bool looping = false;
    double startedAt = 0;
    double volume = 1.0;
  };
  void catchUp();
  void refresh(int channel) const;
  void traceChannel(const char* op, int channel, const double* volume = nullptr) const;
  Mix_Chunk* chunk(const std::string& path);
  void playMusic(const std::string& path, int loops);

  const MixerLibrary* mix_ = nullptr;  // set by open(); called only when not silent
  bool silent_ = true;
  bool suspended_ = false;
  bool resting_ = false;
  std::vector<unsigned> restingDevices_;
  std::vector<unsigned> stoppedDevices_;  // the devices suspend() stopped
  void (*missingSound_)(const std::string&) = nullptr;
  std::string resourceDir_;
  const Clock* clock_ = nullptr;
  std::map<std::string, Mix_Chunk*> chunks_;
  std::map<std::string, int> holders_;  // loads not yet released, by path
  Mix_Music* music_ = nullptr;  // the music channel's stream
  std::string musicPath_;
  mutable std::vector<ChannelState> channels_ = std::vector<ChannelState>(kChannels + 1);
};

}  // namespace kv
