#pragma once
// The scripted driver: one command a line, run between frames through the same input and
// scene paths as a player's fingers. Used by end-to-end tests, screenshots and demos.
#include <cstddef>
#include <memory>
#include <string>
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

// Splits a script into commands and checks every one against the table of commands: false
// with a message naming the line for a syntax error, text that is not UTF-8, an unknown
// command or a word out of bounds.
bool parseScript(const std::string& text, std::vector<ScriptCommand>& out, std::string& error);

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
