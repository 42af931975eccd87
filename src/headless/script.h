#pragma once
// The scripted driver: one command a line, run between frames through the same input and
// scene paths as a player's fingers. Used by end-to-end tests, screenshots and demos.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

class Engine;
class Node;
class ScriptRun;

struct ScriptCommand {
  int line = 0;
  std::vector<std::string> words;  // the command and its arguments, quotes removed
  std::string rest;                // everything after the command word (for JSON values)
  std::size_t command = 0;         // its row in the table of commands, set by the parser
};

// What a script may hold: far more than any test, demo or monkey run writes, little enough
// that a script checked whole before the run starts stays small in memory, and a stream
// that never ends (a device, a pipe that keeps on writing) is refused rather than read on.
inline constexpr std::size_t kMaxScriptBytes = std::size_t{8} << 20;      // 8 MiB
inline constexpr std::size_t kMaxScriptLineBytes = std::size_t{1} << 20;  // 1 MiB

// Checks a script as it arrives, a piece at a time: each line is checked and kept as a
// command as soon as it is whole, so only the commands and the one line being read are
// held (comments and blank lines cost nothing).
class ScriptParser {
public:
  // False once a line is bad or a bound is crossed; error() then says which, and later
  // pieces are ignored.
  bool add(std::string_view piece);
  // Checks the last line (one without a newline) and hands over the commands.
  bool finish(std::vector<ScriptCommand>& out);
  const std::string& error() const { return error_; }

private:
  bool line(const std::string& text);

  std::string pending_;
  std::size_t bytes_ = 0;
  int number_ = 0;
  std::vector<ScriptCommand> commands_;
  std::string error_;
};

// Splits a script into commands and checks every one against the table of commands: false
// with a message naming the line for a syntax error, text that is not UTF-8, an unknown
// command or a word out of bounds, or naming the bound a script or a line is over.
bool parseScript(const std::string& text, std::vector<ScriptCommand>& out, std::string& error);

// Reads and checks the script at `path`: a file, a FIFO or a pipe (/dev/stdin), as a
// stream within the bounds above. Waits for a FIFO's writer and a pipe's next line, but a
// stop signal ends the wait: then false with an empty error (stopSignal() says which).
bool readScript(const std::string& path, std::vector<ScriptCommand>& out, std::string& error);

// The names of the commands, in the table's order.
std::vector<std::string> scriptCommandNames();

class ScriptRunner {
public:
  // Commands as parseScript checked them.
  ScriptRunner(Engine& engine, std::vector<ScriptCommand> commands);
  ~ScriptRunner();
  // Runs commands until one needs frames to pass; called at the start of every frame.
  void step();
  bool finished() const;
  // 0 when all went well; 2 for a bad command or a failed tap-text; 3 for a failed scene change.
  int exitCode() const;

private:
  std::unique_ptr<ScriptRun> run_;
};

// Visible texts in reading order: top to bottom, then left to right.
std::vector<const Node*> visibleTexts(Engine& engine);

}  // namespace kv
