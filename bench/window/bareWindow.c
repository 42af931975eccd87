// The baseline of the windowed measurement: a window of the game's size that only clears
// and presents, paced like the game, for the number of seconds given.
#include <SDL.h>
#include <stdlib.h>

int main(int argc, char** argv) {
  double seconds = argc > 1 ? atof(argv[1]) : 10;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Renderer* renderer =
      window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC) : NULL;
  if (!renderer) return 1;
  const double frequency = (double)SDL_GetPerformanceFrequency();
  const Uint64 start = SDL_GetPerformanceCounter();
  double next = 0;
  for (;;) {
    SDL_Event e;
    while (SDL_PollEvent(&e))
      if (e.type == SDL_QUIT) goto done;
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    next += 1.0 / 60.0;
    double now = (double)(SDL_GetPerformanceCounter() - start) / frequency;
    if (now > seconds) break;
    if (next > now + 0.001) SDL_Delay((Uint32)((next - now) * 1000));
    if (next < now) next = now;
  }
done:
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
