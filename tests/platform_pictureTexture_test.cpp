// A picture's texture made a band of rows at a time draws what SDL's own texture of it draws,
// for an opaque picture SDL would convert (a venue's RGB24, cut so its last band is short), for
// one SDL takes as it is (a picture with transparency, an opaque one in the renderer's format).
#include "platform/pictureTexture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kv {
namespace {

// The picture drawn over a patterned canvas of its size by the software renderer, through SDL's
// texture of it or through pictureTexture's; the texture's format beside the pixels.
struct Drawn {
  std::uint32_t format = 0;
  std::vector<std::uint8_t> pixels;
};

Drawn drawnBy(int w, int h, const std::function<SDL_Texture*(SDL_Renderer*)>& make) {
  SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  for (int i = 0; i < canvas->pitch * canvas->h; ++i) static_cast<std::uint8_t*>(canvas->pixels)[i] = i * 37 % 251;
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(canvas);
  SDL_Texture* texture = make(renderer);
  Drawn out;
  if (texture) {
    SDL_QueryTexture(texture, &out.format, nullptr, nullptr, nullptr);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    const auto* pixels = static_cast<const std::uint8_t*>(canvas->pixels);
    out.pixels.assign(pixels, pixels + static_cast<std::size_t>(canvas->pitch) * canvas->h);
    SDL_DestroyTexture(texture);
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(canvas);
  return out;
}

Drawn drawn(SDL_Surface* picture, bool ours) {
  return drawnBy(picture->w, picture->h, [&](SDL_Renderer* r) {
    return ours ? pictureTexture(r, picture) : SDL_CreateTextureFromSurface(r, picture);
  });
}

TEST(PictureTexture, DrawsWhatSdlsOwnTextureOfThePictureDraws) {
  const std::string dir = std::string(KORVALO_TEST_RESOURCES) + "/Images/";
  SDL_Surface* venue = IMG_Load((dir + "Fields/hockey_field.png").c_str());
  SDL_Surface* ball = IMG_Load((dir + "Balls/leather_ball.png").c_str());
  ASSERT_NE(venue, nullptr);
  ASSERT_NE(ball, nullptr);
  ASSERT_EQ(venue->format->format, SDL_PIXELFORMAT_RGB24) << "the case converted on the way";
  ASSERT_TRUE(SDL_ISPIXELFORMAT_ALPHA(ball->format->format));
  // 997 columns in RGB888 make bands of 65 rows: 333 rows end on a band of 8.
  SDL_Surface* cut = SDL_CreateRGBSurfaceWithFormat(0, 997, 333, 24, SDL_PIXELFORMAT_RGB24);
  SDL_Rect from{41, 700, 997, 333};
  ASSERT_EQ(SDL_BlitSurface(venue, &from, cut, nullptr), 0);
  // Opaque, in a format the renderer takes.
  SDL_Surface* kept = SDL_ConvertSurfaceFormat(cut, SDL_PIXELFORMAT_XBGR8888, 0);
  ASSERT_NE(kept, nullptr);
  for (SDL_Surface* picture : {venue, cut, ball, kept}) {
    const Drawn sdl = drawn(picture, false), ours = drawn(picture, true);
    ASSERT_FALSE(sdl.pixels.empty());
    EXPECT_EQ(ours.format, sdl.format) << picture->w << " x " << picture->h;
    EXPECT_TRUE(ours.pixels == sdl.pixels) << picture->w << " x " << picture->h;
  }
  SDL_FreeSurface(kept);
  SDL_FreeSurface(cut);
  SDL_FreeSurface(venue);
  SDL_FreeSurface(ball);
}

}  // namespace
}  // namespace kv
