// The generator as the browser's page runs it, in a worker, so that a phone makes the
// pictures and sounds instead of downloading them. The page reads the list of jobs, asks for
// one at a time by its number and takes what it made from memory: pictures as 8-bit RGBA
// with the form to keep them in, sounds as WAV (SDL_mixer tells the forms apart by their
// first bytes, so the game reads the same paths as on the desktop).

#include <emscripten.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "assets.h"

namespace kv::assetgen {

namespace {

// How the page keeps a made resource.
enum class Kind : int { png = 0, jpeg = 1, wav = 2 };

// Opaque pictures this large are kept as JPEG: a phone's memory and storage notice 3 MB of
// PNG a venue, nobody sees the difference at this quality.
constexpr long kJpegFromPixels = 300L * 500;
constexpr int kLargePictureQuality = 90;

struct Made {
  std::string path;
  Kind kind = Kind::png;
  int width = 0, height = 0, quality = 0;
  std::vector<unsigned char> bytes;
};

void put16(std::vector<unsigned char>& b, unsigned v) {
  b.push_back(static_cast<unsigned char>(v & 0xff));
  b.push_back(static_cast<unsigned char>((v >> 8) & 0xff));
}
void put32(std::vector<unsigned char>& b, std::uint32_t v) {
  put16(b, v & 0xffff);
  put16(b, v >> 16);
}

// 16-bit mono PCM at kSampleRate.
std::vector<unsigned char> wav(const Samples& samples) {
  std::vector<unsigned char> b;
  const auto data = static_cast<std::uint32_t>(samples.size() * 2);
  b.reserve(44 + data);
  for (char c : std::string("RIFF")) b.push_back(static_cast<unsigned char>(c));
  put32(b, 36 + data);
  for (char c : std::string("WAVEfmt ")) b.push_back(static_cast<unsigned char>(c));
  put32(b, 16);
  put16(b, 1);  // PCM
  put16(b, 1);  // mono
  put32(b, kSampleRate);
  put32(b, kSampleRate * 2);
  put16(b, 2);
  put16(b, 16);
  for (char c : std::string("data")) b.push_back(static_cast<unsigned char>(c));
  put32(b, data);
  for (float s : samples) {
    const long v = std::lround(std::fmax(-1.0f, std::fmin(1.0f, s)) * 32767.0f);
    put16(b, static_cast<unsigned>(static_cast<std::uint16_t>(static_cast<std::int16_t>(v))));
  }
  return b;
}

class MemoryOutput : public Output {
public:
  bool png(const std::string& path, const Canvas& picture) override {
    auto bytes = picture.toBytes();
    const bool opaque = allOpaque(bytes);
    const bool large = static_cast<long>(picture.width()) * picture.height() >= kJpegFromPixels;
    made.push_back({path, opaque && large ? Kind::jpeg : Kind::png, picture.width(), picture.height(),
                    kLargePictureQuality, std::move(bytes)});
    return true;
  }
  bool jpeg(const std::string& path, const Canvas& picture, int quality) override {
    made.push_back({path, Kind::jpeg, picture.width(), picture.height(), quality, picture.toOpaqueBytes()});
    return true;
  }
  bool sound(const std::string& path, const Samples& samples, int) override {
    made.push_back({path, Kind::wav, 0, 0, 0, wav(samples)});
    return true;
  }
  std::vector<Made> made;
};

std::vector<Job>& jobs() {
  static std::vector<Job> all = [] {
    std::vector<Job> first, second;
    addGameJobs(first, second);
    first.insert(first.end(), second.begin(), second.end());
    return first;
  }();
  return all;
}

MemoryOutput& lastRun() {
  static MemoryOutput out;
  return out;
}

std::string quoted(const std::string& text) {
  std::string q = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') q += '\\';
    q += c;
  }
  return q + "\"";
}

const Made* made(int i) {
  const auto& all = lastRun().made;
  return i >= 0 && static_cast<size_t>(i) < all.size() ? &all[static_cast<size_t>(i)] : nullptr;
}

}  // namespace

}  // namespace kv::assetgen

using kv::assetgen::made;

extern "C" {

// Every job as JSON: [["name", ["path", ...]], ...], in the order they are best run.
EMSCRIPTEN_KEEPALIVE const char* korvalo_paint_jobs() {
  static std::string list = [] {
    std::string s = "[";
    for (const auto& job : kv::assetgen::jobs()) {
      if (s.size() > 1) s += ",";
      s += "[" + kv::assetgen::quoted(job.name) + ",[";
      for (size_t i = 0; i < job.outputs.size(); ++i) s += (i ? "," : "") + kv::assetgen::quoted(job.outputs[i]);
      s += "]]";
    }
    return s + "]";
  }();
  return list.c_str();
}

// Runs one job; gives how many resources it made (read them with the calls below), or -1.
EMSCRIPTEN_KEEPALIVE int korvalo_paint_run(int index) {
  auto& all = kv::assetgen::jobs();
  kv::assetgen::lastRun().made.clear();
  if (index < 0 || static_cast<size_t>(index) >= all.size()) return -1;
  if (!all[static_cast<size_t>(index)].run(kv::assetgen::lastRun())) return -1;
  return static_cast<int>(kv::assetgen::lastRun().made.size());
}

EMSCRIPTEN_KEEPALIVE const char* korvalo_paint_path(int i) { return made(i) ? made(i)->path.c_str() : ""; }
// 0: keep as PNG, 1: as JPEG at korvalo_paint_quality, 2: the bytes are a WAV file.
EMSCRIPTEN_KEEPALIVE int korvalo_paint_kind(int i) { return made(i) ? static_cast<int>(made(i)->kind) : -1; }
EMSCRIPTEN_KEEPALIVE int korvalo_paint_width(int i) { return made(i) ? made(i)->width : 0; }
EMSCRIPTEN_KEEPALIVE int korvalo_paint_height(int i) { return made(i) ? made(i)->height : 0; }
EMSCRIPTEN_KEEPALIVE int korvalo_paint_quality(int i) { return made(i) ? made(i)->quality : 0; }
EMSCRIPTEN_KEEPALIVE const unsigned char* korvalo_paint_bytes(int i) {
  return made(i) ? made(i)->bytes.data() : nullptr;
}
EMSCRIPTEN_KEEPALIVE int korvalo_paint_size(int i) { return made(i) ? static_cast<int>(made(i)->bytes.size()) : 0; }
}
