// A venue decoded ahead on the worker is, byte for byte, what the renderer would decode itself,
// and it is handed over once.
#include "platform/picturePrefetch.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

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

}  // namespace
}  // namespace kv
