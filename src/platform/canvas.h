#pragma once
// The game's logical canvas: every position and size is in these units, portrait, origin at
// the top-left corner and y downwards. The window shows the whole canvas, letterboxed.
namespace kv {

inline constexpr int kCanvasWidth = 1080;
inline constexpr int kCanvasHeight = 1920;

}  // namespace kv
