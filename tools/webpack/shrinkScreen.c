// Makes a screenshot of the desktop game small enough for the manifest: shrinkScreen IN.png
// OUT.jpg WIDTH HEIGHT QUALITY averages each block of pixels into one (the sizes must divide
// evenly, so no pixel is shared between two blocks) and writes a JPEG of that quality.
#include <SDL.h>
#include <SDL_image.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv) {
  if (argc != 6) {
    fprintf(stderr, "usage: shrinkScreen IN.png OUT.jpg WIDTH HEIGHT QUALITY\n");
    return 2;
  }
  const int width = atoi(argv[3]), height = atoi(argv[4]), quality = atoi(argv[5]);
  SDL_Surface* loaded = IMG_Load(argv[1]);
  if (!loaded || width <= 0 || height <= 0 || quality < 1 || quality > 100) {
    fprintf(stderr, "shrinkScreen: %s\n", loaded ? "bad size or quality" : IMG_GetError());
    return 2;
  }
  SDL_Surface* in = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
  if (in->w % width || in->h % height) {
    fprintf(stderr, "shrinkScreen: %dx%d does not divide into %dx%d\n", in->w, in->h, width, height);
    return 2;
  }
  const int bx = in->w / width, by = in->h / height;
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, width, height, 24, SDL_PIXELFORMAT_RGB24);
  for (int y = 0; y < height; ++y) {
    Uint8* row = (Uint8*)out->pixels + y * out->pitch;
    for (int x = 0; x < width; ++x)
      for (int c = 0; c < 3; ++c) {
        unsigned sum = 0;
        for (int j = 0; j < by; ++j) {
          const Uint8* src = (const Uint8*)in->pixels + (y * by + j) * in->pitch + x * bx * 3 + c;
          for (int i = 0; i < bx; ++i) sum += src[i * 3];
        }
        row[x * 3 + c] = (Uint8)((sum + bx * by / 2) / (bx * by));
      }
  }
  if (IMG_SaveJPG(out, argv[2], quality) != 0) {
    fprintf(stderr, "shrinkScreen: %s\n", IMG_GetError());
    return 1;
  }
  return 0;
}
