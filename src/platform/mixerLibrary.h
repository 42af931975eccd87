#pragma once
// SDL_mixer's functions as the audio channels call them. On Linux the library is opened the
// first time the game opens its audio device, not linked: SDL_mixer brings in fourteen shared
// libraries the game does not load otherwise (the module, MIDI and codec players) and one of
// them fills its tables at load time, a quarter of start-up's work; a headless run never opens
// the device and never loads any of it. Elsewhere (the browser build) the functions are linked
// as usual.
#include <SDL_mixer.h>

namespace kv {

struct MixerLibrary {
  decltype(&::Mix_Init) Init;
  decltype(&::Mix_Quit) Quit;
  decltype(&::Mix_OpenAudio) OpenAudio;
  decltype(&::Mix_CloseAudio) CloseAudio;
  decltype(&::Mix_AllocateChannels) AllocateChannels;
  decltype(&::Mix_ReserveChannels) ReserveChannels;
  decltype(&::Mix_LoadWAV) LoadWAV;
  decltype(&::Mix_FreeChunk) FreeChunk;
  decltype(&::Mix_LoadMUS_RW) LoadMUS_RW;
  decltype(&::Mix_FreeMusic) FreeMusic;
  decltype(&::Mix_PlayChannel) PlayChannel;
  decltype(&::Mix_PlayMusic) PlayMusic;
  decltype(&::Mix_Playing) Playing;
  decltype(&::Mix_PlayingMusic) PlayingMusic;
  decltype(&::Mix_Pause) Pause;
  decltype(&::Mix_PauseMusic) PauseMusic;
  decltype(&::Mix_Paused) Paused;
  decltype(&::Mix_PausedMusic) PausedMusic;
  decltype(&::Mix_Resume) Resume;
  decltype(&::Mix_ResumeMusic) ResumeMusic;
  decltype(&::Mix_HaltChannel) HaltChannel;
  decltype(&::Mix_HaltMusic) HaltMusic;
  decltype(&::Mix_Volume) Volume;
  decltype(&::Mix_VolumeMusic) VolumeMusic;
};

// The mixer, loaded on the first call; null when the library or one of its functions is
// missing (the game then runs silently, as without an audio device).
const MixerLibrary* mixerLibrary();

}  // namespace kv
