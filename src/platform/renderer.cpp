#include "platform/renderer.h"

#include "platform/fonts.h"
#include "platform/picturePrefetch.h"
#include "platform/picture.h"
#include "platform/pictureTexture.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

namespace kv {

namespace {

constexpr float kFeather = 1.0f;  // width of the soft rim, canvas units
// A text or image not drawn for this many drawn frames gives its texture back.
constexpr unsigned long kCacheFrames = 600;
// prepareTextures makes this many whatever the time they take.
constexpr int kAlwaysPrepared = 3;

// The clamp keeps out-of-range values from wrapping in the byte, and the added half rounds to
// nearest: 0.5 gives 127.5 + 0.5 = 128, while 1 gives 255.5, cut to 255.
Uint8 toByte(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// Inherited alpha scales only the colour's own alpha, because SDL's blend mode expects colours
// that are not premultiplied.
SDL_Color toColor(Color c, float alpha) { return {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a * alpha)}; }

// Enough segments that a facet is never longer than about four canvas units.
int segmentsFor(float r) { return std::clamp(static_cast<int>(r * 1.6f), 16, 256); }

}  // namespace

Renderer::Renderer(SDL_Renderer* sdl, Fonts& fonts, std::string resourceDir)
    : sdl_(sdl), fonts_(fonts), resourceDir_(std::move(resourceDir)) {
  SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
  setPrefetchedPictureFormat(opaqueTextureFormat(sdl_));
}

// Must run while the SDL renderer still exists, since destroying that renderer frees its textures
// too.
Renderer::~Renderer() { clearCaches(); }

void Renderer::clearCaches() {
  if (backdrop_) SDL_DestroyTexture(backdrop_);
  // Null is what makes drawBackdrop create a new texture, and it keeps a second call from
  // destroying the old one twice.
  backdrop_ = nullptr;
  for (auto& [k, t] : images_)
    if (t.texture) SDL_DestroyTexture(t.texture);
  for (auto& [k, t] : texts_)
    if (t.texture) SDL_DestroyTexture(t.texture);
  images_.clear();
  texts_.clear();
}

void Renderer::retryMissingImages() {
  // A backdrop composed without its picture is composed again; one that had all it shows
  // stays (the page tells of every batch it made, and composing holds the browser).
  if (std::erase_if(images_, [](const auto& entry) { return entry.second.texture == nullptr; }) == 0) return;
  if (backdrop_) SDL_DestroyTexture(backdrop_);
  backdrop_ = nullptr;
}

void Renderer::warmUp(int step) {
  // What the menu's first frame draws: plain shapes, texts (ARGB), pictures with alpha and
  // the composed backdrop (ABGR); each a program of SDL's, linked when first drawn.
  static constexpr Uint32 kFormats[] = {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ABGR8888};
  SDL_Texture* target = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 1, 1);
  if (!target) return;
  SDL_SetRenderTarget(sdl_, target);
  if (step == 0) {
    SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
    SDL_RenderFillRect(sdl_, nullptr);
  } else if (step <= static_cast<int>(std::size(kFormats))) {
    if (SDL_Texture* t = SDL_CreateTexture(sdl_, kFormats[step - 1], SDL_TEXTUREACCESS_STATIC, 1, 1)) {
      const Uint32 pixel = 0;
      SDL_UpdateTexture(t, nullptr, &pixel, 4);
      SDL_RenderCopy(sdl_, t, nullptr, nullptr);
      SDL_RenderFlush(sdl_);
      SDL_DestroyTexture(t);
    }
  }
  SDL_RenderFlush(sdl_);
  SDL_SetRenderTarget(sdl_, nullptr);
  SDL_DestroyTexture(target);
}

void Renderer::setLetterbox(Color above, Color below, float headerHeight) {
  letterbox_ = true;
  above_ = above;
  below_ = below;
  headerHeight_ = headerHeight;
}

