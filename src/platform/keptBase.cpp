#include "platform/keptBase.h"

#include <SDL_syswm.h>

#include <cstring>
#include <string_view>

namespace kv {

bool KeptBase::open(SDL_Window* window, SDL_Renderer* renderer) {
  copy_ = nullptr;
#if defined(SDL_VIDEO_DRIVER_X11) && !defined(__EMSCRIPTEN__)
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::strcmp(info.name, "opengl") != 0) return false;
  SDL_SysWMinfo wm;
  SDL_VERSION(&wm.version);
  if (!SDL_GetWindowWMInfo(window, &wm) || wm.subsystem != SDL_SYSWM_X11) return false;
  using GetString = const unsigned char* (*)(unsigned);
  using QueryExtensions = const char* (*)(void*, int);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  auto extensions = reinterpret_cast<QueryExtensions>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
  if (!getString || !extensions) return false;
  constexpr unsigned kGlRenderer = 0x1F01;
  const auto* name = reinterpret_cast<const char*>(getString(kGlRenderer));
  const std::string_view rasteriser = name ? name : "";
  const bool software = rasteriser.find("llvmpipe") != std::string_view::npos ||
                        rasteriser.find("softpipe") != std::string_view::npos ||
                        rasteriser.find("Software Rasterizer") != std::string_view::npos;
  const char* glx = extensions(wm.info.x11.display, DefaultScreen(wm.info.x11.display));
  if (!software || !glx || !std::strstr(glx, "GLX_MESA_copy_sub_buffer")) return false;
  query_ = reinterpret_cast<decltype(query_)>(SDL_GL_GetProcAddress("glXQueryDrawable"));
  if (!query_) return false;
  copy_ = reinterpret_cast<decltype(copy_)>(SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
  display_ = wm.info.x11.display;
  drawable_ = wm.info.x11.window;
  return copy_ != nullptr;
#else
  (void)window;
  (void)renderer;
  return false;
#endif
}

bool KeptBase::present(SDL_Renderer* renderer, const SDL_Rect& changed) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer, &w, &h);
  if (engaged_ && w == width_ && h == height_) {
    const SDL_Rect whole{0, 0, w, h};
    SDL_Rect shown;
    SDL_RenderFlush(renderer);
    // GLX counts rows from the window's bottom.
    if (SDL_IntersectRect(&changed, &whole, &shown)) copy_(display_, drawable_, shown.x, h - shown.y - shown.h, shown.w, shown.h);
    return true;
  }
  engaged_ = false;
  SDL_RenderPresent(renderer);
  steadySwaps_ = w == width_ && h == height_ ? steadySwaps_ + 1 : 0;
  width_ = w, height_ = h;
  constexpr int kSteadySwaps = 30;
  if (steadySwaps_ < kSteadySwaps) return false;
  // After a swap the back buffer takes the window's size at the next drawing: drawn into now,
  // it takes the size just seen, the one every later copy assumes; a change after that leaves
  // it as it is until the next swap, which that change's event brings.
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
  const SDL_Rect dot{0, 0, 1, 1};
  SDL_RenderFillRect(renderer, &dot);
  SDL_RenderFlush(renderer);
  // And that must be the size SDL reports: without a window manager a full-screen window
  // keeps its old size while SDL takes the screen's.
  constexpr int kGlxWidth = 0x801D, kGlxHeight = 0x801E;
  unsigned realW = 0, realH = 0;
  query_(display_, drawable_, kGlxWidth, &realW);
  query_(display_, drawable_, kGlxHeight, &realH);
  engaged_ = static_cast<int>(realW) == w && static_cast<int>(realH) == h;
  return engaged_;
}

}  // namespace kv
