// The anchor of the start-up figure: a process that starts SDL as the game does headless,
// clears one software frame of the game's size and ends.
#include <SDL.h>

int main(void) {
  if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) return 1;
  SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer = canvas ? SDL_CreateSoftwareRenderer(canvas) : NULL;
  if (!renderer) return 1;
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(canvas);
  SDL_Quit();
  return 0;
}
