#include "platform/pictureTexture.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <cstddef>
#include <vector>

namespace kv {

namespace {

// What one band of rows holds at most of a converted copy.
constexpr int kBandBytes = 256 << 10;

int bandRows(int pitch, int h) { return std::clamp(kBandBytes / std::max(pitch, 1), 1, std::max(h, 1)); }

bool rendererTakes(SDL_Renderer* sdl, std::uint32_t format) {
  SDL_RendererInfo info;
  return SDL_GetRendererInfo(sdl, &info) == 0 && std::any_of(info.texture_formats,
                                                             info.texture_formats + info.num_texture_formats,
                                                             [&](Uint32 f) { return f == format; });
}

// What SDL_CreateTextureFromSurface takes from the surface besides its pixels.
void takeModes(SDL_Texture* texture, SDL_Surface* s) {
  SDL_BlendMode blend = SDL_BLENDMODE_NONE;
  Uint8 r = 255, g = 255, b = 255, a = 255;
  SDL_GetSurfaceColorMod(s, &r, &g, &b);
  SDL_GetSurfaceAlphaMod(s, &a);
  SDL_GetSurfaceBlendMode(s, &blend);
  SDL_SetTextureColorMod(texture, r, g, b);
  SDL_SetTextureAlphaMod(texture, a);
  SDL_SetTextureBlendMode(texture, blend);
}

}  // namespace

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
  const bool converted = format != 0 && !SDL_ISPIXELFORMAT_ALPHA(s->format->format) && !s->format->palette &&
                         !SDL_HasColorKey(s) && !SDL_MUSTLOCK(s) && !rendererTakes(sdl, s->format->format);
  if (!converted) return SDL_CreateTextureFromSurface(sdl, s);
  SDL_Texture* texture = SDL_CreateTexture(sdl, format, SDL_TEXTUREACCESS_STATIC, s->w, s->h);
  if (!texture) return nullptr;
  const int pitch = s->w * static_cast<int>(SDL_BYTESPERPIXEL(format));
  const int rows = bandRows(pitch, s->h);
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
  takeModes(texture, s);
  return texture;
}

#ifdef __EMSCRIPTEN__
namespace {

// A texture of SDL's, bound on its context (its commands so far sent first) and filled by the
// page; opaque, as SDL makes one of an opaque picture. Null when the page could not fill it.
template <typename Fill>
SDL_Texture* pageFilledTexture(SDL_Renderer* sdl, std::uint32_t format, int w, int h, Fill fill) {
  SDL_Texture* texture = SDL_CreateTexture(sdl, format, SDL_TEXTUREACCESS_STATIC, w, h);
  if (!texture) return nullptr;
  bool filled = false;
  if (SDL_GL_BindTexture(texture, nullptr, nullptr) == 0) {
    filled = fill();
    SDL_GL_UnbindTexture(texture);
  }
  if (!filled) {
    SDL_DestroyTexture(texture);
    return nullptr;
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
  return texture;
}

}  // namespace

SDL_Texture* pageBitmapTexture(SDL_Renderer* sdl, const std::string& path) {
  const int size = EM_ASM_INT(
      {
        return Module.korvaloBitmapSize ? Module.korvaloBitmapSize(UTF8ToString($0)) : 0;
      },
      path.c_str());
  const int w = size / 65536, h = size % 65536;
  if (w <= 0 || h <= 0) return nullptr;
  // RGBA bytes with no alpha to read: the bitmap's own layout.
  return pageFilledTexture(sdl, SDL_PIXELFORMAT_XBGR8888, w, h, [&] {
    return EM_ASM_INT({ return Module.korvaloFillFromBitmap(UTF8ToString($0)) ? 1 : 0; }, path.c_str()) != 0;
  });
}

SDL_Texture* pageDecodedTexture(SDL_Renderer* sdl, const char* file) {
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
  return pageFilledTexture(sdl, SDL_PIXELFORMAT_ABGR8888, size[0], size[1], [&] {
    return EM_ASM_INT({ return Module.korvaloUploadDecoded(UTF8ToString($0), GLctx) ? 1 : 0; }, file) != 0;
  });
}
#else
SDL_Texture* pageBitmapTexture(SDL_Renderer*, const std::string&) { return nullptr; }
SDL_Texture* pageDecodedTexture(SDL_Renderer*, const char*) { return nullptr; }
#endif

}  // namespace kv
