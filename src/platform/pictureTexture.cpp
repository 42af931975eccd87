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

// What one band of rows holds at most: a converted copy, or what is read of a file at a time.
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

// The one BMP form this reads (the page's decoded pictures): a BITMAPINFOHEADER, 32 bits a
// pixel given by three masks and no alpha mask, rows from the top. SDL_LoadBMP makes a surface
// of these masks with no blending, which SDL_CreateTextureFromSurface uploads as it is.
SDL_Texture* bmpTexture(SDL_Renderer* sdl, const char* file) {
  SDL_RWops* in = SDL_RWFromFile(file, "rb");
  if (!in) return nullptr;
  char magic[2] = {0, 0};
  SDL_Texture* texture = nullptr;
  if (SDL_RWread(in, magic, 1, 2) == 2 && magic[0] == 'B' && magic[1] == 'M') {
    SDL_ReadLE32(in);  // the file's size
    SDL_ReadLE32(in);  // reserved
    const Uint32 pixelsAt = SDL_ReadLE32(in);
    const Uint32 headerSize = SDL_ReadLE32(in);
    const auto w = static_cast<Sint32>(SDL_ReadLE32(in));
    const auto h = static_cast<Sint32>(SDL_ReadLE32(in));
    const Uint16 planes = SDL_ReadLE16(in);
    const Uint16 bits = SDL_ReadLE16(in);
    const Uint32 compression = SDL_ReadLE32(in);
    for (int i = 0; i < 5; ++i) SDL_ReadLE32(in);  // image size, resolution, colours
    const Uint32 r = SDL_ReadLE32(in), g = SDL_ReadLE32(in), b = SDL_ReadLE32(in);
    const std::uint32_t format = SDL_MasksToPixelFormatEnum(32, r, g, b, 0);
    constexpr Uint32 kBitfields = 3;
    constexpr Sint32 kMaxSide = 16384;
    const bool ours = headerSize == 40 && planes == 1 && bits == 32 && compression == kBitfields && w > 0 &&
                      w <= kMaxSide && h < 0 && h >= -kMaxSide && format != SDL_PIXELFORMAT_UNKNOWN &&
                      rendererTakes(sdl, format) && SDL_RWseek(in, pixelsAt, RW_SEEK_SET) == pixelsAt;
    if (ours) texture = SDL_CreateTexture(sdl, format, SDL_TEXTUREACCESS_STATIC, w, -h);
    if (texture) {
      const int height = -h, pitch = w * 4, rows = bandRows(pitch, height);
      std::vector<Uint8> band(static_cast<std::size_t>(pitch) * rows);
      for (int y = 0; y < height && texture; y += rows) {
        const int n = std::min(rows, height - y);
        const SDL_Rect at{0, y, w, n};
        if (SDL_RWread(in, band.data(), static_cast<std::size_t>(pitch), n) != static_cast<std::size_t>(n) ||
            SDL_UpdateTexture(texture, &at, band.data(), pitch) != 0) {
          SDL_DestroyTexture(texture);
          texture = nullptr;
        }
      }
      if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    }
  }
  SDL_RWclose(in);
  return texture;
}

SDL_Texture* pageBitmapTexture(SDL_Renderer* sdl, const std::string& path) {
#ifdef __EMSCRIPTEN__
  const int size = EM_ASM_INT(
      {
        return Module.korvaloBitmapSize ? Module.korvaloBitmapSize(UTF8ToString($0)) : 0;
      },
      path.c_str());
  const int w = size / 65536, h = size % 65536;
  if (w <= 0 || h <= 0) return nullptr;
  // RGBA bytes with no alpha to read: the bitmap's own layout.
  SDL_Texture* texture = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_XBGR8888, SDL_TEXTUREACCESS_STATIC, w, h);
  if (!texture) return nullptr;
  bool filled = false;
  if (SDL_GL_BindTexture(texture, nullptr, nullptr) == 0) {
    filled = EM_ASM_INT(
                 {
                   return Module.korvaloFillFromBitmap(UTF8ToString($0)) ? 1 : 0;
                 },
                 path.c_str()) != 0;
    SDL_GL_UnbindTexture(texture);
  }
  if (!filled) {
    SDL_DestroyTexture(texture);
    return nullptr;
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
  return texture;
#else
  (void)sdl;
  (void)path;
  return nullptr;
#endif
}

}  // namespace kv
