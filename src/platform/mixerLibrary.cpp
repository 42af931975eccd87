/*
 * Fills one process-wide table of SDL_mixer function pointers on the first mixerLibrary() call;
 * later calls return that same table, or null again if loading failed, with no second try. On
 * Linux load() walks the pairs of forEachFunction() and looks each name up in the opened library;
 * elsewhere it copies the addresses of the linked functions.
 */
#include "platform/mixerLibrary.h"

#ifdef __linux__
#include <dlfcn.h>

#include <type_traits>
#endif

namespace kv {

namespace {

// Every member, named once: the function pointer and SDL_mixer's name for it.
template <typename Each>
void forEachFunction(MixerLibrary& m, Each each) {
  // A member added to MixerLibrary needs its line here too: without one it stays null on Linux
  // while load() still reports success.
  each(m.Init, "Mix_Init");
  each(m.Quit, "Mix_Quit");
  each(m.OpenAudio, "Mix_OpenAudio");
  each(m.CloseAudio, "Mix_CloseAudio");
  each(m.AllocateChannels, "Mix_AllocateChannels");
  each(m.ReserveChannels, "Mix_ReserveChannels");
  each(m.LoadWAV, "Mix_LoadWAV");
  each(m.FreeChunk, "Mix_FreeChunk");
  each(m.LoadMUS_RW, "Mix_LoadMUS_RW");
  each(m.FreeMusic, "Mix_FreeMusic");
  each(m.PlayChannel, "Mix_PlayChannel");
  each(m.PlayMusic, "Mix_PlayMusic");
  each(m.Playing, "Mix_Playing");
  each(m.PlayingMusic, "Mix_PlayingMusic");
  each(m.Pause, "Mix_Pause");
  each(m.PauseMusic, "Mix_PauseMusic");
  each(m.Paused, "Mix_Paused");
  each(m.PausedMusic, "Mix_PausedMusic");
  each(m.Resume, "Mix_Resume");
  each(m.ResumeMusic, "Mix_ResumeMusic");
  each(m.HaltChannel, "Mix_HaltChannel");
  each(m.HaltMusic, "Mix_HaltMusic");
  each(m.Volume, "Mix_Volume");
  each(m.VolumeMusic, "Mix_VolumeMusic");
}

#ifdef __linux__
// The major version's name, as the linker would have recorded it.
constexpr const char* kLibraryName = "libSDL2_mixer-2.0.so.0";

bool load(MixerLibrary& m) {
  // Kept open for the rest of the process: chunks and music outlive any one Audio.
  void* library = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
  if (!library) return false;
  bool complete = true;
  // A missing symbol does not stop the walk; it leaves its pointer null and complete false for
  // good, so mixerLibrary() withholds the whole table.
  forEachFunction(m, [&](auto& function, const char* name) {
    function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
    complete = complete && function;
  });
  return complete;
}
#else
bool load(MixerLibrary& m) {
  // Filled by position, so this order must match the struct's: PauseMusic and ResumeMusic share a
  // type and would swap without a compile error.
  m = {&Mix_Init, &Mix_Quit, &Mix_OpenAudio, &Mix_CloseAudio, &Mix_AllocateChannels, &Mix_ReserveChannels,
       &Mix_LoadWAV, &Mix_FreeChunk, &Mix_LoadMUS_RW, &Mix_FreeMusic, &Mix_PlayChannel, &Mix_PlayMusic,
       &Mix_Playing, &Mix_PlayingMusic, &Mix_Pause, &Mix_PauseMusic, &Mix_Paused, &Mix_PausedMusic, &Mix_Resume, &Mix_ResumeMusic,
       &Mix_HaltChannel, &Mix_HaltMusic, &Mix_Volume, &Mix_VolumeMusic};
  return true;
}
#endif

}  // namespace

const MixerLibrary* mixerLibrary() {
  static MixerLibrary library{};
  static const bool loaded = load(library);
  return loaded ? &library : nullptr;
}

}  // namespace kv