void Renderer::fillLetterbox() {
  // Only straight into the window: a screenshot's canvas has no bars.
  if (!letterbox_ || SDL_GetRenderTarget(sdl_) != nullptr) return;
  int outW = 0, outH = 0, logicalW = 0, logicalH = 0;
  SDL_RenderGetLogicalSize(sdl_, &logicalW, &logicalH);
  if (SDL_GetRendererOutputSize(sdl_, &outW, &outH) != 0 || outW <= 0 || outH <= 0 || logicalW <= 0 || logicalH <= 0)
    return;
  const float scale = std::min(static_cast<float>(outW) / logicalW, static_cast<float>(outH) / logicalH);
  const float top = (outH - logicalH * scale) / 2;
  if (top < 1 && (outW - logicalW * scale) / 2 < 1) return;  // no bars to speak of
  // The bars lie outside the logical canvas: drawn in the window's own pixels.
  SDL_RenderSetLogicalSize(sdl_, 0, 0);
  auto fill = [&](Color c, const SDL_Rect* r) {
    SDL_SetRenderDrawColor(sdl_, toByte(c.r), toByte(c.g), toByte(c.b), 255);
    SDL_RenderFillRect(sdl_, r);
  };
  fill(below_, nullptr);
  const SDL_Rect band{0, 0, outW, static_cast<int>(std::lround(top + headerHeight_ * scale))};
  fill(above_, &band);
  SDL_RenderSetLogicalSize(sdl_, logicalW, logicalH);
}

void Renderer::draw(std::span<Node* const> layers) {
  ++frame_;
  const bool window = SDL_GetRenderTarget(sdl_) == nullptr;
  const std::size_t covered = !layers.empty() && composeBackdrops_ ? prepareBackdrop(*layers[0]) : 0;
  int logicalW = 0, logicalH = 0, outW = 0, outH = 0;
  SDL_RenderGetLogicalSize(sdl_, &logicalW, &logicalH);
  SDL_GetRendererOutputSize(sdl_, &outW, &outH);
  bool inParts = false;
  if (keepBase_ && window) {
    leaves_.clear();
    clipRects_.clear();
    for (Node* layer : layers) collectLeaves(*layer, 0, 0, 1, nullptr, 0);
    // Parts only on a base whose backdrop came from the same texture.
    inParts = baseValid_ && covered > 0 && lastCovered_ == covered && findChanges(logicalW, logicalH);
    std::swap(leaves_, lastLeaves_);
    baseValid_ = true;
    lastCovered_ = covered;
  }
  clips_.clear();
  if (!inParts) {
    SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
    SDL_RenderClear(sdl_);
    fillLetterbox();
    SDL_RenderSetClipRect(sdl_, nullptr);
    drawLayers(layers, covered);
    changed_ = {0, 0, outW, outH};
  } else {
    // The backdrop is copied first in each part, over whatever the part held.
    SDL_Rect shown{0, 0, 0, 0};
    inParts_ = true;
    for (const SDL_Rect& part : parts_) {
      clips_.assign(1, part);
      SDL_RenderSetClipRect(sdl_, &part);
      drawLayers(layers, covered);
      const SDL_Rect pixels = toWindowPixels(part);
      if (SDL_RectEmpty(&shown))
        shown = pixels;
      else
        SDL_UnionRect(&shown, &pixels, &shown);
    }
    inParts_ = false;
    clips_.clear();
    SDL_RenderSetClipRect(sdl_, nullptr);
    changed_ = shown;
  }
  evictStaleTexts();
}

void Renderer::drawLayers(std::span<Node* const> layers, std::size_t covered) {
  for (std::size_t i = 0; i < layers.size(); ++i) {
    const Node& layer = *layers[i];
    if (i != 0 || covered == 0) {
      drawNode(layer, 0, 0, 1);
      continue;
    }
    copyBackdrop();
    for (std::size_t c = covered; c < layer.children().size(); ++c) drawNode(*layer.children()[c], 0, 0, 1);
  }
}

