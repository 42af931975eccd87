// Venue images for the pitch, and the small samples the venue picker shows.

#include <array>
#include <mutex>
#include <optional>

#include "assets.h"
#include "match/pitchGeometry.h"
#include "motifs.h"
#include "venues.h"

namespace kv::assetgen {

namespace pg = kv::pitch;

namespace {

// The picker shows 150 x 250; drawn at twice that for sharp screens.
constexpr int kSampleWidth = 300, kSampleHeight = 500;
constexpr size_t kVenueCount = std::size(kVenues);

// Samples made by the venue jobs, kept for the "random" sample that blends them.
struct SampleBoard {
  std::mutex mutex;
  std::array<std::optional<Canvas>, kVenueCount> samples;
};

SampleBoard& board() {
  static SampleBoard b;
  return b;
}

bool makeVenue(size_t index, const Output& out) {
  const Venue& venue = kVenues[index];
  Canvas field(static_cast<int>(pg::kCanvasWidth), static_cast<int>(pg::kCanvasHeight));
  venue.paint(field);
  const std::string name(venue.name);
  // The sample shows the play area below the header band, which has the picker's proportions.
  Canvas sample = field.resampled({0, static_cast<int>(pg::kHeaderHeight), field.width(), field.height()}, kSampleWidth,
                                  kSampleHeight);
  const bool ok = field.savePng(out("Images/Fields/" + name + "_field.png")) &&
                  sample.savePng(out("Images/FieldsSample/" + name + "_field.png"));
  std::lock_guard lock(board().mutex);
  board().samples[index] = std::move(sample);
  return ok;
}

// Slanted bands of every venue under a large question mark.
bool makeRandomSample(const Output& out) {
  Canvas canvas(kSampleWidth, kSampleHeight);
  std::lock_guard lock(board().mutex);
  for (const auto& s : board().samples)
    if (!s) return false;
  constexpr float slope = 0.45f;
  const float band = (kSampleWidth + slope * kSampleHeight) / kVenueCount;
  canvas.paintAll([&](Vec2 p) {
    const float u = p.x + slope * p.y;
    const size_t i = std::min(kVenueCount - 1, static_cast<size_t>(std::max(0.0f, u / band)));
    return board().samples[i]->pixel(static_cast<int>(p.x), static_cast<int>(p.y));
  });
  canvas.paintAll([](Vec2) { return grey(0.1f, 0.3f); });
  const Vec2 centre{kSampleWidth / 2.0f, kSampleHeight / 2.0f};
  fill(canvas, Circle{centre, 118}, grey(0, 0.35f), 14);
  fill(canvas, Circle{centre, 110}, grey(1, 0.92f));
  fill(canvas, ring(centre, 110, 6), hex(0x1d3f73));
  fillQuestionMark(canvas, questionMark(centre + Vec2{3, 4}, 160), grey(0, 0.3f), 3);
  fillQuestionMark(canvas, questionMark(centre, 160), hex(0x1d3f73));
  return canvas.savePng(out("Images/FieldsSample/random_field.png"));
}

}  // namespace

void addVenueJobs(std::vector<Job>& first, std::vector<Job>& second) {
  for (size_t i = 0; i < kVenueCount; ++i)
    first.push_back({"venue " + std::string(kVenues[i].name), [i](const Output& out) { return makeVenue(i, out); }});
  second.push_back({"random venue sample", makeRandomSample});
}

}  // namespace kv::assetgen
