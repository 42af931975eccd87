#pragma once
// The trace of a scripted run: one JSON object a line, stamped with the virtual time "t".
// Scene changes, overlays, audio operations and document writes report here. Callers test
// enabled() before building an event, so with no trace file open a report costs one branch.
#include <nlohmann/json.hpp>

#include <cstdio>
#include <functional>
#include <string>

namespace kv {

class Trace {
public:
  bool open(const std::string& path);
  void close();
  bool enabled() const { return file_ != nullptr; }
  // The clock whose reading stamps each line.
  void setClock(std::function<double()> now) { now_ = std::move(now); }
  void write(nlohmann::json event);
  ~Trace() { close(); }

private:
  std::FILE* file_ = nullptr;
  std::function<double()> now_;
};

Trace& trace();

}  // namespace kv
