// A venue decoded ahead on the worker is, byte for byte, what the renderer would decode itself,
// and it is handed over once; handed over in its texture's format, it draws the same pixels.
#include "platform/picturePrefetch.h"

#include "e2e_support.h"
#include "platform/engine.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace kv {
namespace {

TEST(PicturePrefetch, ADecodedVenueIsTheSamePictureAndIsHandedOverOnce) {
  const std::string file = std::string(KORVALO_TEST_RESOURCES) + "/Images/Fields/beach_field.png";
  setPicturePrefetching(false);  // as headless: nothing is decoded ahead
  prefetchPicture(file);
  EXPECT_EQ(takePrefetchedPicture(file), nullptr);
  setPicturePrefetching(true);
  prefetchPicture(file);
  prefetchPicture(file);  // asked twice, decoded once
  SDL_Surface* ahead = takePrefetchedPicture(file);
  ASSERT_NE(ahead, nullptr);
  EXPECT_EQ(takePrefetchedPicture(file), nullptr);
  SDL_Surface* here = IMG_Load(file.c_str());
  ASSERT_NE(here, nullptr);
  EXPECT_EQ(ahead->format->format, here->format->format);
  ASSERT_EQ(ahead->h, here->h);
  ASSERT_EQ(ahead->pitch, here->pitch);
  EXPECT_EQ(std::memcmp(ahead->pixels, here->pixels, static_cast<std::size_t>(here->pitch) * here->h), 0);
  SDL_FreeSurface(ahead);
  SDL_FreeSurface(here);

  // A file that cannot be read gives nothing, as IMG_Load does; asking for more than are held
  // lets the oldest go.
  prefetchPicture("/nonexistent/field.png");
  EXPECT_EQ(takePrefetchedPicture("/nonexistent/field.png"), nullptr);
  const std::string other = std::string(KORVALO_TEST_RESOURCES) + "/Images/Fields/tennis_field.png";
  prefetchPicture(file);
  prefetchPicture(other);
  prefetchPicture(std::string(KORVALO_TEST_RESOURCES) + "/Images/Fields/hockey_field.png");
  EXPECT_EQ(takePrefetchedPicture(file), nullptr);
  SDL_Surface* kept = takePrefetchedPicture(other);
  EXPECT_NE(kept, nullptr);
  SDL_FreeSurface(kept);
  dropPrefetchedPictures();
}

// Both pictures drawn whole onto a canvas of the venue's size by the software renderer.
std::vector<std::uint8_t> drawn(SDL_Surface* picture) {
  SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, picture->w, picture->h, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(canvas);
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, picture);
  SDL_RenderCopy(renderer, texture, nullptr, nullptr);
  SDL_RenderPresent(renderer);
  const auto* pixels = static_cast<const std::uint8_t*>(canvas->pixels);
  std::vector<std::uint8_t> out(pixels, pixels + static_cast<std::size_t>(canvas->pitch) * canvas->h);
  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(canvas);
  return out;
}

TEST(PicturePrefetch, AnOpaqueVenueHandedOverInItsTexturesFormatDrawsTheSamePixels) {
  const std::string file = std::string(KORVALO_TEST_RESOURCES) + "/Images/Fields/hockey_field.png";
  setPicturePrefetching(true);
  setPrefetchedPictureFormat(SDL_PIXELFORMAT_RGB888);
  prefetchPicture(file);
  SDL_Surface* ahead = takePrefetchedPicture(file);
  setPrefetchedPictureFormat(0);
  SDL_Surface* here = IMG_Load(file.c_str());
  ASSERT_NE(ahead, nullptr);
  ASSERT_NE(here, nullptr);
  ASSERT_FALSE(SDL_ISPIXELFORMAT_ALPHA(here->format->format)) << "a venue is opaque";
  EXPECT_EQ(ahead->format->format, SDL_PIXELFORMAT_RGB888);
  EXPECT_FALSE(SDL_ISPIXELFORMAT_ALPHA(ahead->format->format)) << "the renderer still takes it as opaque";
  EXPECT_TRUE(drawn(ahead) == drawn(here));
  SDL_FreeSurface(ahead);
  SDL_FreeSurface(here);
  dropPrefetchedPictures();
}

// A venue still decoding when the game ends is waited for and let go before SDL is shut down:
// no worker decodes on past SDL_Quit, and nothing decoded is left over for another engine; nor
// is the pixel format its window's renderer asked for.
TEST(PicturePrefetch, AnEndingEngineLetsGoOfWhatWasDecodedAhead) {
  const std::string file = std::string(KORVALO_TEST_RESOURCES) + "/Images/Fields/beach_field.png";
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  test::TempDir docs;
  {
    Engine engine(EngineConfig{/*headless=*/false, false, docs.path(), KORVALO_TEST_RESOURCES});
    std::string error;
    if (!engine.init(error)) GTEST_SKIP() << error;
    prefetchPicture(file);
  }
  SDL_Surface* left = takePrefetchedPicture(file);
  EXPECT_EQ(left, nullptr) << "the picture outlived its engine";
  if (left) SDL_FreeSurface(left);
  prefetchPicture(file);
  SDL_Surface* ahead = takePrefetchedPicture(file);
  SDL_Surface* here = IMG_Load(file.c_str());
  ASSERT_NE(ahead, nullptr);
  ASSERT_NE(here, nullptr);
  EXPECT_EQ(ahead->format->format, here->format->format) << "decoded for a renderer that is gone";
  SDL_FreeSurface(ahead);
  SDL_FreeSurface(here);
  setPicturePrefetching(false);
}

}  // namespace
}  // namespace kv
