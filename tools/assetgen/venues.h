#pragma once
// The seven venue surfaces, each painted over the whole 1080 x 1920 canvas with the shared markings.

#include <string_view>

#include "canvas.h"

namespace kv::assetgen {

struct Venue {
  std::string_view name;  // the stored venue value
  void (*paint)(Canvas&);
};

void paintNeighborhood(Canvas& canvas);
void paintBasketball(Canvas& canvas);
void paintBeach(Canvas& canvas);
void paintStriped(Canvas& canvas);
void paintHockey(Canvas& canvas);
void paintTennis(Canvas& canvas);
void paintChequer(Canvas& canvas);

inline constexpr Venue kVenues[] = {
    {"neighborhood", paintNeighborhood}, {"basketball", paintBasketball}, {"beach", paintBeach},
    {"striped", paintStriped},           {"hockey", paintHockey},         {"tennis", paintTennis},
    {"chequer", paintChequer},
};

}  // namespace kv::assetgen