std::size_t Renderer::prepareBackdrop(const Node& layer) {
  // Only straight into the window (a screenshot's canvas draws everything itself).
  if (SDL_GetRenderTarget(sdl_) != nullptr) return 0;
  if (!layer.visible || layer.alpha != 1 || layer.x != 0 || layer.y != 0 || layer.clip) return 0;
  const auto& children = layer.children();
  std::size_t count = 0;
  while (count < children.size() && children[count]->kind() != NodeKind::Group) ++count;
  // Even a lone image is worth it: its copy is then one to one, and its full-size texture
  // can go once it is no longer drawn.
  if (count == 0) return 0;
  // The letterboxed area in the window's pixels.
  int outW = 0, outH = 0, logicalW = 0, logicalH = 0;
  SDL_RenderGetLogicalSize(sdl_, &logicalW, &logicalH);
  if (SDL_GetRendererOutputSize(sdl_, &outW, &outH) != 0 || outW <= 0 || outH <= 0 || logicalW <= 0 || logicalH <= 0)
    return 0;
  const float scale = std::min(static_cast<float>(outW) / logicalW, static_cast<float>(outH) / logicalH);
  const int w = std::max(1, static_cast<int>(std::lround(logicalW * scale)));
  const int h = std::max(1, static_cast<int>(std::lround(logicalH * scale)));
  const std::uint64_t picture = nodesFingerprint({children.data(), count});
  // A backdrop that changes frame after frame (a title counting down) is drawn directly
  // until it settles: composing it every frame would only add a copy.
  const bool changedSinceLastFrame = picture != backdropSeen_;
  const bool settling = changedSinceLastFrame && backdropChanged_;
  backdropSeen_ = picture;
  backdropChanged_ = changedSinceLastFrame;
  if (settling) return 0;
  if (backdrop_ && (w != backdropW_ || h != backdropH_)) {
    SDL_DestroyTexture(backdrop_);
    backdrop_ = nullptr;
  }
  if (!backdrop_ || picture != backdropPicture_) {
    if (!backdrop_) backdrop_ = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!backdrop_) return 0;
    backdropW_ = w, backdropH_ = h;
    SDL_SetRenderTarget(sdl_, backdrop_);  // the window's viewport and scale come back after
    SDL_RenderSetScale(sdl_, static_cast<float>(w) / logicalW, static_cast<float>(h) / logicalH);
    SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
    SDL_RenderClear(sdl_);
    for (std::size_t c = 0; c < count; ++c) drawNode(*children[c], 0, 0, 1);
    SDL_SetRenderTarget(sdl_, nullptr);
    SDL_SetTextureBlendMode(backdrop_, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(backdrop_, SDL_ScaleModeNearest);
    backdropPicture_ = picture;
  }
  return count;
}

void Renderer::copyBackdrop() {
  int logicalW = 0, logicalH = 0;
  SDL_RenderGetLogicalSize(sdl_, &logicalW, &logicalH);
  SDL_FRect dst{0, 0, static_cast<float>(logicalW), static_cast<float>(logicalH)};
  SDL_RenderCopyF(sdl_, backdrop_, nullptr, &dst);
}

namespace {

// Room around a node's box for what drawing adds: feathered rims, strokes, a text texture's
// rounding, the corners of a turned image (taken as its circumscribed circle below).
constexpr float kMarkMargin = 16;

// Grows `into` by where the node and all it holds could leave a mark; false when it holds
// nothing that draws.
bool markExtent(const Node& node, float ox, float oy, Bounds& into, bool any) {
  if (!node.visible || node.alpha <= 0.001f) return any;
  const float cx = ox + node.x, cy = oy + node.y;
  Bounds b;
  switch (node.kind()) {
    case NodeKind::Group:
      for (const auto& child : node.children()) any = markExtent(*child, cx, cy, into, any);
      return any;
    case NodeKind::Circle: {
      const float r = node.radius + node.strokeWidth;
      b = {cx - r, cy - r, cx + r, cy + r};
      break;
    }
    case NodeKind::Text: b = node.bounds(); break;
    default: {
      float hw = node.width / 2 + node.strokeWidth, hh = node.height / 2 + node.strokeWidth;
      if (node.rotation != 0) hw = hh = std::sqrt(hw * hw + hh * hh);
      b = {cx - hw, cy - hh, cx + hw, cy + hh};
    }
  }
  if (!any) {
    into = b;
  } else {
    into.left = std::min(into.left, b.left), into.top = std::min(into.top, b.top);
    into.right = std::max(into.right, b.right), into.bottom = std::max(into.bottom, b.bottom);
  }
  return true;
}

// Wholly outside the clip: drawing it would change no pixel (a list's rows scrolled away).
bool outsideClip(const Node& node, float ox, float oy, const SDL_Rect& clip) {
  Bounds b;
  if (!markExtent(node, ox, oy, b, false)) return true;
  return b.right + kMarkMargin < clip.x || b.left - kMarkMargin > clip.x + clip.w || b.bottom + kMarkMargin < clip.y ||
         b.top - kMarkMargin > clip.y + clip.h;
}

}  // namespace

