#pragma once
// Draws the display list into an SDL renderer whose target is the 1080 x 1920 canvas.
// Shapes are triangle meshes with a one-unit feathered rim, so edges are smooth; texts
// and images are textures cached by content. Drawing never changes the list.
#include "platform/display.h"

#include <SDL.h>

#include <cstdint>
#include <functional>

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

class Fonts;

class Renderer {
public:
  Renderer(SDL_Renderer* sdl, Fonts& fonts, std::string resourceDir);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Clears the canvas to black and draws the layers from bottom to top.
  void draw(std::span<Node* const> layers);
  // In a window: the backdrop of the bottom layer (its leading images, shapes and texts, on
  // every screen the background, its tint and the header) is drawn once into a texture of
  // the window's resolution and copied from there until one of those nodes changes.
  // Headless screenshots draw every node, so they stay exactly what they were.
  void composeBackdrops(bool on) { composeBackdrops_ = on; }
  // In a window whose back buffer outlives a present (see keptBase.h): a frame redraws only
  // where its picture changed since the last one, each part inside its own clip, on the last
  // frame's pixels. Only a frame whose backdrop is composed is drawn in parts: copied without
  // blending over the whole canvas, the backdrop leaves nothing of the clear beneath it, so a
  // part comes out exactly as the same pixels of the frame drawn whole.
  void keepBase(bool on) {
    if (on != keepBase_) baseValid_ = false;
    keepBase_ = on;
  }
  // What the window holds is no longer the last frame drawn (shown anew, resized, drawn over):
  // the next frame is drawn whole.
  void forgetBase() { baseValid_ = false; }
  // After a frame drawn into the window: the window pixels it may have changed (all of them
  // when it was drawn whole; none when nothing drawn changed).
  SDL_Rect changedPixels() const { return changed_; }
  // In a window whose shape is not the canvas's: the bars beside the letterboxed canvas take
  // the colours that meet them, `above` from the window's top to the canvas's header band
  // (headerHeight canvas units), `below` everywhere else. Unset, they stay black.
  void setLetterbox(Color above, Color below, float headerHeight);
  // A page links the programs of SDL's renderer that the main menu's first frame draws with
  // (shapes, texts, pictures with alpha, the backdrop) one a step of its start-up (warmUp(0)
  // to warmUp(kWarmUps - 1), each a draw into a pixel of its own) rather than all in that
  // frame: each link waits for the GPU. An opaque picture's (a venue's) is linked when first
  // drawn, in a match.
  static constexpr int kWarmUps = 3;
  void warmUp(int step);
  // Forgets every cached texture (the SDL renderer is going away).
  void clearCaches();
  // Resources that were missing may be there now (a browser makes some of them after the
  // game has started): images that could not be read are tried again when next drawn.
  void retryMissingImages();
  // Whether an image the layers show is missing and coming(path) says it is on its way (a
  // browser's page still makes it): a frame drawn now would show a hole where it goes. The
  // images are read here if they were not yet.
  bool waitsForImages(std::span<Node* const> layers, const std::function<bool(const std::string&)>& coming);
  // Makes the textures of the images and texts the layers show that have none yet, for at
  // most budgetMs of real time (but always the first few): a page uploads a new screen's
  // pictures over a few frames rather than holding the browser for all of them in one. True
  // when none is left to make.
  bool prepareTextures(std::span<Node* const> layers, double budgetMs);
  // Told of every image that could not be read, with its resource path.
  void setMissingImageHook(void (*hook)(const std::string& path)) { missingImage_ = hook; }
  // Told of every image whose texture was made from its file, with its resource path.
  void setImageReadHook(void (*hook)(const std::string& path)) { imageRead_ = hook; }

private:
  struct Texture {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    unsigned long lastUsed = 0;
    bool opaque = false;  // no alpha channel: copied without blending when drawn fully opaque
  };
  void fillLetterbox();
  void drawNode(const Node& node, float ox, float oy, float alpha);
  void fillRounded(float cx, float cy, float halfW, float halfH, float r, Color c, float alpha);
  void ring(float cx, float cy, float inner, float outer, Color c, float alpha);
  void fillRect(float cx, float cy, float w, float h, Color c, float alpha);
  void drawImage(const Node& node, float cx, float cy, float alpha);
  void drawText(const Node& node, float left, float top, float alpha);
  Texture* imageTexture(const std::string& path);
  bool waitsFor(const Node& node, const std::function<bool(const std::string&)>& coming);
  bool prepareTexturesOf(const Node& node, std::uint64_t until);
  Texture* textTexture(const Node& node);
  void evictStaleTexts();
  // Composes the bottom layer's backdrop into its texture when it is used; returns how many
  // children it covers (0: the layer is drawn directly).
  std::size_t prepareBackdrop(const Node& layer);
  void copyBackdrop();
  void drawLayers(std::span<Node* const> layers, std::size_t covered);
  // A leaf as this frame draws it: its placed look and the canvas area it can touch.
  struct Leaf {
    std::uint64_t look;
    SDL_Rect extent;
  };
  void collectLeaves(const Node& node, float ox, float oy, float alpha, const SDL_Rect* clip, std::uint64_t clipKey);
  SDL_Rect leafExtent(const Node& leaf, float ox, float oy, const SDL_Rect* clip);
  // The parts of the canvas to draw again; false when the frame is best drawn whole.
  bool findChanges(int canvasW, int canvasH);
  SDL_Rect toWindowPixels(const SDL_Rect& canvas) const;

  SDL_Renderer* sdl_;
  Fonts& fonts_;
  std::string resourceDir_;
  std::map<std::string, Texture> images_;
  // Texts are found by their content without copying it: the key type compares with a view.
  struct TextKey {
    std::string text;
    int size;
    int align;
  };
  struct TextKeyView {
    std::string_view text;
    int size;
    int align;
  };
  struct TextKeyLess {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      if (a.size != b.size) return a.size < b.size;
      if (a.align != b.align) return a.align < b.align;
      return std::string_view(a.text) < std::string_view(b.text);
    }
  };
  std::map<TextKey, Texture, TextKeyLess> texts_;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  std::vector<SDL_Rect> clips_;
  unsigned long frame_ = 0;
  bool composeBackdrops_ = false;
  bool letterbox_ = false;
  Color above_, below_;
  float headerHeight_ = 0;
  void (*missingImage_)(const std::string&) = nullptr;
  void (*imageRead_)(const std::string&) = nullptr;
  int prepared_ = 0;  // textures prepareTextures made in this call
  SDL_Texture* backdrop_ = nullptr;
  int backdropW_ = 0, backdropH_ = 0;
  std::uint64_t backdropPicture_ = 0;  // what the texture holds
  std::uint64_t backdropSeen_ = 0;     // the backdrop in the last frame drawn
  bool backdropChanged_ = false;       // ... and whether it had changed then
  bool keepBase_ = false;
  bool inParts_ = false;            // drawing one part of a frame
  bool baseValid_ = false;          // the window holds the last frame drawn, and its leaves are known
  std::size_t lastCovered_ = 0;     // how much of the bottom layer the last frame's backdrop covered
  std::vector<Leaf> leaves_, lastLeaves_;
  std::vector<SDL_Rect> parts_;
  std::vector<SDL_Rect> clipRects_;  // this frame's clips, as drawn whole
  SDL_Rect changed_{};
};

}  // namespace kv
