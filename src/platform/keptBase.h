#pragma once
// Presents a window without swapping its buffers, so the back buffer is still the whole last
// picture when the next frame starts and a frame need only draw what changed. Only where a
// full redraw is dear and the display can copy part of the back buffer to the screen: OpenGL
// drawn by a software rasteriser on X11 (GLX_MESA_copy_sub_buffer). On a GPU a full copy of
// the backdrop costs next to nothing and a swap keeps the display's pacing, so there, and in
// every other case, open() says no and frames are swapped and drawn whole.
#include <SDL.h>

namespace kv {

class KeptBase {
public:
  // Whether the window's renderer can keep its back buffer this way.
  bool open(SDL_Window* window, SDL_Renderer* renderer);
  bool available() const { return copy_ != nullptr; }
  // Shows the frame just drawn, of which `changed` (window pixels, top-left origin) differs
  // from the last; returns whether the next frame may be drawn on this one's pixels. A
  // window whose size changes is swapped, and its back buffer is kept again only once the
  // size has held for a while: the copy must never reach past the buffer.
  bool present(SDL_Renderer* renderer, const SDL_Rect& changed);

private:
  void (*copy_)(void* display, unsigned long drawable, int x, int y, int w, int h) = nullptr;
  void (*query_)(void* display, unsigned long drawable, int attribute, unsigned* value) = nullptr;
  void* display_ = nullptr;
  unsigned long drawable_ = 0;
  bool engaged_ = false;
  int width_ = 0, height_ = 0;  // the window's size at the last present
  int steadySwaps_ = 0;         // swaps since that size last changed
};

}  // namespace kv
