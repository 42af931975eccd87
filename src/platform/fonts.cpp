#include "platform/fonts.h"

#include <SDL.h>
#include <SDL_ttf.h>
#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif

#include <algorithm>
#include <filesystem>

namespace kv {

namespace {

#ifdef __EMSCRIPTEN__
// A browser has no font files for the page: the web build packs this one.
constexpr const char* kFallbackFont = "/fonts/DejaVuSans.ttf";

std::string findSansSerif() { return kFallbackFont; }
std::string ownFont(const std::string&) { return {}; }
#else
// Looking the system's face up starts fontconfig, which reads its whole configuration and
// cache: two fifths of start-up. The game's own copy needs none of it.
std::string ownFont(const std::string& resourceDir) {
  if (resourceDir.empty()) return {};
  std::error_code ec;
  const std::filesystem::path own = std::filesystem::path(resourceDir) / "Fonts" / "DejaVuSans.ttf";
  return std::filesystem::is_regular_file(own, ec) ? own.string() : std::string();
}

constexpr const char* kFallbackFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::string findSansSerif() {
  std::string found;
  if (FcInit()) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
      FcChar8* file = nullptr;
      // The string belongs to the match, so it is copied before the pattern is destroyed.
      if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) found = reinterpret_cast<char*>(file);
      FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    FcFini();  // one lookup a run: give fontconfig's caches back now
  }
  std::error_code ec;
  // TTF cannot read every format fontconfig may offer; keep to TrueType/OpenType files.
  bool usable = !found.empty() && std::filesystem::exists(found, ec) &&
                (found.ends_with(".ttf") || found.ends_with(".otf") || found.ends_with(".TTF"));
  return usable ? found : kFallbackFont;
}
#endif

}  // namespace

bool Fonts::open(const std::string& resourceDir) {
  if (ready_) return true;
  if (!TTF_WasInit() && TTF_Init() != 0) return false;
  path_ = ownFont(resourceDir);
  if (path_.empty()) path_ = findSansSerif();
  ready_ = true;
  return true;
}

void Fonts::close() {
  for (auto& [size, f] : fonts_)
    if (f) TTF_CloseFont(f);
  fonts_.clear();
  // The faces' bytes only once no font reads them.
  for (Face* face : {&own_, &fallback_}) {
    SDL_free(face->bytes);
    *face = Face{};
  }
  ready_ = false;
}

// Every size reads its face from one copy of the file in memory: FreeType reads a glyph a
// few bytes at a time, and in a browser each read of a file is a call out to the page.
TTF_Font* Fonts::openFace(Face& face, const char* path, int size) {
  if (!face.read) {
    face.read = true;
    std::size_t bytes = 0;
    face.bytes = SDL_LoadFile(path, &bytes);
    face.size = bytes;
  }
  if (!face.bytes || face.size == 0 || face.size > static_cast<std::size_t>(SDL_MAX_SINT32)) return nullptr;
  SDL_RWops* in = SDL_RWFromConstMem(face.bytes, static_cast<int>(face.size));
  return in ? TTF_OpenFontRW(in, /*freesrc=*/1, size) : nullptr;
}

TTF_Font* Fonts::font(int size) {
  if (!ready_) return nullptr;
  auto it = fonts_.find(size);
  if (it != fonts_.end()) return it->second;
  TTF_Font* f = openFace(own_, path_.c_str(), size);
  if (!f && path_ != kFallbackFont) f = openFace(fallback_, kFallbackFont, size);
  fonts_[size] = f;
  return f;
}

void Fonts::measure(const std::string& text, int size, float& w, float& h) {
  TTF_Font* f = font(size);
  int widest = 0, count = 0;
  // Line by line (a last newline opens no line of its own); no string streams, which bring
  // the whole of the locales into the browser's code.
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    const std::string line = text.substr(at, end - at);
    at = end + 1;
    int lw = 0, lh = 0;
    if (f && !line.empty())
      TTF_SizeUTF8(f, line.c_str(), &lw, &lh);
    else if (!f)
      lw = static_cast<int>(line.size() * size * 0.55f);
    widest = std::max(widest, lw);
    ++count;
  }
  if (!text.empty() && text.back() == '\n') ++count;
  int skip = f ? TTF_FontLineSkip(f) : static_cast<int>(size * 1.17f);
  w = static_cast<float>(widest);
  h = static_cast<float>(std::max(count, 1) * skip);
}

}  // namespace kv