// Where a leaf drawn at (ox, oy) can leave a mark, in whole canvas units, with room to spare.
SDL_Rect Renderer::leafExtent(const Node& leaf, float ox, float oy, const SDL_Rect* clip) {
  Bounds b;
  if (leaf.kind() == NodeKind::Text) {
    // A text outside its clip is not drawn (see outsideClip) and gets no texture here either.
    if (clip && outsideClip(leaf, ox, oy, *clip)) return {0, 0, 0, 0};
    // The rendered block may be larger than the measured box: where drawText puts it.
    b = leaf.bounds();
    if (const Texture* t = leaf.text().empty() ? nullptr : textTexture(leaf)) {
      const float w = static_cast<float>(t->width), h = static_cast<float>(t->height);
      const float x = leaf.align == Align::Left    ? b.left
                      : leaf.align == Align::Right ? b.left + leaf.width - w
                                                   : b.left + (leaf.width - w) / 2;
      const float y = b.top + (leaf.height - h) / 2;
      b = {std::min(b.left, x), std::min(b.top, y), std::max(b.right, x + w), std::max(b.bottom, y + h)};
    }
    if (leaf.rotation != 0) {
      const float r = std::hypot(b.width(), b.height()) / 2, cx = b.centreX(), cy = b.centreY();
      b = {cx - r, cy - r, cx + r, cy + r};
    }
  } else if (!markExtent(leaf, ox, oy, b, false)) {
    return {0, 0, 0, 0};
  }
  const int left = static_cast<int>(std::floor(b.left - kMarkMargin));
  const int top = static_cast<int>(std::floor(b.top - kMarkMargin));
  return {left, top, static_cast<int>(std::ceil(b.right + kMarkMargin)) - left,
          static_cast<int>(std::ceil(b.bottom + kMarkMargin)) - top};
}

// The leaves in the order drawNode draws them. A hidden node stands as one empty leaf, so a
// node shown or hidden changes one leaf rather than the count.
void Renderer::collectLeaves(const Node& node, float ox, float oy, float alpha, const SDL_Rect* clip,
                             std::uint64_t clipKey) {
  alpha *= node.alpha;
  if (!node.visible || alpha <= 0.001f) {
    leaves_.push_back({placedFingerprint(node, 0, 0, 0, 0), {0, 0, 0, 0}});
    return;
  }
  const float cx = ox + node.x, cy = oy + node.y;
  if (node.kind() == NodeKind::Group) {
    SDL_Rect inner;
    if (node.clip) {
      inner = {static_cast<int>(std::floor(cx)), static_cast<int>(std::floor(cy)), static_cast<int>(std::ceil(node.width)),
               static_cast<int>(std::ceil(node.height))};
      if (clip) SDL_IntersectRect(clip, &inner, &inner);
      clip = &inner;
      clipRects_.push_back(inner);
      clipKey = clipKey * 1099511628211ull ^
                (static_cast<std::uint64_t>(static_cast<std::uint16_t>(inner.x)) << 48 |
                 static_cast<std::uint64_t>(static_cast<std::uint16_t>(inner.y)) << 32 |
                 static_cast<std::uint64_t>(static_cast<std::uint16_t>(inner.w)) << 16 |
                 static_cast<std::uint16_t>(inner.h));
    }
    for (const auto& child : node.children()) collectLeaves(*child, cx, cy, alpha, clip, clipKey);
    return;
  }
  Leaf leaf{placedFingerprint(node, cx, cy, alpha, clipKey), leafExtent(node, ox, oy, clip)};
  if (clip && !SDL_IntersectRect(clip, &leaf.extent, &leaf.extent)) leaf.extent = {0, 0, 0, 0};
  // A picture on view that no part crosses is still in use: its texture stays cached, as if
  // the frame had been drawn whole.
  if (node.kind() == NodeKind::Image && !SDL_RectEmpty(&leaf.extent))
    if (auto it = images_.find(node.image); it != images_.end()) it->second.lastUsed = frame_;
  leaves_.push_back(leaf);
}

