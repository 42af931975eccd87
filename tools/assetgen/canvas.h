#pragma once
// An RGBA picture in memory that shapes are painted into.

#include <string>
#include <vector>

#include "color.h"
#include "geometry.h"

namespace kv::assetgen {

struct PixelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // x1, y1 exclusive
};

class Canvas {
public:
  Canvas(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }

  // Drawing units: a pixel's centre maps to origin + (pixel + 0.5) / pixelsPerUnit.
  void setView(Vec2 origin, float pixelsPerUnit);
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  Vec2 unitsAt(int px, int py) const {
    return {origin_.x + (px + 0.5f) / pixelsPerUnit_, origin_.y + (py + 0.5f) / pixelsPerUnit_};
  }
  PixelRect pixelsCovering(Box units) const;

  // Source-over with the colour's alpha scaled by coverage.
  void blend(int px, int py, Rgba colour, float coverage) {
    const float a = colour.a * coverage;
    if (a <= 0) return;
    float* d = &pixels_[(static_cast<size_t>(py) * width_ + px) * 4];
    const float keep = 1 - a;
    d[0] = colour.r * a + d[0] * keep;
    d[1] = colour.g * a + d[1] * keep;
    d[2] = colour.b * a + d[2] * keep;
    d[3] = a + d[3] * keep;
  }
  Rgba pixel(int px, int py) const;  // straight alpha
  void clear(Rgba colour);

  // Paints every pixel from a function of its position in drawing units.
  template <class Paint>
  void paintAll(Paint paint) {
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) blend(x, y, paint(unitsAt(x, y)), 1);
  }
  // Keeps only what lies inside the mask (per-pixel factor from 0 to 1 on the alpha).
  template <class Mask>
  void maskAll(Mask mask) {
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) {
        const float m = clamp01(mask(unitsAt(x, y)));
        float* d = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
        for (int i = 0; i < 4; ++i) d[i] *= m;
      }
  }

  // Pastes another canvas with its top-left at pixel (dx, dy).
  void draw(const Canvas& source, int dx, int dy, float opacity = 1);
  // Area-averaged copy of a pixel region at a new size.
  Canvas resampled(PixelRect region, int newWidth, int newHeight) const;
  Canvas resampled(int newWidth, int newHeight) const {
    return resampled({0, 0, width_, height_}, newWidth, newHeight);
  }

  // Eight-bit RGBA, straight alpha, row by row.
  std::vector<unsigned char> toBytes() const;
  // The same flattened onto black, every pixel opaque: what a JPEG keeps of it.
  std::vector<unsigned char> toOpaqueBytes() const;

private:
  int width_, height_;
  Vec2 origin_{};
  float pixelsPerUnit_ = 1;
  std::vector<float> pixels_;  // premultiplied RGBA
};

// Whether every pixel of eight-bit RGBA bytes (toBytes()) is fully opaque: such a picture
// needs no alpha where it is kept.
bool allOpaque(const std::vector<unsigned char>& rgba);

}  // namespace kv::assetgen
