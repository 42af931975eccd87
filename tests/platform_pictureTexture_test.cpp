// A picture's texture made a band of rows at a time draws what SDL's own texture of it draws,
// for an opaque picture SDL would convert (a venue's RGB24, cut so its last band is short), for
// one SDL takes as it is (a picture with transparency, an opaque one in the renderer's format),
// and for the page's BMP read from its file a band at a time.
#include "platform/pictureTexture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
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

// The page's form of a decoded picture: a top-down 32-bit BMP whose masks name its bytes red,
// green, blue (web/paint-worker.js, bmpOf).
void writePageBmp(SDL_Surface* rgba, const std::string& file) {
  const int w = rgba->w, h = rgba->h, header = 14 + 40 + 12;
  std::vector<std::uint8_t> bytes(header + static_cast<std::size_t>(w) * h * 4);
  auto put = [&](std::size_t at, std::uint32_t v, int n) {
    for (int i = 0; i < n; ++i) bytes[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
  };
  put(0, 0x4d42, 2);
  put(2, static_cast<std::uint32_t>(bytes.size()), 4);
  put(10, header, 4);
  put(14, 40, 4);
  put(18, static_cast<std::uint32_t>(w), 4);
  put(22, static_cast<std::uint32_t>(-h), 4);
  put(26, 1, 2);
  put(28, 32, 2);
  put(30, 3, 4);
  put(34, static_cast<std::uint32_t>(w * h * 4), 4);
  put(54, 0x000000ff, 4);
  put(58, 0x0000ff00, 4);
  put(62, 0x00ff0000, 4);
  for (int y = 0; y < h; ++y)
    std::copy_n(static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch, w * 4,
                bytes.begin() + header + static_cast<std::ptrdiff_t>(y) * w * 4);
  std::FILE* out = std::fopen(file.c_str(), "wb");
  ASSERT_NE(out, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), out);
  std::fclose(out);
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

TEST(PictureTexture, ThePagesBmpDrawsAsSdlReadsItAndOtherBmpsAreLeftToSdl) {
  SDL_Surface* venue = IMG_Load((std::string(KORVALO_TEST_RESOURCES) + "/Images/Fields/hockey_field.png").c_str());
  ASSERT_NE(venue, nullptr);
  SDL_Surface* rgba = SDL_CreateRGBSurfaceWithFormat(0, 997, 333, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Rect from{41, 700, 997, 333};
  ASSERT_EQ(SDL_BlitSurface(venue, &from, rgba, nullptr), 0);
  const std::string dir = ::testing::TempDir();
  const std::string page = dir + "/korvalo-page.bmp", sdlOwn = dir + "/korvalo-sdl.bmp";
  writePageBmp(rgba, page);
  auto sdlsOwn = [](const std::string& file) {
    return [file](SDL_Renderer* r) -> SDL_Texture* {
      SDL_Surface* s = SDL_LoadBMP(file.c_str());
      SDL_Texture* t = s ? SDL_CreateTextureFromSurface(r, s) : nullptr;
      SDL_FreeSurface(s);
      return t;
    };
  };
  const Drawn sdl = drawnBy(997, 333, sdlsOwn(page));
  const Drawn ours = drawnBy(997, 333, [&](SDL_Renderer* r) { return bmpTexture(r, page.c_str()); });
  ASSERT_FALSE(sdl.pixels.empty());
  EXPECT_EQ(ours.format, sdl.format);
  EXPECT_TRUE(ours.pixels == sdl.pixels);
  // SDL's own BMP (rows from the bottom) and a file cut short are not the page's form.
  ASSERT_EQ(SDL_SaveBMP(rgba, sdlOwn.c_str()), 0);
  const auto size = std::filesystem::file_size(page);
  std::filesystem::resize_file(page, size - 997 * 4);
  EXPECT_TRUE(drawnBy(997, 333, [&](SDL_Renderer* r) { return bmpTexture(r, sdlOwn.c_str()); }).pixels.empty());
  EXPECT_TRUE(drawnBy(997, 333, [&](SDL_Renderer* r) { return bmpTexture(r, page.c_str()); }).pixels.empty());
  std::filesystem::remove(page);
  std::filesystem::remove(sdlOwn);
  SDL_FreeSurface(rgba);
  SDL_FreeSurface(venue);
}

}  // namespace
}  // namespace kv
