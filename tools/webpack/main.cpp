// Stages the resources of the browser build: copies data/, Images/ and Audio/ from a desktop
// build folder and re-encodes every large opaque PNG (the venue pictures and their samples,
// full of fine texture that PNG cannot shrink) as JPEG under the same name. SDL_image tells
// the formats apart by their first bytes, so the game reads the same paths either way; the
// download of the page shrinks by about four fifths.
//
// Usage: korvalo_webpack FROM_BUILD_DIR TO_DIR
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr std::uintmax_t kReencodeFrom = 64 * 1024;  // bytes; small pictures stay as drawn
constexpr int kJpegQuality = 70;

bool isOpaquePng(const fs::path& file, SDL_Surface*& image) {
  if (file.extension() != ".png") return false;
  image = IMG_Load(file.c_str());
  if (!image) return false;
  if (image->format->Amask == 0 && !SDL_HasColorKey(image)) return true;
  SDL_FreeSurface(image);
  image = nullptr;
  return false;
}

bool stage(const fs::path& from, const fs::path& to, std::uintmax_t& before, std::uintmax_t& after) {
  for (const auto& entry : fs::recursive_directory_iterator(from)) {
    fs::path target = to / fs::relative(entry.path(), from);
    if (entry.is_directory()) {
      fs::create_directories(target);
      continue;
    }
    if (entry.path().filename().string().starts_with("LICENSE")) continue;  // shipped beside the page
    std::uintmax_t size = entry.file_size();
    before += size;
    SDL_Surface* image = nullptr;
    if (size >= kReencodeFrom && isOpaquePng(entry.path(), image)) {
      bool ok = IMG_SaveJPG(image, target.c_str(), kJpegQuality) == 0;
      SDL_FreeSurface(image);
      if (!ok) {
        std::fprintf(stderr, "korvalo_webpack: cannot write %s: %s\n", target.c_str(), SDL_GetError());
        return false;
      }
    } else {
      fs::copy_file(entry.path(), target, fs::copy_options::overwrite_existing);
    }
    after += fs::file_size(target);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: korvalo_webpack FROM_BUILD_DIR TO_DIR\n");
    return 2;
  }
  fs::path from = argv[1], to = argv[2];
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
  std::uintmax_t before = 0, after = 0;
  std::error_code ec;
  fs::remove_all(to, ec);
  for (const char* folder : {"data", "Images", "Audio"}) {
    fs::create_directories(to / folder);
    if (!fs::exists(from / folder) || !stage(from / folder, to / folder, before, after)) {
      std::fprintf(stderr, "korvalo_webpack: no complete %s in %s\n", folder, from.c_str());
      return 1;
    }
  }
  IMG_Quit();
  std::printf("korvalo_webpack: %ju KB of resources staged as %ju KB\n", before / 1024, after / 1024);
  return 0;
}
