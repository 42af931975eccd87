/*
 * Stores a picture as floats with colour already multiplied by alpha, and converts it to bytes at
 * the end. Keeping that form lets pasting and averaging treat all four channels alike, without
 * transparent pixels tinting their neighbours. Colour is divided by alpha again only on the way
 * out, in pixel and toBytes. The view set by setView affects positions in drawing units, while
 * draw and resampled work in whole pixels.
 */
#include "canvas.h"

#include <cmath>
#include <cstdio>

namespace kv::assetgen {

// All zeros means fully transparent. The cast makes the multiplication run in size_t rather than
// int.
Canvas::Canvas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height * 4, 0.0f) {}

void Canvas::setView(Vec2 origin, float pixelsPerUnit) {
  origin_ = origin;
  pixelsPerUnit_ = pixelsPerUnit;
}

// Rounds outwards and adds a pixel on each side, so partly covered edge pixels are included. With
// origin -1 and 128 pixels per unit, x from -0.5 to 0.5 gives 63 to 193. A box outside the canvas
// clamps to an empty range.
PixelRect Canvas::pixelsCovering(Box u) const {
  auto toPx = [&](float v, float o) { return (v - o) * pixelsPerUnit_; };
  PixelRect r{
      static_cast<int>(std::floor(toPx(u.x0, origin_.x))) - 1, static_cast<int>(std::floor(toPx(u.y0, origin_.y))) - 1,
      static_cast<int>(std::ceil(toPx(u.x1, origin_.x))) + 1, static_cast<int>(std::ceil(toPx(u.y1, origin_.y))) + 1};
  r.x0 = std::clamp(r.x0, 0, width_);
  r.y0 = std::clamp(r.y0, 0, height_);
  r.x1 = std::clamp(r.x1, 0, width_);
  r.y1 = std::clamp(r.y1, 0, height_);
  return r;
}

Rgba Canvas::pixel(int px, int py) const {
  const float* s = &pixels_[(static_cast<size_t>(py) * width_ + px) * 4];
  // Avoids dividing by zero; a transparent pixel has no colour to recover.
  if (s[3] <= 0) return {0, 0, 0, 0};
  return {s[0] / s[3], s[1] / s[3], s[2] / s[3], s[3]};
}

void Canvas::clear(Rgba c) {
  for (size_t i = 0; i < pixels_.size(); i += 4) {
    pixels_[i] = c.r * c.a;
    pixels_[i + 1] = c.g * c.a;
    pixels_[i + 2] = c.b * c.a;
    pixels_[i + 3] = c.a;
  }
}

// Parts falling outside this canvas are skipped, so dx and dy may be negative.
void Canvas::draw(const Canvas& source, int dx, int dy, float opacity) {
  for (int y = 0; y < source.height_; ++y) {
    const int ty = y + dy;
    if (ty < 0 || ty >= height_) continue;
    for (int x = 0; x < source.width_; ++x) {
      const int tx = x + dx;
      if (tx < 0 || tx >= width_) continue;
      const float* s = &source.pixels_[(static_cast<size_t>(y) * source.width_ + x) * 4];
      float* d = &pixels_[(static_cast<size_t>(ty) * width_ + tx) * 4];
      // The share of the old pixel that still shows: an opaque source at opacity 0.25 keeps 0.75
      // of it.
      const float keep = 1 - s[3] * opacity;
      for (int i = 0; i < 4; ++i) d[i] = s[i] * opacity + d[i] * keep;
    }
  }
}

// Shrinking 5 columns to 2 makes sx 2.5: the first output column takes columns 0 and 1 whole and
// half of column 2. The region must not start left of or above the picture; past the right and
// bottom edges, only pixels that exist are averaged.
Canvas Canvas::resampled(PixelRect region, int newWidth, int newHeight) const {
  Canvas out(newWidth, newHeight);
  const double sx = static_cast<double>(region.x1 - region.x0) / newWidth;
  const double sy = static_cast<double>(region.y1 - region.y0) / newHeight;
  // Each output pixel averages the source area it covers, with fractional edge weights.
  for (int oy = 0; oy < newHeight; ++oy) {
    const double fy0 = region.y0 + oy * sy, fy1 = fy0 + sy;
    for (int ox = 0; ox < newWidth; ++ox) {
      const double fx0 = region.x0 + ox * sx, fx1 = fx0 + sx;
      double acc[4] = {0, 0, 0, 0}, total = 0;
      for (int y = static_cast<int>(fy0); y < static_cast<int>(std::ceil(fy1)) && y < height_; ++y) {
        const double wy = std::min<double>(y + 1, fy1) - std::max<double>(y, fy0);
        if (wy <= 0) continue;
        for (int x = static_cast<int>(fx0); x < static_cast<int>(std::ceil(fx1)) && x < width_; ++x) {
          const double wx = std::min<double>(x + 1, fx1) - std::max<double>(x, fx0);
          if (wx <= 0) continue;
          const float* s = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
          for (int i = 0; i < 4; ++i) acc[i] += s[i] * wx * wy;
          total += wx * wy;
        }
      }
      float* d = &out.pixels_[(static_cast<size_t>(oy) * newWidth + ox) * 4];
      // Dividing by the weight actually gathered keeps edge pixels from darkening; with none
      // gathered the pixel stays transparent.
      for (int i = 0; i < 4; ++i) d[i] = total > 0 ? static_cast<float>(acc[i] / total) : 0;
    }
  }
  return out;
}

std::vector<unsigned char> Canvas::toBytes() const {
  std::vector<unsigned char> bytes(pixels_.size());
  // Adding 0.5 rounds to the nearest value, since the cast cuts off the fraction: 0.5 becomes 128.
  auto toByte = [](float v) { return static_cast<unsigned char>(clamp01(v) * 255 + 0.5f); };
  for (size_t i = 0; i < pixels_.size(); i += 4) {
    const float a = pixels_[i + 3];
    const float inv = a > 0 ? 1 / a : 0;
    bytes[i] = toByte(pixels_[i] * inv);
    bytes[i + 1] = toByte(pixels_[i + 1] * inv);
    bytes[i + 2] = toByte(pixels_[i + 2] * inv);
    bytes[i + 3] = toByte(a);
  }
  return bytes;
}

std::vector<unsigned char> Canvas::toOpaqueBytes() const {
  auto bytes = toBytes();
  // Half-covered pixels keep their look over black.
  for (size_t i = 0; i < bytes.size(); i += 4) {
    const int a = bytes[i + 3];
    // Over black, a colour is simply scaled by its alpha: 200 at alpha 128 becomes 100.
    for (int c = 0; c < 3; ++c) bytes[i + c] = static_cast<unsigned char>(bytes[i + c] * a / 255);
    bytes[i + 3] = 255;
  }
  return bytes;
}

// Looks at each fourth byte, the alpha, and stops at the first below 255. An empty list counts as
// opaque.
bool allOpaque(const std::vector<unsigned char>& rgba) {
  for (size_t i = 3; i < rgba.size(); i += 4)
    if (rgba[i] != 255) return false;
  return true;
}

}  // namespace kv::assetgen