bool Renderer::findChanges(int canvasW, int canvasH) {
  if (leaves_.size() != lastLeaves_.size()) return false;
  // A little past the canvas's edges: the clip is rounded to whole window pixels, and a part
  // ending at the edge could lose the last column. Nothing is drawn outside the canvas.
  constexpr int kBeyond = 8;
  const SDL_Rect canvas{-kBeyond, -kBeyond, canvasW + 2 * kBeyond, canvasH + 2 * kBeyond};
  parts_.clear();
  auto add = [&](const SDL_Rect& r) {
    SDL_Rect part;
    if (SDL_IntersectRect(&r, &canvas, &part)) parts_.push_back(part);
  };
  for (std::size_t i = 0; i < leaves_.size(); ++i)
    if (leaves_[i].look != lastLeaves_[i].look) {
      add(lastLeaves_[i].extent);
      add(leaves_[i].extent);
    }
  // Overlapping parts become one, so no pixel is drawn twice.
  for (bool merged = true; merged;) {
    merged = false;
    for (std::size_t i = 0; i < parts_.size() && !merged; ++i)
      for (std::size_t j = i + 1; j < parts_.size(); ++j)
        if (SDL_HasIntersection(&parts_[i], &parts_[j])) {
          SDL_UnionRect(&parts_[i], &parts_[j], &parts_[i]);
          parts_.erase(parts_.begin() + static_cast<std::ptrdiff_t>(j));
          merged = true;
          break;
        }
  }
  // A clip is rounded to window pixels from its left or top edge and its size, so a part
  // that meets a clip's right or bottom edge begins where that clip does: then the edge
  // falls on the same pixel as in the frame drawn whole.
  for (bool grown = true; grown;) {
    grown = false;
    for (SDL_Rect& p : parts_)
      for (const SDL_Rect& c : clipRects_) {
        if (!SDL_HasIntersection(&p, &c)) continue;
        SDL_Rect q = p;
        if (q.x + q.w >= c.x + c.w && q.x > c.x) q.w += q.x - c.x, q.x = c.x;
        if (q.y + q.h >= c.y + c.h && q.y > c.y) q.h += q.y - c.y, q.y = c.y;
        if (q.x != p.x || q.y != p.y) p = q, grown = true;
      }
    for (std::size_t i = 0; i < parts_.size(); ++i)
      for (std::size_t j = i + 1; j < parts_.size(); ++j)
        if (SDL_HasIntersection(&parts_[i], &parts_[j])) {
          SDL_UnionRect(&parts_[i], &parts_[j], &parts_[i]);
          parts_.erase(parts_.begin() + static_cast<std::ptrdiff_t>(j));
          grown = true;
          j = i;
        }
  }
  // Past half the canvas, or in many pieces, the whole frame is as cheap.
  constexpr std::size_t kMaxParts = 24;
  long area = 0;
  for (const SDL_Rect& p : parts_) area += static_cast<long>(p.w) * p.h;
  return parts_.size() <= kMaxParts && area * 2 <= static_cast<long>(canvasW) * canvasH;
}

// A canvas rectangle as the window pixels it lands on, a few pixels wider for rounding.
SDL_Rect Renderer::toWindowPixels(const SDL_Rect& r) const {
  int outW = 0, outH = 0, logicalW = 0, logicalH = 0;
  SDL_RenderGetLogicalSize(sdl_, &logicalW, &logicalH);
  if (SDL_GetRendererOutputSize(sdl_, &outW, &outH) != 0 || logicalW <= 0 || logicalH <= 0) return {0, 0, outW, outH};
  const float scale = std::min(static_cast<float>(outW) / logicalW, static_cast<float>(outH) / logicalH);
  const float x0 = (outW - logicalW * scale) / 2, y0 = (outH - logicalH * scale) / 2;
  constexpr int kSlack = 3;
  const int left = static_cast<int>(std::floor(x0 + r.x * scale)) - kSlack;
  const int top = static_cast<int>(std::floor(y0 + r.y * scale)) - kSlack;
  return {left, top, static_cast<int>(std::ceil(x0 + (r.x + r.w) * scale)) + kSlack - left,
          static_cast<int>(std::ceil(y0 + (r.y + r.h) * scale)) + kSlack - top};
}

void Renderer::drawNode(const Node& node, float ox, float oy, float alpha) {
  if (!node.visible) return;
  alpha *= node.alpha;
  if (alpha <= 0.001f) return;
  float cx = ox + node.x, cy = oy + node.y;
  switch (node.kind()) {
    case NodeKind::Group: {
      if (node.clip) {
        SDL_Rect r{static_cast<int>(std::floor(cx)), static_cast<int>(std::floor(cy)),
                   static_cast<int>(std::ceil(node.width)), static_cast<int>(std::ceil(node.height))};
        const bool meets = clips_.empty() || SDL_IntersectRect(&clips_.back(), &r, &r);
        // An empty clip would lift clipping altogether; in a part, nothing of it shows here.
        if (!meets && inParts_) return;
        clips_.push_back(r);
        SDL_RenderSetClipRect(sdl_, &clips_.back());
      }
      for (auto& child : node.children())
        if (clips_.empty() || !outsideClip(*child, cx, cy, clips_.back())) drawNode(*child, cx, cy, alpha);
      if (node.clip) {
        clips_.pop_back();
        SDL_RenderSetClipRect(sdl_, clips_.empty() ? nullptr : &clips_.back());
      }
      return;
    }
    case NodeKind::Rect:
      fillRect(cx, cy, node.width, node.height, node.fill, alpha);
      if (node.strokeWidth > 0) {
        float w = node.width, h = node.height, s = node.strokeWidth;
        fillRect(cx, cy - h / 2, w + s, s, node.stroke, alpha);
        fillRect(cx, cy + h / 2, w + s, s, node.stroke, alpha);
        fillRect(cx - w / 2, cy, s, h - s, node.stroke, alpha);
        fillRect(cx + w / 2, cy, s, h - s, node.stroke, alpha);
      }
      break;
    case NodeKind::RoundRect:
      fillRounded(cx, cy, node.width / 2, node.height / 2, node.radius, node.fill, alpha);
      break;
    case NodeKind::Circle:
      fillRounded(cx, cy, node.radius, node.radius, node.radius, node.fill, alpha);
      if (node.strokeWidth > 0)
        ring(cx, cy, node.radius - node.strokeWidth / 2, node.radius + node.strokeWidth / 2, node.stroke, alpha);
      break;
    case NodeKind::Text: {
      Bounds b = node.bounds();
      drawText(node, b.left, b.top, alpha);
      break;
    }
    case NodeKind::Image: drawImage(node, cx, cy, alpha); break;
  }
}

