// Compares two images pixel for pixel: pixelDiff A.png B.png prints how many pixels differ
// and by how much at most; exit status 0 when they are identical.
#include <SDL.h>
#include <SDL_image.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: pixelDiff A.png B.png\n");
    return 2;
  }
  SDL_Surface* loaded[2] = {IMG_Load(argv[1]), IMG_Load(argv[2])};
  if (!loaded[0] || !loaded[1]) {
    printf("unreadable\n");
    return 2;
  }
  SDL_Surface* a = SDL_ConvertSurfaceFormat(loaded[0], SDL_PIXELFORMAT_RGBA32, 0);
  SDL_Surface* b = SDL_ConvertSurfaceFormat(loaded[1], SDL_PIXELFORMAT_RGBA32, 0);
  if (a->w != b->w || a->h != b->h) {
    printf("sizes differ: %dx%d and %dx%d\n", a->w, a->h, b->w, b->h);
    return 1;
  }
  long differ = 0;
  int worst = 0;
  for (int y = 0; y < a->h; ++y) {
    const Uint8* pa = (const Uint8*)a->pixels + y * a->pitch;
    const Uint8* pb = (const Uint8*)b->pixels + y * b->pitch;
    for (int x = 0; x < a->w; ++x) {
      int pixel = 0;
      for (int c = 0; c < 4; ++c) {
        int d = abs(pa[4 * x + c] - pb[4 * x + c]);
        if (d > pixel) pixel = d;
      }
      if (pixel) ++differ;
      if (pixel > worst) worst = pixel;
    }
  }
  if (differ == 0) {
    printf("identical (%dx%d)\n", a->w, a->h);
    return 0;
  }
  printf("%ld pixels differ, by at most %d\n", differ, worst);
  return 1;
}
