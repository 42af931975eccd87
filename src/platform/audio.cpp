#include "platform/audio.h"

#include "platform/clock.h"
#include "platform/mixerLibrary.h"
#include "platform/trace.h"

#include <SDL.h>

namespace kv {

namespace {
// A one-shot sound in a silent run is taken to last this long.
constexpr double kSilentSoundMs = 1500;

bool validChannel(int channel) { return channel >= 1 && channel <= Audio::kChannels; }
}  // namespace

bool Audio::open(bool silent) {
  silent_ = true;
  if (silent) return false;
  mix_ = mixerLibrary();
  if (!mix_ || SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  mix_->Init(MIX_INIT_MP3);
#ifdef __EMSCRIPTEN__
  // The page makes every sound and the music mono at 44.1 kHz, and a mono output takes them as
  // they are: to a stereo one SDL_mixer keeps each sound converted, in a buffer four times the
  // sound's size, in the game's heap, which never gives memory back. The browser plays a mono
  // output on both speakers alike, as the stereo one was (the game never pans).
  constexpr int kOutputChannels = 1;
#else
  constexpr int kOutputChannels = 2;
#endif
  if (mix_->OpenAudio(44100, AUDIO_S16SYS, kOutputChannels, 1024) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  // Mixer channel n is the game's channel n; mixer channel 0 is never used.
  mix_->AllocateChannels(kChannels + 1);
  mix_->ReserveChannels(kReserved + 1);
  silent_ = false;
  catchUp();
  return true;
}

// A device opened after the game began (a window opens it once its first frame is shown)
// sounds what was asked for meanwhile: every channel at its volume, and what each channel
// is playing from its start, paused if it was paused.
void Audio::catchUp() {
  std::erase_if(chunks_, [](const auto& entry) { return entry.second == nullptr; });  // asked for while silent
  for (int ch = 1; ch <= kChannels; ++ch) {
    const ChannelState& s = channels_[ch];
    const int level = static_cast<int>(s.volume * MIX_MAX_VOLUME + 0.5);
    mix_->Volume(ch, level);
    if (ch == kMusicChannel) mix_->VolumeMusic(level);
    if (!s.playing) continue;
    if (ch == kMusicChannel)
      playMusic(s.path, s.looping ? -1 : 0);
    else if (Mix_Chunk* c = chunk(s.path))
      mix_->PlayChannel(ch, c, s.looping ? -1 : 0);
    if (s.paused) ch == kMusicChannel ? mix_->PauseMusic() : mix_->Pause(ch);
  }
  if (suspended_) {  // put away meanwhile: the device stops as suspend() stops it
    suspended_ = false;
    suspend(true);
  }
}

void Audio::close() {
  if (music_) mix_->FreeMusic(music_);
  music_ = nullptr;
  musicPath_.clear();
  for (auto& [path, c] : chunks_)
    if (c) mix_->FreeChunk(c);
  chunks_.clear();
  holders_.clear();
  if (!silent_) {
    mix_->CloseAudio();
    mix_->Quit();
  }
  silent_ = true;
}

Mix_Chunk* Audio::chunk(const std::string& path) {
  auto it = chunks_.find(path);
  if (it != chunks_.end()) return it->second;
  Mix_Chunk* c = silent_ ? nullptr : mix_->LoadWAV((resourceDir_ + "/" + path).c_str());
  if (!c && !silent_ && missingSound_) missingSound_(path);
  chunks_[path] = c;
  return c;
}

void Audio::load(const std::string& path) {
  chunk(path);
  ++holders_[path];
}

void Audio::release(const std::string& path) {
  // Held by another scene too (the replay opened in the frame its match goes): it stays,
  // and so does whatever it is sounding.
  if (auto held = holders_.find(path); held != holders_.end()) {
    if (--held->second > 0) return;
    holders_.erase(held);
  }
  if (music_ && musicPath_ == path) {
    if (isPlaying(kMusicChannel)) stop(kMusicChannel);
    mix_->FreeMusic(music_);
    music_ = nullptr;
    musicPath_.clear();
  }
  auto it = chunks_.find(path);
  if (it == chunks_.end()) return;
  for (int ch = 1; ch <= kChannels; ++ch)
    if (channels_[ch].path == path && isPlaying(ch)) stop(ch);
  if (it->second) mix_->FreeChunk(it->second);
  chunks_.erase(it);
  if (trace().enabled()) trace().write({{"event", "audio"}, {"op", "release"}, {"path", path}});
}

void Audio::refresh(int channel) const {
  ChannelState& s = channels_[channel];
  if (!s.playing || s.paused) return;
  if (!silent_) {
    // A tune whose file is not there yet keeps playing as far as the game knows: it is
    // heard once the file arrives (see retryMissingSounds).
    if (channel == kMusicChannel && !music_) return;
    if (!(channel == kMusicChannel ? mix_->PlayingMusic() : mix_->Playing(channel))) s.playing = false;
  } else if (!s.looping && clock_ && clock_->now() - s.startedAt >= kSilentSoundMs) {
    s.playing = false;
  }
}

int Audio::play(const std::string& path, int channel, int loops) {
  if (channel == 0) {
    for (int ch = kReserved + 1; ch <= kChannels; ++ch)
      if (!isPlaying(ch) && !isPaused(ch)) {
        channel = ch;
        break;
      }
    if (channel == 0) return 0;
  }
  if (!validChannel(channel)) return 0;
  if (channel == kMusicChannel) {
    playMusic(path, loops);
  } else if (Mix_Chunk* c = chunk(path); !silent_ && c) {
    mix_->PlayChannel(channel, c, loops);
  }
  ChannelState& s = channels_[channel];
  s.path = path;
  s.playing = true;
  s.paused = false;
  s.looping = loops != 0;
  s.startedAt = clock_ ? clock_->now() : 0;
  if (trace().enabled())
    trace().write({{"event", "audio"}, {"op", "play"}, {"channel", channel}, {"path", path}, {"loops", loops}});
  return channel;
}

// The music channel's tune, opened as a stream the first time it plays and kept open
// while it is the same tune.
void Audio::playMusic(const std::string& path, int loops) {
  if (silent_) return;
  if (!music_ || musicPath_ != path) {
    if (music_) mix_->FreeMusic(music_);
    // Told apart by its first bytes, not its name, as every other resource is: a browser
    // keeps the tune it made as WAV under the same name.
    SDL_RWops* file = SDL_RWFromFile((resourceDir_ + "/" + path).c_str(), "rb");
    music_ = file ? mix_->LoadMUS_RW(file, /*freesrc=*/SDL_TRUE) : nullptr;
    musicPath_ = music_ ? path : "";
    if (!music_ && missingSound_) missingSound_(path);
  }
  if (!music_) return;
  // A channel's loops count repeats after the first play; the music player's count plays.
  mix_->PlayMusic(music_, loops < 0 ? -1 : loops + 1);
  mix_->VolumeMusic(static_cast<int>(channels_[kMusicChannel].volume * MIX_MAX_VOLUME + 0.5));
}

// A channel operation in the trace, naming the sound on that channel. With no trace open
// nothing is built: a game that does not trace pays one branch.
void Audio::traceChannel(const char* op, int channel, const double* volume) const {
  if (!trace().enabled()) return;
  nlohmann::json extra = nlohmann::json::object();
  if (volume) extra["volume"] = *volume;
  extra["event"] = "audio";
  extra["op"] = op;
  extra["channel"] = channel;
  extra["path"] = channels_[channel].path;
  trace().write(extra);
}

void Audio::pause(int channel) {
  if (!validChannel(channel)) return;
  if (!silent_) channel == kMusicChannel ? mix_->PauseMusic() : mix_->Pause(channel);
  if (isPlaying(channel)) channels_[channel].paused = true;
  traceChannel("pause", channel);
}

void Audio::resume(int channel) {
  if (!validChannel(channel)) return;
  if (!silent_) channel == kMusicChannel ? mix_->ResumeMusic() : mix_->Resume(channel);
  channels_[channel].paused = false;
  traceChannel("resume", channel);
}

void Audio::stop(int channel) {
  if (!validChannel(channel)) return;
  if (!silent_)
    channel == kMusicChannel ? static_cast<void>(mix_->HaltMusic()) : static_cast<void>(mix_->HaltChannel(channel));
  channels_[channel].playing = false;
  channels_[channel].paused = false;
  traceChannel("stop", channel);
}

void Audio::setVolume(double volume, int channel) {
  if (!validChannel(channel)) return;
  if (volume < 0) volume = 0;
  if (volume > 1) volume = 1;
  channels_[channel].volume = volume;
  if (!silent_) {
    const int level = static_cast<int>(volume * MIX_MAX_VOLUME + 0.5);
    if (channel == kMusicChannel) mix_->VolumeMusic(level);
    mix_->Volume(channel, level);
  }
  traceChannel("volume", channel, &volume);
}

double Audio::volume(int channel) const { return validChannel(channel) ? channels_[channel].volume : 0; }

bool Audio::isPlaying(int channel) const {
  if (!validChannel(channel)) return false;
  refresh(channel);
  return channels_[channel].playing;
}

bool Audio::isPaused(int channel) const {
  return validChannel(channel) && channels_[channel].playing && channels_[channel].paused;
}

void Audio::suspend(bool suspended) {
  if (suspended == suspended_) return;
  suspended_ = suspended;
  if (!silent_ && suspended) {
    // The mixer does not name its device; it is whichever one of ours is playing. Stopping
    // the device, not the channels, keeps every channel's own pause as the game set it.
    for (SDL_AudioDeviceID id = 1; id <= 16; ++id)
      if (SDL_GetAudioDeviceStatus(id) == SDL_AUDIO_PLAYING) {
        SDL_PauseAudioDevice(id, 1);
        stoppedDevices_.push_back(id);
      }
  } else if (!silent_) {
    for (unsigned id : stoppedDevices_) SDL_PauseAudioDevice(id, 0);
    stoppedDevices_.clear();
  }
  if (trace().enabled()) trace().write({{"event", "audio"}, {"op", suspended ? "suspend" : "unsuspend"}});
}

bool Audio::restWhileQuiet() {
  if (silent_ || suspended_) return resting_;
  // A channel at volume 0 (the music turned off in the sound settings) sounds nothing either.
  bool sounding = mix_->PlayingMusic() && !mix_->PausedMusic() && mix_->VolumeMusic(-1) > 0;
  for (int channel = 0, n = mix_->AllocateChannels(-1); channel < n && !sounding; ++channel)
    sounding = mix_->Playing(channel) && !mix_->Paused(channel) && mix_->Volume(channel, -1) > 0;
  if (sounding == !resting_) return resting_;
  if (!sounding) {
    for (SDL_AudioDeviceID id = 1; id <= 16; ++id)
      if (SDL_GetAudioDeviceStatus(id) == SDL_AUDIO_PLAYING) {
        SDL_PauseAudioDevice(id, 1);
        restingDevices_.push_back(id);
      }
  } else {
    for (unsigned id : restingDevices_) SDL_PauseAudioDevice(id, 0);
    restingDevices_.clear();
  }
  resting_ = !sounding;
  if (trace().enabled()) trace().write({{"event", "audio"}, {"op", resting_ ? "rest" : "wake"}});
  return resting_;
}

void Audio::retryMissingSounds() {
  std::erase_if(chunks_, [](const auto& entry) { return entry.second == nullptr; });
  const ChannelState& music = channels_[kMusicChannel];
  if (silent_ || music_ || !music.playing) return;
  playMusic(music.path, music.looping ? -1 : 0);
  if (music_ && music.paused) mix_->PauseMusic();
}

std::string Audio::soundOn(int channel) const { return validChannel(channel) ? channels_[channel].path : ""; }

}  // namespace kv
