#include "platform/storage.h"

#include "platform/trace.h"
#ifdef __EMSCRIPTEN__
#include "platform/webPage.h"
#endif

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace kv {
namespace fs = std::filesystem;

namespace {

std::optional<Json> parseFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream buffer;
  buffer << in.rdbuf();
  Json value = Json::parse(buffer.str(), nullptr, /*allow_exceptions=*/false);
  if (value.is_discarded()) return std::nullopt;
  return value;
}

bool writeAtomically(const fs::path& path, const std::string& text) {
  fs::path tmp = path;
  tmp += ".tmp";
  FILE* f = std::fopen(tmp.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  ok = (std::fflush(f) == 0) && ok;
  ok = (fsync(fileno(f)) == 0) && ok;
  ok = (std::fclose(f) == 0) && ok;
  if (ok) ok = std::rename(tmp.c_str(), path.c_str()) == 0;
  if (!ok) std::remove(tmp.c_str());
  return ok;
}

}  // namespace

Storage::Storage(std::string documentsDir, std::string resourceDir)
    : documentsDir_(std::move(documentsDir)), resourceDir_(std::move(resourceDir)) {
  std::error_code ec;
  fs::create_directories(documentsDir_, ec);
}

std::optional<Json> Storage::readDocument(const std::string& name) const {
  return parseFile(fs::path(documentsDir_) / name);
}

bool Storage::writeDocument(const std::string& name, const Json& value) const {
  bool ok = writeAtomically(fs::path(documentsDir_) / name, value.dump(4) + "\n");
  trace().write({{"event", "write"}, {"document", name}, {"ok", ok}});
#ifdef __EMSCRIPTEN__
  if (ok) persistDocuments();  // a page's files outlive it only once copied to IndexedDB
#endif
  return ok;
}

bool Storage::documentExists(const std::string& name) const {
  std::error_code ec;
  return fs::exists(fs::path(documentsDir_) / name, ec);
}

std::optional<Json> Storage::readResourceJson(const std::string& relativePath) const {
  return parseFile(fs::path(resourceDir_) / relativePath);
}

std::string Storage::resourcePath(const std::string& relativePath) const {
  return (fs::path(resourceDir_) / relativePath).string();
}

bool Storage::resourceExists(const std::string& relativePath) const {
  std::error_code ec;
  return fs::exists(fs::path(resourceDir_) / relativePath, ec);
}

std::string Storage::defaultDocumentsDir() {
#ifdef __EMSCRIPTEN__
  return "/documents/";  // mounted on IndexedDB by the page before the game starts
#endif
  char* pref = SDL_GetPrefPath("Korvalo", "Korvalo");
  std::string dir = pref ? pref : "./documents/";
  SDL_free(pref);
  return dir;
}

std::string Storage::defaultResourceDir() {
  if (char* base = SDL_GetBasePath()) {
    std::string dir = base;
    SDL_free(base);
    std::error_code ec;
    if (fs::exists(fs::path(dir) / "data" / "resetDifficult.json", ec)) return dir;
  }
  return KORVALO_SHARE_DIR;
}

}  // namespace kv
