// Generates every image and sound of the game, and the web page's icons, into the folder
// given as the only argument. Deterministic: the same source always writes the same files.

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <set>
#include <thread>

#include "assets.h"
#include "mp3.h"

namespace {

using kv::assetgen::Canvas;
using kv::assetgen::Job;
using kv::assetgen::Samples;

// One job's files under the output folder; it notes what it wrote, so a job that writes
// other files than it names is caught here rather than in a browser that lacks them.
class FileOutput : public kv::assetgen::Output {
public:
  explicit FileOutput(const std::filesystem::path& root) : root_(root) {}

  // Written with libpng directly at a fast compression level: the default level of
  // SDL2_image spends most of the generator's time squeezing a few percent out of noisy
  // textures.
  bool png(const std::string& path, const Canvas& picture) override {
    written_.insert(path);
    const auto bytes = picture.toBytes();
    const bool opaque = kv::assetgen::allOpaque(bytes);
    std::FILE* file = std::fopen(file_(path).c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    volatile bool ok = info != nullptr;  // volatile: read again after libpng's longjmp
    if (ok && setjmp(png_jmpbuf(png))) ok = false;
    if (ok) {
      png_init_io(png, file);
      png_set_compression_level(png, 2);
      png_set_IHDR(png, info, picture.width(), picture.height(), 8, opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA,
                   PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
      png_write_info(png, info);
      if (opaque) png_set_filler(png, 0, PNG_FILLER_AFTER);  // rows keep 4 bytes a pixel; the filler is dropped
      for (int y = 0; y < picture.height(); ++y)
        png_write_row(png, &bytes[static_cast<size_t>(y) * picture.width() * 4]);
      png_write_end(png, nullptr);
    }
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0 && ok;
  }

  bool jpeg(const std::string& path, const Canvas& picture, int quality) override {
    written_.insert(path);
    auto bytes = picture.toOpaqueBytes();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(bytes.data(), picture.width(), picture.height(), 32,
                                                              picture.width() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return false;
    const bool ok = IMG_SaveJPG(surface, file_(path).c_str(), quality) == 0;
    SDL_FreeSurface(surface);
    return ok;
  }

  bool sound(const std::string& path, const Samples& samples, int kbps) override {
    written_.insert(path);
    return kv::assetgen::writeMp3(samples, file_(path), kbps);
  }

  const std::set<std::string>& written() const { return written_; }

private:
  std::string file_(const std::string& path) const { return (root_ / path).string(); }

  std::filesystem::path root_;
  std::set<std::string> written_;
};

// Runs the jobs on a few threads; each job writes its own files, so order does not matter.
bool runAll(const std::vector<Job>& jobs, const std::filesystem::path& root) {
  std::atomic<size_t> next{0};
  std::atomic<bool> ok{true};
  std::mutex printing;
  auto worker = [&] {
    for (size_t i = next++; i < jobs.size(); i = next++) {
      FileOutput out(root);
      const bool done = jobs[i].run(out);
      const std::set<std::string> named(jobs[i].outputs.begin(), jobs[i].outputs.end());
      if (done && out.written() == named && named.size() == jobs[i].outputs.size()) continue;
      ok = false;
      std::lock_guard lock(printing);
      if (!done)
        std::fprintf(stderr, "korvalo_assetgen: %s failed: %s\n", jobs[i].name.c_str(), SDL_GetError());
      else
        std::fprintf(stderr, "korvalo_assetgen: %s wrote other files than it names\n", jobs[i].name.c_str());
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
  const std::filesystem::path root{argv[1]};
  // The slowest jobs first, so the pool does not wait on one long job at the end.
  std::vector<Job> first, second;
  kv::assetgen::addGameJobs(first, second);
  kv::assetgen::addIconJobs(first);
  for (const auto* list : {&first, &second})
    for (const Job& job : *list)
      for (const std::string& path : job.outputs) {
        std::error_code error;
        std::filesystem::create_directories((root / path).parent_path(), error);
        if (error) {
          std::fprintf(stderr, "korvalo_assetgen: cannot create the folder of %s\n", (root / path).c_str());
          return 1;
        }
      }
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
  const bool ok = runAll(first, root) && runAll(second, root);
  IMG_Quit();
  return ok ? 0 : 1;
}
