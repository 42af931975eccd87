// A frame drawn in parts on the last frame's pixels (a window whose back buffer is kept) comes
// out exactly as the same frame drawn whole: moving shapes and pictures, a list scrolling
// under its clip, a text that changes, a node shown and hidden, at the canvas's shape and
// letterboxed. A software renderer on a surface keeps its pixels as such a window does; it
// samples a scaled picture cut by a clip otherwise than the same picture whole (OpenGL does
// not), so here the scaled pictures and texts move, and so lie wholly inside their parts,
// and the window sizes keep the backdrop's copy one to one.
#include <gtest/gtest.h>

#include "platform/display.h"
#include "platform/fonts.h"
#include "platform/renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <memory>
#include <string>

namespace kv {
namespace {

struct Canvas {
  SDL_Surface* surface = nullptr;
  SDL_Renderer* sdl = nullptr;
  std::unique_ptr<Renderer> renderer;
  Canvas(int w, int h, Fonts& fonts, bool kept) {
    surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    sdl = SDL_CreateSoftwareRenderer(surface);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_RenderSetLogicalSize(sdl, 1080, 1920);
    renderer = std::make_unique<Renderer>(sdl, fonts, KORVALO_TEST_RESOURCES);
    renderer->composeBackdrops(true);
    renderer->setLetterbox({0.1f, 0.3f, 0.1f, 1}, {0.2f, 0.5f, 0.2f, 1}, 110);
    renderer->keepBase(kept);
  }
  ~Canvas() {
    renderer.reset();
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
  }
  void draw(Node& layer) {
    Node* layers[] = {&layer};
    renderer->draw(layers);
    SDL_RenderFlush(sdl);
  }
  std::string firstDifference(const Canvas& other) const {
    long n = 0;
    std::string first;
    for (int y = 0; y < surface->h; ++y)
      for (int x = 0; x < surface->w; ++x) {
        const auto* a = static_cast<const unsigned char*>(surface->pixels) + y * surface->pitch + x * 4;
        const auto* b = static_cast<const unsigned char*>(other.surface->pixels) + y * other.surface->pitch + x * 4;
        if (std::memcmp(a, b, 4) != 0 && n++ == 0)
          first = std::to_string(x) + "," + std::to_string(y) + ": " + std::to_string(a[0]) + " " + std::to_string(a[1]) + " " + std::to_string(a[2]) + " " + std::to_string(a[3]) + " vs " + std::to_string(b[0]) + " " + std::to_string(b[1]) + " " + std::to_string(b[2]) + " " + std::to_string(b[3]);
      }
    return std::to_string(n) + " differ, first at " + first;
  }
  bool samePixels(const Canvas& other) const {
    for (int y = 0; y < surface->h; ++y)
      if (std::memcmp(static_cast<const char*>(surface->pixels) + y * surface->pitch,
                      static_cast<const char*>(other.surface->pixels) + y * other.surface->pitch,
                      static_cast<std::size_t>(surface->w) * 4) != 0)
        return false;
    return true;
  }
};

TEST(FramesInParts, EveryFrameDrawnInPartsEqualsTheFrameDrawnWhole) {
  ASSERT_EQ(SDL_Init(0), 0);
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
  Fonts fonts;
  ASSERT_TRUE(fonts.open(KORVALO_TEST_RESOURCES));
  setTextMeasure([&](const std::string& t, int size, float& w, float& h) { fonts.measure(t, size, w, h); });

  struct Size {
    int w, h;
  };
  for (Size size : {Size{540, 960}, Size{540, 1001}, Size{581, 960}}) {
    SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
    Node layer(NodeKind::Group);
    newImage(&layer, "Images/background.jpg", 540, 960, 1080, 1920);
    newRect(&layer, 540, 960, 1080, 1920, {0, 0, 0, 0.3f});  // the backdrop's tint
    Node* players = newGroup(&layer);
    Node* flag = newImage(players, "Images/Teams/Brazil_flag.png", 300, 700, 130, 130);
    Node* ring = newCircle(players, 700, 900, 70, {1, 1, 0, 1});
    ring->strokeWidth = 6;
    ring->stroke = {0, 0, 0, 1};
    Node* ball = newImage(players, "Images/Teams/Chile_flag.png", 540, 1200, 60, 60);
    Node* list = newGroup(&layer, 101, 301);
    list->clip = true;
    list->width = 502;  // right and bottom edges at odd canvas units: half a window pixel
    list->height = 1238;
    Node* rows = newGroup(list);
    for (int i = 0; i < 30; ++i) {
      newRect(rows, 250, 45.5f + i * 91, 600, 80, {0.2f, 0.2f, 0.6f, 0.8f});  // wider than the clip
      newCircle(rows, 40, 45.5f + i * 91, 30, {1, 1, 1, 0.9f});
    }
    Node* clock = newText(&layer, "4:59", 900, 55, 40, Align::Center, {1, 1, 1, 1});
    Node* banner = newRect(&layer, 800, 1700, 300, 90, {0.9f, 0.1f, 0.1f, 0.7f});

    Canvas kept(size.w, size.h, fonts, true), whole(size.w, size.h, fonts, false);
    int inParts = 0;
    for (int frame = 0; frame < 60; ++frame) {
      flag->x = 300 + frame * 13.37f;
      flag->y = 700 + frame * 5.1f;
      ring->y = 900 - frame * 7.9f;
      ball->x = 540 + frame * 17.3f;
      ball->rotation = frame * 11.0f;
      if (frame % 3 == 0) rows->y = -frame * 9.7f;
      if (frame % 10 == 5) clock->setText("4:" + std::to_string(59 - frame / 10));
      banner->visible = frame % 20 < 10;
      kept.draw(layer);
      whole.draw(layer);
      ASSERT_TRUE(kept.samePixels(whole)) << "frame " << frame << " " << kept.firstDifference(whole) << " changed " << kept.renderer->changedPixels().x << "," << kept.renderer->changedPixels().y << " " << kept.renderer->changedPixels().w << "x" << kept.renderer->changedPixels().h;
      const SDL_Rect changed = kept.renderer->changedPixels();
      if (changed.w * changed.h < size.w * size.h) ++inParts;
    }
    EXPECT_GT(inParts, 40);  // most frames were drawn in parts, so the parts were the ones compared
  }
  setTextMeasure(nullptr);
  fonts.close();
  IMG_Quit();
  SDL_Quit();
}

}  // namespace
}  // namespace kv
