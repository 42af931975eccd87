#include "platform/picturePrefetch.h"

#include <SDL.h>
#include <SDL_image.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <atomic>
#include <chrono>
#include <deque>
#include <future>
#include <mutex>
#include <utility>

namespace kv {

#ifdef __EMSCRIPTEN__
namespace {
bool prefetching = false;
}  // namespace
void setPicturePrefetching(bool on) { prefetching = on; }
void setPrefetchedPictureFormat(std::uint32_t) {}
// The page decodes it (the browser's decoder, off the page's thread) into a bitmap that WebGL
// fills its texture from, so the game's heap never holds the whole picture.
void prefetchPicture(const std::string& file) {
  if (!prefetching) return;
  EM_ASM(
      {
        if (Module.korvaloPrefetch) Module.korvaloPrefetch(UTF8ToString($0));
      },
      file.c_str());
}
SDL_Surface* takePrefetchedPicture(const std::string&) { return nullptr; }
void dropPrefetchedPictures() {}
#else
namespace {

bool prefetching = false;
std::atomic<std::uint32_t> handedFormat{0};

// The picture in the format its texture will have, converted as SDL converts it on upload
// (an opaque picture's pixels are the same either way); one with transparency as it is.
SDL_Surface* inHandedFormat(SDL_Surface* picture, std::uint32_t format) {
  if (!picture || format == 0 || picture->format->format == format ||
      SDL_ISPIXELFORMAT_ALPHA(picture->format->format) || picture->format->palette || SDL_HasColorKey(picture))
    return picture;
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(picture, format, 0);
  if (!converted) return picture;
  SDL_FreeSurface(picture);
  return converted;
}

// A venue is 6 MB decoded: two cover the screen that leads to a match and the one before it.
constexpr std::size_t kHeld = 2;

struct Held {
  std::string file;
  std::future<SDL_Surface*> picture;
};

void release(Held& h) {
  if (SDL_Surface* s = h.picture.get()) SDL_FreeSurface(s);
}

// What nobody took is freed at exit too, after its worker is done. One let go while its worker
// is still at it waits aside until it is done (a few at most), so asking for another venue
// never waits for a decoding (a finger going down on row after row of a list asks each time).
constexpr std::size_t kLeaving = 4;

struct HeldPictures {
  std::deque<Held> list;
  std::deque<Held> leaving;
  ~HeldPictures() {
    for (Held& h : list) release(h);
    for (Held& h : leaving) release(h);
  }
};

std::mutex& guard() {
  static std::mutex m;
  return m;
}
HeldPictures& pictures() {
  static HeldPictures h;
  return h;
}
std::deque<Held>& held() { return pictures().list; }

bool done(const Held& h) { return h.picture.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }

// Frees what was let go and is done; beyond a few still decoding, waits for the oldest.
void freeLeft() {
  std::deque<Held>& leaving = pictures().leaving;
  std::erase_if(leaving, [](Held& h) {
    if (!done(h)) return false;
    release(h);
    return true;
  });
  while (leaving.size() > kLeaving) {
    release(leaving.front());
    leaving.pop_front();
  }
}

void letGo(Held& h) {
  if (done(h))
    release(h);
  else
    pictures().leaving.push_back(std::move(h));
}

}  // namespace

void setPicturePrefetching(bool on) { prefetching = on; }
void setPrefetchedPictureFormat(std::uint32_t format) { handedFormat = format; }

void prefetchPicture(const std::string& file) {
  if (!prefetching) return;
  std::lock_guard lock(guard());
  for (const Held& h : held())
    if (h.file == file) return;
  freeLeft();
  if (held().size() >= kHeld) {
    letGo(held().front());
    held().pop_front();
  }
  held().push_back({file, std::async(std::launch::async, [file, format = handedFormat.load()] {
                       SDL_Surface* picture = inHandedFormat(IMG_Load(file.c_str()), format);
                       SDL_TLSCleanup();  // what SDL kept for this thread (an error message) goes with it
                       return picture;
                     })});
}

SDL_Surface* takePrefetchedPicture(const std::string& file) {
  std::unique_lock lock(guard());
  for (auto it = held().begin(); it != held().end(); ++it) {
    if (it->file != file) continue;
    std::future<SDL_Surface*> picture = std::move(it->picture);
    held().erase(it);
    lock.unlock();
    return picture.get();
  }
  return nullptr;
}

void dropPrefetchedPictures() {
  std::lock_guard lock(guard());
  for (Held& h : held()) release(h);
  held().clear();
  for (Held& h : pictures().leaving) release(h);
  pictures().leaving.clear();
}
#endif

}  // namespace kv
