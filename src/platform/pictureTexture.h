#pragma once
// A picture's texture, made without a converted copy of the whole picture: in a browser every
// page of the game's heap once touched stays with the tab, so a venue (6 MB decoded) must not
// need another 8 MB beside it on its way to the screen, nor the menu's backdrop (8 MB decoded)
// be read whole into it.
#include <cstdint>
#include <string>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace kv {

// The format SDL gives the texture of an opaque picture in a format the renderer does not
// take (a PNG's or a JPEG's RGB24): the renderer's first opaque one; 0 when it has none.
std::uint32_t opaqueTextureFormat(SDL_Renderer* sdl);
// What SDL_CreateTextureFromSurface makes of the picture, pixel for pixel, with its colour,
// alpha and blend modes; the caller still owns the picture. Null when it cannot be made.
SDL_Texture* pictureTexture(SDL_Renderer* sdl, SDL_Surface* picture);
// A browser's page hands over the pictures it decoded (the menu's backdrop) as files of
// their pixels (a top-down 32-bit BMP naming red, green and blue): the texture SDL would make
// of one, filled by the page straight from the file's own bytes, never read into the game's
// heap. Null when `file` is no such picture (elsewhere, always). Opaque, as SDL reads one.
SDL_Texture* pageDecodedTexture(SDL_Renderer* sdl, const char* file);
// In a browser: the texture of a picture the page has decoded into a bitmap (a venue), filled
// straight from it by WebGL, so the pixels never pass through the game's heap; the page lets go
// of the bitmap then. Null when the page holds none for the picture (and on the desktop).
SDL_Texture* pageBitmapTexture(SDL_Renderer* sdl, const std::string& path);

}  // namespace kv
