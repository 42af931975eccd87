/*
 * Appends events to one process-wide trace file as JSON lines, flushing each so that a run that
 * dies keeps what it had reported.
 */
#include "platform/trace.h"

#include "platform/boundedJson.h"

#include <cmath>

namespace kv {

Trace& trace() {
  static Trace instance;
  return instance;
}

bool Trace::open(const std::string& path) {
  close();
  file_ = std::fopen(path.c_str(), "w");
  return file_ != nullptr;
}

void Trace::close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

void Trace::write(nlohmann::json event) {
  if (!file_) return;
  // The event is merged last, so a "t" of its own replaces this stamp.
  nlohmann::json line = {{"t", now_ ? std::round(now_() * 1000) / 1000 : 0.0}};
  line.update(event);
  std::string text = jsonText(line);
  std::fprintf(file_, "%s\n", text.c_str());
  std::fflush(file_);
}

}  // namespace kv
