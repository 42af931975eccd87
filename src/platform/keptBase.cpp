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

void KeptBase::present(SDL_Renderer* renderer, const SDL_Rect& pixels) {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0) return;
  SDL_Rect whole{0, 0, w, h}, shown;
  if (!SDL_IntersectRect(&pixels, &whole, &shown)) return;
  SDL_RenderFlush(renderer);
  // GLX counts rows from the window's bottom.
  copy_(display_, drawable_, shown.x, h - shown.y - shown.h, shown.w, shown.h);
}

}  // namespace kv
