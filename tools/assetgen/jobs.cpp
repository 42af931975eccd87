// The whole set of the game's generated resources, in the order the jobs are best run, and
// the job of one picture that most of them are.

#include "assets.h"

namespace kv::assetgen {

Job pngJob(const char* name, const char* path, Canvas (*make)()) {
  return {name, {path}, [path, make](Output& out) { return out.png(path, make()); }};
}

void addGameJobs(std::vector<Job>& first, std::vector<Job>& second) {
  addSoundJobs(first);
  addVenueJobs(first, second);
  addPictureJobs(first);
  addBackdropJobs(first);
  addBallJobs(first);
  addWidgetJobs(first);
  addBracketJobs(first);
}

}  // namespace kv::assetgen
