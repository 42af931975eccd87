#pragma once
// A colour of the match's picture (rings, the clock, the halfline countdown): red, green and
// blue from 0 to 1, always opaque. Three floats, since a replay's track keeps one for every
// step; the match view draws it as the display's Color.
namespace kv {

struct Rgb {
  float r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

}  // namespace kv