void Renderer::fillRect(float cx, float cy, float w, float h, Color c, float alpha) {
  SDL_Color col = toColor(c, alpha);
  if (col.a == 0) return;
  SDL_SetRenderDrawColor(sdl_, col.r, col.g, col.b, col.a);
  SDL_FRect r{cx - w / 2, cy - h / 2, w, h};
  SDL_RenderFillRectF(sdl_, &r);
}

// A convex shape: a rectangle of half sizes halfW, halfH whose corners are arcs of radius r
// (a circle when r equals both). Filled as a fan, with a feathered rim for smooth edges.
void Renderer::fillRounded(float cx, float cy, float halfW, float halfH, float r, Color c, float alpha) {
  SDL_Color solid = toColor(c, alpha);
  if (solid.a == 0 || halfW <= 0 || halfH <= 0) return;
  // A radius beyond the smaller half size would push the corner centres past each other.
  r = std::clamp(r, 0.0f, std::min(halfW, halfH));
  // Same colour with zero alpha, so the rim fades out without shifting towards black.
  SDL_Color clear = solid;
  clear.a = 0;
  int perCorner = r > 0 ? std::max(2, segmentsFor(r) / 4) : 1;
  vertices_.clear();
  indices_.clear();
  vertices_.push_back({{cx, cy}, solid, {0, 0}});
  // Corner centres in the order the angle sweeps them with y downwards: bottom right, bottom left,
  // top left, top right.
  const float cornerX[4] = {halfW - r, -(halfW - r), -(halfW - r), halfW - r};
  const float cornerY[4] = {halfH - r, halfH - r, -(halfH - r), -(halfH - r)};
  for (int corner = 0; corner < 4; ++corner) {
    for (int i = 0; i <= perCorner; ++i) {
      float a = (corner + static_cast<float>(i) / perCorner) * static_cast<float>(M_PI) / 2;
      float nx = std::cos(a), ny = std::sin(a);
      float px = cx + cornerX[corner] + nx * r, py = cy + cornerY[corner] + ny * r;
      // The inner and outer points lie half a feather either side of the true edge, so the shape
      // keeps its nominal size.
      float inX = px - nx * kFeather / 2, inY = py - ny * kFeather / 2;
      float outX = px + nx * kFeather / 2, outY = py + ny * kFeather / 2;
      vertices_.push_back({{inX, inY}, solid, {0, 0}});
      vertices_.push_back({{outX, outY}, clear, {0, 0}});
    }
  }
  // Vertex 0 is the centre and the rest are inner and outer pairs: radius 20 gives 8 steps a
  // corner, 36 pairs, 73 vertices.
  int rim = (static_cast<int>(vertices_.size()) - 1) / 2;
  for (int i = 0; i < rim; ++i) {
    int j = (i + 1) % rim;
    int in0 = 1 + 2 * i, out0 = in0 + 1, in1 = 1 + 2 * j, out1 = in1 + 1;
    // One triangle of the solid fan, then two for the feathered strip outside it; the modulo above
    // closes the outline.
    indices_.insert(indices_.end(), {0, in0, in1, in0, out0, out1, in0, out1, in1});
  }
  SDL_RenderGeometry(sdl_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                     static_cast<int>(indices_.size()));
}

