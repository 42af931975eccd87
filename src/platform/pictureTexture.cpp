#include "platform/pictureTexture.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <cstddef>
#include <vector>

namespace kv {

std::uint32_t opaqueTextureFormat(SDL_Renderer* sdl) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(sdl, &info) != 0) return 0;
  for (Uint32 i = 0; i < info.num_texture_formats; ++i) {
    const Uint32 format = info.texture_formats[i];
    if (!SDL_ISPIXELFORMAT_FOURCC(format) && !SDL_ISPIXELFORMAT_ALPHA(format)) return format;
  }
  return 0;
}

// One without transparency in a format the renderer does not take gets the format SDL would
// give it, filled a band of rows at a time with SDL's own conversion; any other goes to SDL
// as it is (in a format the renderer takes, SDL uploads it with no copy).
SDL_Texture* pictureTexture(SDL_Renderer* sdl, SDL_Surface* s) {
  const std::uint32_t format = opaqueTextureFormat(sdl);
  SDL_RendererInfo info;
  const bool converted = format != 0 && !SDL_ISPIXELFORMAT_ALPHA(s->format->format) && !s->format->palette &&
                         !SDL_HasColorKey(s) && !SDL_MUSTLOCK(s) && SDL_GetRendererInfo(sdl, &info) == 0 &&
                         std::none_of(info.texture_formats, info.texture_formats + info.num_texture_formats,
                                      [&](Uint32 f) { return f == s->format->format; });
  if (!converted) return SDL_CreateTextureFromSurface(sdl, s);
  SDL_Texture* texture = SDL_CreateTexture(sdl, format, SDL_TEXTUREACCESS_STATIC, s->w, s->h);
  if (!texture) return nullptr;
  constexpr int kBandBytes = 256 << 10;
  const int pitch = s->w * static_cast<int>(SDL_BYTESPERPIXEL(format));
  const int rows = std::clamp(kBandBytes / std::max(pitch, 1), 1, std::max(s->h, 1));
  std::vector<Uint8> band(static_cast<std::size_t>(pitch) * rows);
  for (int y = 0; y < s->h; y += rows) {
    const int n = std::min(rows, s->h - y);
    const auto* from = static_cast<const Uint8*>(s->pixels) + static_cast<std::size_t>(y) * s->pitch;
    const SDL_Rect at{0, y, s->w, n};
    if (SDL_ConvertPixels(s->w, n, s->format->format, from, s->pitch, format, band.data(), pitch) != 0 ||
        SDL_UpdateTexture(texture, &at, band.data(), pitch) != 0) {
      SDL_DestroyTexture(texture);
      return nullptr;
    }
  }
  // What SDL_CreateTextureFromSurface takes from the surface besides its pixels.
  SDL_BlendMode blend = SDL_BLENDMODE_NONE;
  Uint8 r = 255, g = 255, b = 255, a = 255;
  SDL_GetSurfaceColorMod(s, &r, &g, &b);
  SDL_GetSurfaceAlphaMod(s, &a);
  SDL_GetSurfaceBlendMode(s, &blend);
  SDL_SetTextureColorMod(texture, r, g, b);
  SDL_SetTextureAlphaMod(texture, a);
  SDL_SetTextureBlendMode(texture, blend);
  return texture;
}

SDL_Texture* pageDecodedTexture(SDL_Renderer* sdl, const char* file) {
#ifdef __EMSCRIPTEN__
  int size[2] = {0, 0};
  EM_ASM(
      {
        var p = Module.korvaloDecodedPixels && Module.korvaloDecodedPixels(UTF8ToString($0));
        if (!p) return;
        HEAP32[$1 >> 2] = p.width;
        HEAP32[($1 >> 2) + 1] = p.height;
      },
      file, size);
  if (size[0] <= 0 || size[1] <= 0) return nullptr;
  // SDL_LoadBMP reads it as BGR888, which SDL_CreateTextureFromSurface gives an ABGR8888
  // texture: the same bytes, its alpha all opaque.
  SDL_Texture* texture = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, size[0], size[1]);
  if (!texture) return nullptr;
  // Bound by SDL on its context (its commands so far sent first), the page uploads into it.
  bool filled = SDL_GL_BindTexture(texture, nullptr, nullptr) == 0;
  if (filled)
    filled = EM_ASM_INT({ return Module.korvaloUploadDecoded(UTF8ToString($0), GLctx) ? 1 : 0; }, file) != 0;
  SDL_GL_UnbindTexture(texture);
  if (!filled) {
    SDL_DestroyTexture(texture);
    return nullptr;
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
  return texture;
#else
  (void)sdl, (void)file;
  return nullptr;
#endif
}

}  // namespace kv
