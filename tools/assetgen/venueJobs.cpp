// Venue images for the pitch, and the small samples the venue picker shows.

#include <array>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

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

std::string fieldPath(size_t index) { return "Images/Fields/" + std::string(kVenues[index].name) + "_field.png"; }
std::string samplePath(size_t index) {
  return "Images/FieldsSample/" + std::string(kVenues[index].name) + "_field.png";
}
constexpr const char* kRandomSample = "Images/FieldsSample/random_field.png";

// The venue over the whole canvas and the sample the picker shows of it.
std::pair<Canvas, Canvas> paintVenue(size_t index) {
  Canvas field(static_cast<int>(pg::kCanvasWidth), static_cast<int>(pg::kCanvasHeight));
  kVenues[index].paint(field);
  // The sample shows the play area below the header band, which has the picker's proportions.
  Canvas sample = field.resampled({0, static_cast<int>(pg::kHeaderHeight), field.width(), field.height()}, kSampleWidth,
                                  kSampleHeight);
  return {std::move(field), std::move(sample)};
}

bool makeVenue(size_t index, Output& out) {
  auto [field, sample] = paintVenue(index);
  const bool ok = out.png(fieldPath(index), field) && out.png(samplePath(index), sample);
  std::lock_guard lock(board().mutex);
  board().samples[index] = std::move(sample);
  return ok;
}

// Slanted bands of every venue under a large question mark. A venue not painted by this run
// yet (the browser's generator makes only what the page lacks) is painted for its sample.
bool makeRandomSample(Output& out) {
  Canvas canvas(kSampleWidth, kSampleHeight);
  std::lock_guard lock(board().mutex);
  for (size_t i = 0; i < kVenueCount; ++i)
    if (!board().samples[i]) board().samples[i] = paintVenue(i).second;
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
  return out.png(kRandomSample, canvas);
}

}  // namespace

void addVenueJobs(std::vector<Job>& first, std::vector<Job>& second) {
  for (size_t i = 0; i < kVenueCount; ++i)
    first.push_back({"venue " + std::string(kVenues[i].name), {fieldPath(i), samplePath(i)}, [i](Output& out) {
                       return makeVenue(i, out);
                     }});
  second.push_back({"random venue sample", {kRandomSample}, makeRandomSample});
}

}  // namespace kv::assetgen