void Renderer::ring(float cx, float cy, float inner, float outer, Color c, float alpha) {
  SDL_Color solid = toColor(c, alpha);
  if (solid.a == 0 || outer <= inner) return;
  SDL_Color clear = solid;
  clear.a = 0;
  int n = segmentsFor(outer);
  vertices_.clear();
  indices_.clear();
  // Four circles make three bands: fade in, solid, fade out. An inner radius of 9 and outer of 11
  // give 8.5, 9.5, 10.5 and 11.5.
  const float radii[4] = {inner - kFeather / 2, inner + kFeather / 2, outer - kFeather / 2, outer + kFeather / 2};
  for (int i = 0; i < n; ++i) {
    float a = 2 * static_cast<float>(M_PI) * i / n;
    for (int k = 0; k < 4; ++k)
      vertices_.push_back(
          {{cx + std::cos(a) * radii[k], cy + std::sin(a) * radii[k]}, (k == 0 || k == 3) ? clear : solid, {0, 0}});
  }
  for (int i = 0; i < n; ++i) {
    // First vertices of two neighbouring spokes, four vertices apart; the last spoke joins up with
    // the first.
    int a = 4 * i, b = 4 * ((i + 1) % n);
    for (int k = 0; k < 3; ++k) indices_.insert(indices_.end(), {a + k, a + k + 1, b + k + 1, a + k, b + k + 1, b + k});
  }
  SDL_RenderGeometry(sdl_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                     static_cast<int>(indices_.size()));
}

Renderer::Texture* Renderer::imageTexture(const std::string& path) {
  auto it = images_.find(path);
  if (it != images_.end()) {
    it->second.lastUsed = frame_;
    return it->second.texture ? &it->second : nullptr;
  }
  Texture t;
  t.lastUsed = frame_;
  const std::string file = resourceDir_ + "/" + path;
  // A browser's page hands over the first frame's backdrop decoded already, as BMP: its
  // pixels go from the page's bytes into the texture (reading them into a picture of the
  // game's own, as SDL_LoadBMP would, held the first frame for tens of milliseconds). A venue
  // the page decoded fills its texture straight from the browser's bitmap.
  t.texture = pageBitmapTexture(sdl_, path);
  if (!t.texture) t.texture = pageDecodedTexture(sdl_, file.c_str());
  t.opaque = t.texture != nullptr;
  SDL_Surface* s = t.texture ? nullptr : takePrefetchedPicture(file);
  if (!t.texture && !s) s = IMG_Load(file.c_str());
  if (!t.texture && !s) s = SDL_LoadBMP(file.c_str());
  if (s) {
    t.opaque = !SDL_ISPIXELFORMAT_ALPHA(s->format->format) && !s->format->palette;
    t.texture = pictureTexture(sdl_, s);
    SDL_FreeSurface(s);
  }
  if (t.texture) {
    SDL_SetTextureScaleMode(t.texture, SDL_ScaleModeLinear);
    SDL_QueryTexture(t.texture, nullptr, nullptr, &t.width, &t.height);
    if (imageRead_) imageRead_(path);
  } else if (missingImage_) {
    missingImage_(path);
  }
  auto& stored = images_[path] = t;
  return stored.texture ? &stored : nullptr;
}

bool Renderer::waitsForImages(std::span<Node* const> layers, const std::function<bool(const std::string&)>& coming) {
  for (Node* layer : layers)
    if (waitsFor(*layer, coming)) return true;
  return false;
}

// A plain recursion: a std::function holding itself would be allocated on every frame asked.
bool Renderer::waitsFor(const Node& node, const std::function<bool(const std::string&)>& coming) {
  if (!node.visible) return false;
  if (node.kind() == NodeKind::Image && !node.image.empty() && !imageTexture(node.image) && coming(node.image))
    return true;
  for (const auto& child : node.children())
    if (waitsFor(*child, coming)) return true;
  return false;
}

bool Renderer::prepareTextures(std::span<Node* const> layers, double budgetMs) {
  const std::uint64_t until =
      SDL_GetPerformanceCounter() + static_cast<std::uint64_t>(budgetMs / 1000.0 * SDL_GetPerformanceFrequency());
  prepared_ = 0;
  for (Node* layer : layers)
    if (!prepareTexturesOf(*layer, until)) return false;
  return true;
}

// False once the time is up with a texture still to make. The first few are always made: a
// running match's frame, which meets a new text or two now and then, is never put off.
bool Renderer::prepareTexturesOf(const Node& node, std::uint64_t until) {
  if (!node.visible) return true;
  const bool image = node.kind() == NodeKind::Image && !node.image.empty() && !images_.contains(node.image);
  const bool text = node.kind() == NodeKind::Text && !node.text().empty() &&
                    !texts_.contains(TextKeyView{node.text(), node.fontSize(), static_cast<int>(node.align)});
  if (image || text) {
    if (prepared_ >= kAlwaysPrepared && SDL_GetPerformanceCounter() >= until) return false;
    if (image) imageTexture(node.image);
    if (text) textTexture(node);
    ++prepared_;
  }
  for (const auto& child : node.children())
    if (!prepareTexturesOf(*child, until)) return false;
  return true;
}

