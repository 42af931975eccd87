// The whole set of the game's generated resources, in the order the jobs are best run.

#include "assets.h"

namespace kv::assetgen {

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
