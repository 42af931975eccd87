// Generates every image and sound of the game into the folder given as the only argument.
// Deterministic: the same source always writes the same files.

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <thread>

#include "assets.h"

namespace {

using kv::assetgen::Job;
using kv::assetgen::Output;

// Runs the jobs on a few threads; each job writes its own files, so order does not matter.
bool runAll(const std::vector<Job>& jobs, const Output& out) {
  std::atomic<size_t> next{0};
  std::atomic<bool> ok{true};
  std::mutex printing;
  auto worker = [&] {
    for (size_t i = next++; i < jobs.size(); i = next++) {
      if (jobs[i].run(out)) continue;
      ok = false;
      std::lock_guard lock(printing);
      std::fprintf(stderr, "korvalo_assetgen: %s failed: %s\n", jobs[i].name.c_str(), SDL_GetError());
    }
  };
  const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < threads; ++t) pool.emplace_back(worker);
  for (auto& t : pool) t.join();
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: korvalo_assetgen OUTDIR\n");
    return 2;
  }
  const Output out{argv[1]};
  for (const auto& folder : kv::assetgen::kOutputFolders) {
    std::error_code error;
    std::filesystem::create_directories(out.root() / folder, error);
    if (error) {
      std::fprintf(stderr, "korvalo_assetgen: cannot create %s\n", out(folder).c_str());
      return 1;
    }
  }
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);

  // The slowest jobs first, so the pool does not wait on one long job at the end.
  std::vector<Job> first, second;
  kv::assetgen::addSoundJobs(first);
  kv::assetgen::addVenueJobs(first, second);
  kv::assetgen::addPictureJobs(first);
  kv::assetgen::addBackdropJobs(first);
  kv::assetgen::addBallJobs(first);
  kv::assetgen::addWidgetJobs(first);
  kv::assetgen::addBracketJobs(first);
  const bool ok = runAll(first, out) && runAll(second, out);
  IMG_Quit();
  return ok ? 0 : 1;
}