void Renderer::drawImage(const Node& node, float cx, float cy, float alpha) {
  Texture* t = imageTexture(node.image);
  if (!t) return;
  const Uint8 opacity = toByte(alpha * node.tint.a);
  // Blend, alpha and tint belong to the cached texture, which several nodes may share, so they are
  // set again for each draw.
  SDL_SetTextureBlendMode(t->texture, t->opaque && opacity == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetTextureAlphaMod(t->texture, opacity);
  SDL_SetTextureColorMod(t->texture, toByte(node.tint.r), toByte(node.tint.g), toByte(node.tint.b));
  SDL_FRect dst{cx - node.width / 2, cy - node.height / 2, node.width, node.height};
  SDL_Rect src{node.frame.x, node.frame.y, node.frame.width, node.frame.height};
  // A frame of zero width stands for the whole picture.
  const SDL_Rect* srcp = node.frame.width > 0 ? &src : nullptr;
  if (node.rotation != 0)
    SDL_RenderCopyExF(sdl_, t->texture, srcp, &dst, node.rotation, nullptr, SDL_FLIP_NONE);
  else
    SDL_RenderCopyF(sdl_, t->texture, srcp, &dst);
}

// The key leaves out the colour: text is rendered white and tinted when drawn, so a colour change
// or a fade reuses the texture.
Renderer::Texture* Renderer::textTexture(const Node& node) {
  const TextKeyView key{node.text(), node.fontSize(), static_cast<int>(node.align)};
  auto it = texts_.find(key);
  if (it != texts_.end()) {
    it->second.lastUsed = frame_;
    return it->second.texture ? &it->second : nullptr;
  }
  Texture t;
  t.lastUsed = frame_;
  if (TTF_Font* font = fonts_.font(node.fontSize())) {
    // The font keeps the alignment it was last given, so it is set before each rendering.
    TTF_SetFontWrappedAlign(font, node.align == Align::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                  : node.align == Align::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                               : TTF_WRAPPED_ALIGN_CENTER);
    // A wrap length of 0 breaks lines only at newlines.
    if (SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, node.text().c_str(), {255, 255, 255, 255}, 0)) {
      t.texture = SDL_CreateTextureFromSurface(sdl_, s);
      t.width = s->w;
      t.height = s->h;
      SDL_FreeSurface(s);
      if (t.texture) SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    }
  }
  // Stored even when rendering failed, so the failure is not repeated each frame. The key that
  // owns its string is built only here; lookups use the view.
  auto& stored = texts_.emplace(TextKey{node.text(), key.size, key.align}, t).first->second;
  return stored.texture ? &stored : nullptr;
}

void Renderer::drawText(const Node& node, float left, float top, float alpha) {
  if (node.text().empty()) return;
  Texture* t = textTexture(node);
  if (!t) return;
  SDL_SetTextureColorMod(t->texture, toByte(node.fill.r), toByte(node.fill.g), toByte(node.fill.b));
  SDL_SetTextureAlphaMod(t->texture, toByte(node.fill.a * alpha));
  // Centre the rendered block in the measured box, so bounds and pixels agree.
  float w = static_cast<float>(t->width), h = static_cast<float>(t->height);
  float x = node.align == Align::Left    ? left
            : node.align == Align::Right ? left + node.width - w
                                         : left + (node.width - w) / 2;
  SDL_FRect dst{x, top + (node.height - h) / 2, w, h};
  // A text turned for a reader across the phone (the top edge) turns about its own centre.
  if (node.rotation != 0)
    SDL_RenderCopyExF(sdl_, t->texture, nullptr, &dst, node.rotation, nullptr, SDL_FLIP_NONE);
  else
    SDL_RenderCopyF(sdl_, t->texture, nullptr, &dst);
}

namespace {
// Expects entries with a texture and a lastUsed no later than frame, as the subtraction is
// unsigned.
template <class Cache>
void evictStale(Cache& cache, unsigned long frame) {
  for (auto it = cache.begin(); it != cache.end();) {
    if (frame - it->second.lastUsed > kCacheFrames) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = cache.erase(it);
    } else {
      ++it;
    }
  }
}
}  // namespace

// What a screen no longer shows (a venue left behind, the menu backdrop during a match, a
// clock reading long past) does not keep its texture.
void Renderer::evictStaleTexts() {
  // With a sweep each 120 draws, an unused texture goes 601 to 720 draws after its last use.
  if (frame_ % 120 != 0) return;
  evictStale(texts_, frame_);
  evictStale(images_, frame_);
}

}  // namespace kv
