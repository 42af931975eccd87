#pragma once
// The scripted driver: one command a line, run between frames through the same input and
// scene paths as a player's fingers. Used by end-to-end tests, screenshots and demos.
#include <string>
#include <vector>

namespace kv {

class Engine;
class Node;

struct ScriptCommand {
  int line = 0;
  std::vector<std::string> words;  // the command and its arguments, quotes removed
  std::string rest;                // everything after the command word (for JSON values)
};

// Splits a script into commands and checks every one: false with a message naming the line
// for a syntax error, text that is not UTF-8, an unknown command or a word out of bounds.
bool parseScript(const std::string& text, std::vector<ScriptCommand>& out, std::string& error);

class ScriptRunner {
public:
  ScriptRunner(Engine& engine, std::vector<ScriptCommand> commands);
  // Runs commands until one needs frames to pass; called at the start of every frame.
  void step();
  bool finished() const { return finished_; }
  // 0 when all went well; 2 for a bad command or a failed tap-text; 3 for a failed scene change.
  int exitCode() const { return exitCode_; }

private:
  bool execute(const ScriptCommand& c);  // false: wait for frames
  void fail(const ScriptCommand& c, const std::string& message, int code = 2);
  void printTexts();
  bool tapText(const ScriptCommand& c);

  Engine& engine_;
  std::vector<ScriptCommand> commands_;
  size_t next_ = 0;
  bool finished_ = false;
  int exitCode_ = 0;
  // A command in progress over several frames.
  double waitUntil_ = -1;
  long framesLeft_ = 0;
  bool pendingTapEnd_ = false;
  float tapX_ = 0, tapY_ = 0;
};

// Visible texts in reading order: top to bottom, then left to right.
std::vector<const Node*> visibleTexts(Engine& engine);

}  // namespace kv
