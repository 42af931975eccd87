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
  // Opens FILE for the trace, made when missing but not yet emptied, so a game that does
  // not start leaves it as it was. A FIFO without a reader is waited for, until a stop
  // signal (then false, and stopSignal() says which); false too when it cannot be opened.
  bool open(const std::string& path);
  // The open file, for the checks of where it lies; -1 when none is open.
  int descriptor() const { return file_ ? fileno(file_) : -1; }
  // Empties the file just opened (a regular file: a FIFO or a device has nothing to empty),
  // once the game is sure to play.
  void startAfresh();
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
