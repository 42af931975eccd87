#pragma once
// Large pictures decoded ahead of the screen that draws them, on a worker thread: the screen
// that leads to a match asks for its venue while the player is still choosing, so the match's
// first frame uploads a decoded picture rather than decoding 1080 x 1920 pixels of PNG itself
// (40 ms), and in the texture's own pixel format rather than converting them too (7 ms). The
// renderer takes what was decoded and decodes the rest itself, with the same decoder, so the
// pixels are the same either way. (In a browser the page decodes a venue instead, with the
// browser's own decoder, into a bitmap that WebGL fills its texture from: the game's heap,
// which never gives memory back, then never holds a whole decoded picture.)
#include <cstdint>
#include <string>

struct SDL_Surface;

namespace kv {

// Whether asking decodes anything: a headless run draws only when a script takes a
// screenshot, so there it would decode pictures nobody draws (a window's engine turns it on).
void setPicturePrefetching(bool on);
// Pictures without transparency are handed over converted to this pixel format on the worker
// too (the one the renderer would convert them to as it makes their texture, set by the
// renderer), so the first frame's upload is only a copy; 0 leaves them as decoded.
void setPrefetchedPictureFormat(std::uint32_t format);
// Starts decoding the file unless it is being decoded or was decoded already (or prefetching
// is off). At most a few
// are held: asking for more lets the oldest go.
void prefetchPicture(const std::string& file);
// The picture decoded for the file, waiting for the worker if it is still at it, handed over to
// the caller (who frees it); null when nobody asked for it or it could not be read.
SDL_Surface* takePrefetchedPicture(const std::string& file);
// Lets every held picture go (the renderer is going away).
void dropPrefetchedPictures();

}  // namespace kv
