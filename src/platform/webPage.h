#pragma once
// The browser's edge of the platform (built only for WebAssembly). The page's animation
// clock drives the frames, and they rest while nothing moves: no frame is asked for until an
// input event, the page or the game wakes them. The page tells the game at once when it is
// hidden or shown, when the back gesture comes and when resources it makes have arrived;
// the game hands each written document to the page, which copies it to IndexedDB at once.
#include <functional>
#include <string>
#include <vector>

namespace kv {

class Engine;
struct StartStep;

// Hands every frame to the browser (requestAnimationFrame) and never returns: the engine
// and everything on the caller's stack stay alive for the life of the page. The steps of
// start-up come first, one a task of the page (each gives the browser its thread back, so
// that no long task holds the page), then the frames.
[[noreturn]] void runInBrowser(Engine& engine, const std::function<void()>& beforeFrame,
                               std::vector<StartStep> startSteps);

// Makes the page's audio context, the slow part of opening the sound, in a task of its own:
// SDL takes the one it finds.
void makeAudioContext();

// Copies one document, just written at this path, to the browser's storage.
void persistDocument(const std::string& path);
// Removes one document, just deleted at this path, from the browser's storage.
void forgetDocument(const std::string& path);

// Offers the file at this path as a download named `name` (the player saves it where the
// browser puts downloads).
void downloadFile(const std::string& path, const std::string& name);
// Opens the page's file picker; a file chosen there is written to kOpenedFile, among the
// page's own files (not the documents), and the game told of it (Scene::fileOpened).
void chooseFile();
inline constexpr const char* kOpenedFile = "/opened/replay.json";

// Keeps the phone's screen on (the page's wake lock) or lets it dim again.
void keepPageScreenOn(bool on);

// Nothing sounds (true) or something does again: the page suspends or resumes its audio.
void soundRests(bool resting);

// A resource the game wants now and does not have yet: the page makes it next.
void wantResource(const std::string& path);

// A picture's texture was made from its file: a file the page can write again when it is
// next wanted (the menu's backdrop, 8 MB of pixels) need not be kept meanwhile.
void pictureRead(const std::string& path);

}  // namespace kv
