#include "headless/script.h"

#include "platform/boundedJson.h"
#include "platform/canvas.h"
#include "platform/engine.h"
#include "platform/outputPaths.h"
#include "platform/stopSignals.h"
#include "platform/trace.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace kv {

namespace {

constexpr long kScriptTouchId = 1;

std::vector<std::string> splitWords(const std::string& line, bool& ok) {
  std::vector<std::string> words;
  ok = true;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    if (i >= line.size()) break;
    std::string word;
    if (line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        if (line[i] == '\\' && i + 1 < line.size()) {
          word += line[i + 1];
          i += 2;
        } else if (line[i] == '"') {
          closed = true;
          ++i;
          break;
        } else {
          word += line[i++];
        }
      }
      ok = ok && closed;
    } else {
      while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) word += line[i++];
    }
    words.push_back(word);
  }
  return words;
}

bool number(const std::string& s, double& out) {
  try {
    size_t used = 0;
    out = std::stod(s, &used);
    return used == s.size();
  } catch (...) {
    return false;
  }
}

bool clippedAway(const Node& node) {
  Bounds b = node.bounds();
  float cx = b.centreX(), cy = b.centreY();
  if (cx < 0 || cx > kCanvasWidth || cy < 0 || cy > kCanvasHeight) return true;
  for (const Node* p = node.parent(); p; p = p->parent())
    if (p->kind() == NodeKind::Group && p->clip && !p->bounds().contains(cx, cy)) return true;
  return false;
}

void collectTexts(const Node& node, std::vector<const Node*>& out) {
  if (!node.visible || node.alpha <= 0) return;
  if (node.kind() == NodeKind::Text && !node.text().empty() && node.fill.a > 0 && !clippedAway(node))
    out.push_back(&node);
  for (auto& child : node.children()) collectTexts(*child, out);
}

// A word as an error message shows it: quoted, and cut short, since a script may hold a
// megabyte on one line.
std::string quoted(const std::string& s) {
  constexpr std::size_t kShown = 40;
  return jsonText(s.size() > kShown ? s.substr(0, kShown) + "..." : s);
}

// The bounds of a script's numbers: far beyond any sensible script, well inside what the
// game's floats, ints and clock can carry, so a run always ends.
struct Bound {
  double least, most;
  bool whole;
};
constexpr Bound kCoordinate{-100000, 100000, false};  // canvas units, 1080 x 1920 on screen
constexpr Bound kWheelNotches{-1000, 1000, false};
constexpr Bound kTextIndex{1, 10000, true};
constexpr Bound kFinger{-1000000000, 1000000000, true};
constexpr Bound kWaitMs{0, 3600000, false};  // an hour of game time
constexpr Bound kFrames{0, 216000, true};    // an hour of frames
constexpr Bound kGoals{0, 1000, true};

std::string describe(const Bound& b) {
  auto text = [](double v) { return std::to_string(std::llround(v)); };
  return (b.whole ? "a whole number from " : "a number from ") + text(b.least) + " to " + text(b.most);
}

bool withinBound(const std::string& word, const Bound& b) {
  double v = 0;
  if (!number(word, v) || !(v >= b.least && v <= b.most)) return false;  // NaN fails too
  return !b.whole || std::floor(v) == v;
}

// The JSON value of "set KEY JSON": everything after the key.
std::string setValueText(const ScriptCommand& c) {
  std::string value = c.rest.substr(std::min(c.rest.size(), c.rest.find_first_of(" \t")));
  value.erase(0, std::min(value.size(), value.find_first_not_of(" \t")));
  return value;
}

// Cuts a line at the "#" that starts a comment: one at the start of a word, outside quotes,
// so "tap 540 960  # play" taps and tap-text "#1" still looks for "#1".
std::string withoutComment(const std::string& line) {
  bool inQuotes = false;
  for (size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (inQuotes) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inQuotes = false;
    } else if (c == '"') {
      inQuotes = true;
    } else if (c == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(line[i - 1])))) {
      return line.substr(0, i);
    }
  }
  return line;
}

}  // namespace

// A checked script as it runs: the commands, where the run stands, and the commands' actions.
class ScriptRun {
public:
  ScriptRun(Engine& engine, std::vector<ScriptCommand> commands) : engine_(engine), commands_(std::move(commands)) {}
  void step();
  bool finished() const { return finished_; }
  int exitCode() const { return exitCode_; }

  // One action a command, as the table of commands names them. Each is given words its
  // row's rule let through; false: wait for frames.
  bool tap(const ScriptCommand& c);
  bool holdingTaps();
  bool tapText(const ScriptCommand& c);
  bool touch(const ScriptCommand& c);
  bool wheel(const ScriptCommand& c);
  bool key(const ScriptCommand& c);
  bool wait(const ScriptCommand& c);
  bool frames(const ScriptCommand& c);
  bool set(const ScriptCommand& c);
  bool goTo(const ScriptCommand& c);
  bool overlay(const ScriptCommand& c);
  bool endMatch(const ScriptCommand& c);
  bool screenshot(const ScriptCommand& c);
  bool openFile(const ScriptCommand& c);
  bool print(const ScriptCommand& c);
  bool mark(const ScriptCommand& c);
  bool quit(const ScriptCommand& c);

private:
  void fail(const ScriptCommand& c, const std::string& message, int code = 2);
  void pressAt(float x, float y);
  void printTexts();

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

namespace {

// A word that must be a number within its bound, named as the usage names it.
struct NumberWord {
  const char* name;
  Bound bound;
};

// One script command. Its words follow a rule: `words` words right after the name, then
// numbers in order (the first `required` of them needed), then the row's own rule on all
// of them. Words that do not fit read "NAME needs USAGE"; a number missing or out of its
// bound is named on its own. The checker and the runner both read this table, and the
// README's list of script commands is its prose.
struct CommandRule {
  std::string_view name;
  std::string_view usage;  // what follows "needs" in the checker's message
  std::size_t words = 0;
  std::vector<NumberWord> numbers;
  std::size_t required = 0;
  bool (*fits)(const std::vector<std::string>& words) = nullptr;  // the row's own rule on its shape
  std::string (*problem)(const ScriptCommand& c) = nullptr;       // a further check with a message of its own
  bool (ScriptRun::*act)(const ScriptCommand& c) = nullptr;
};

constexpr std::array<std::string_view, 4> kTouchPhases = {"began", "moved", "ended", "cancelled"};

bool touchPhase(const std::vector<std::string>& w) {
  return std::find(kTouchPhases.begin(), kTouchPhases.end(), w[1]) != kTouchPhases.end();
}

bool goldenOrNothing(const std::vector<std::string>& w) { return w.size() <= 3 || w[3] == "golden"; }

bool printable(const std::vector<std::string>& w) {
  const std::string what = w.size() > 1 ? w[1] : "";
  return what == "scene" || what == "texts" || what == "bodies" || (what == "var" && w.size() > 2);
}

std::string jsonProblem(const ScriptCommand& c) {
  if (parseBoundedJson(setValueText(c))) return "";
  return "set: not JSON, or nested deeper than " + std::to_string(kMaxJsonDepth) + ": " + quoted(setValueText(c));
}

const std::vector<CommandRule>& commandTable() {
  // One row a command, as the README lists them: name, usage, words before the numbers,
  // the numbers, how many of them are needed, the row's own rule, a further check, action.
  // clang-format off
  static const std::vector<CommandRule> table = {
      {"tap",        "X Y", 0,
       {{"X", kCoordinate}, {"Y", kCoordinate}},
       2, nullptr, nullptr, &ScriptRun::tap},
      {"tap-text",   "a text", 1,
       {{"N", kTextIndex}},
       0, nullptr, nullptr, &ScriptRun::tapText},
      {"touch",      "began|moved|ended|cancelled X Y [FINGER]", 1,
       {{"X", kCoordinate}, {"Y", kCoordinate}, {"FINGER", kFinger}},
       2, touchPhase, nullptr, &ScriptRun::touch},
      {"wheel",      "X Y DY [DX]", 0,
       {{"X", kCoordinate}, {"Y", kCoordinate}, {"DY", kWheelNotches}, {"DX", kWheelNotches}},
       3, nullptr, nullptr, &ScriptRun::wheel},
      {"key",        "a name", 1,
       {},
       0, nullptr, nullptr, &ScriptRun::key},
      {"wait",       "MS", 0,
       {{"MS", kWaitMs}},
       1, nullptr, nullptr, &ScriptRun::wait},
      {"frames",     "N", 0,
       {{"N", kFrames}},
       1, nullptr, nullptr, &ScriptRun::frames},
      {"set",        "KEY JSON", 2,
       {},
       0, nullptr, jsonProblem, &ScriptRun::set},
      {"goto",       "a scene name", 1,
       {},
       0, nullptr, nullptr, &ScriptRun::goTo},
      {"overlay",    "a scene name", 1,
       {},
       0, nullptr, nullptr, &ScriptRun::overlay},
      {"end-match",  "HOME AWAY [golden]", 0,
       {{"HOME", kGoals}, {"AWAY", kGoals}},
       2, goldenOrNothing, nullptr, &ScriptRun::endMatch},
      {"screenshot", "a file", 1,
       {},
       0, nullptr, nullptr, &ScriptRun::screenshot},
      {"open-file",  "a file", 1,
       {},
       0, nullptr, nullptr, &ScriptRun::openFile},
      {"print",      "scene, var KEY, texts or bodies", 0,
       {},
       0, printable, nullptr, &ScriptRun::print},
      {"mark",       "", 0,
       {},
       0, nullptr, nullptr, &ScriptRun::mark},
      {"quit",       "", 0,
       {},
       0, nullptr, nullptr, &ScriptRun::quit},
  };
  // clang-format on
  return table;
}

// What is wrong with a command's words, or nothing; sets the command's row. Every line is
// checked before the game starts, so a bad script fails whole and names its line.
std::string checkCommand(ScriptCommand& c) {
  const auto& w = c.words;
  const std::vector<CommandRule>& table = commandTable();
  const auto row = std::find_if(table.begin(), table.end(), [&](const CommandRule& r) { return r.name == w[0]; });
  if (row == table.end()) return "unknown command " + quoted(w[0]);
  c.command = static_cast<std::size_t>(row - table.begin());
  const std::string name(row->name);
  if (w.size() < 1 + row->words || (row->fits && !row->fits(w))) return name + " needs " + std::string(row->usage);
  std::size_t i = 1 + row->words;
  for (std::size_t n = 0; n < row->numbers.size(); ++n, ++i) {
    const NumberWord& number = row->numbers[n];
    if (i >= w.size()) {
      if (n < row->required) return name + " needs " + number.name;
      break;
    }
    if (!withinBound(w[i], number.bound))
      return name + ": " + number.name + " must be " + describe(number.bound) + ", not " + quoted(w[i]);
  }
  return row->problem ? row->problem(c) : "";
}

}  // namespace

bool ScriptParser::add(std::string_view piece) {
  if (!error_.empty()) return false;
  bytes_ += piece.size();
  if (bytes_ > kMaxScriptBytes) {
    error_ = "the script is longer than " + std::to_string(kMaxScriptBytes) +
             " bytes (8 MiB), the most a script may hold";
    return false;
  }
  for (;;) {
    const std::size_t end = piece.find('\n');
    pending_.append(piece.substr(0, end));
    if (pending_.size() > kMaxScriptLineBytes) {
      error_ = "script line " + std::to_string(number_ + 1) + ": longer than " + std::to_string(kMaxScriptLineBytes) +
               " bytes (1 MiB), the most a line may hold";
      return false;
    }
    if (end == std::string_view::npos) return true;
    piece.remove_prefix(end + 1);
    if (!line(pending_)) return false;
    pending_.clear();
  }
}

bool ScriptParser::finish(std::vector<ScriptCommand>& out) {
  if (!error_.empty()) return false;
  if (!pending_.empty() && !line(pending_)) return false;
  pending_.clear();
  if (out.empty())
    out.swap(commands_);  // no second copy of a long script's commands
  else
    out.insert(out.end(), std::make_move_iterator(commands_.begin()), std::make_move_iterator(commands_.end()));
  commands_.clear();
  return true;
}

bool ScriptParser::line(const std::string& text) {
  const int number = ++number_;
  std::string trimmed = withoutComment(text);
  trimmed.erase(0, trimmed.find_first_not_of(" \t\r"));
  while (!trimmed.empty() && std::isspace(static_cast<unsigned char>(trimmed.back()))) trimmed.pop_back();
  if (trimmed.empty()) return true;
  const std::string where = "script line " + std::to_string(number) + ": ";
  // Texts reach the trace and the error messages as JSON, which holds only UTF-8.
  if (!isUtf8(trimmed)) {
    error_ = where + "not UTF-8 text";
    return false;
  }
  bool ok = true;
  ScriptCommand c{number, splitWords(trimmed, ok), "", 0};
  if (!ok) {
    error_ = where + "unclosed quote";
    return false;
  }
  size_t space = trimmed.find_first_of(" \t");
  if (space != std::string::npos) c.rest = trimmed.substr(trimmed.find_first_not_of(" \t", space));
  if (std::string problem = checkCommand(c); !problem.empty()) {
    error_ = where + problem;
    return false;
  }
  commands_.push_back(std::move(c));
  return true;
}

bool parseScript(const std::string& text, std::vector<ScriptCommand>& out, std::string& error) {
  ScriptParser parser;
  if (parser.add(text) && parser.finish(out)) return true;
  error = parser.error();
  return false;
}

bool readScript(const std::string& path, std::vector<ScriptCommand>& out, std::string& error) {
  // Without blocking, so a FIFO with no writer yet opens at once; its wait is the poll below.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    error = "cannot read script " + path + " (" + std::strerror(errno) + ")";
    return false;
  }
  ScriptParser parser;
  std::vector<char> buffer(64 * 1024);
  bool ended = false;
  while (!ended) {
    // A FIFO's reader is told of no hang-up before a writer came, so this waits for one;
    // a file or a device is always ready.
    if (!waitUnlessStopped(fd, POLLIN)) break;
    const ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n < 0) {
      error = "cannot read script " + path + " (" + std::strerror(errno) + ")";
      break;
    }
    ended = n == 0;
    if (!ended && !parser.add(std::string_view(buffer.data(), static_cast<std::size_t>(n)))) break;
  }
  ::close(fd);
  if (ended && parser.finish(out)) return true;
  if (error.empty() && !stopSignal()) error = parser.error();
  return false;
}

std::vector<std::string> scriptCommandNames() {
  std::vector<std::string> names;
  for (const CommandRule& row : commandTable()) names.emplace_back(row.name);
  return names;
}

std::vector<const Node*> visibleTexts(Engine& engine) {
  std::vector<const Node*> texts;
  for (Node* layer : engine.scenes().layers()) collectTexts(*layer, texts);
  std::stable_sort(texts.begin(), texts.end(), [](const Node* a, const Node* b) {
    Bounds ba = a->bounds(), bb = b->bounds();
    long ya = std::lround(ba.centreY()), yb = std::lround(bb.centreY());
    if (ya != yb) return ya < yb;
    return ba.centreX() < bb.centreX();
  });
  return texts;
}

ScriptRunner::ScriptRunner(Engine& engine, std::vector<ScriptCommand> commands)
    : run_(std::make_unique<ScriptRun>(engine, std::move(commands))) {}
ScriptRunner::~ScriptRunner() = default;
void ScriptRunner::step() { run_->step(); }
bool ScriptRunner::finished() const { return run_->finished(); }
int ScriptRunner::exitCode() const { return run_->exitCode(); }

void ScriptRun::fail(const ScriptCommand& c, const std::string& message, int code) {
  std::fprintf(stderr, "korvalo: script line %d: %s\n", c.line, message.c_str());
  exitCode_ = code;
  finished_ = true;
  engine_.requestQuit();
}

void ScriptRun::step() {
  if (finished_) return;
  if (pendingTapEnd_) {
    pendingTapEnd_ = false;
    engine_.input().touch(TouchEvent::Phase::Ended, tapX_, tapY_, kScriptTouchId);
  }
  if (framesLeft_ > 0 && --framesLeft_ > 0) return;
  if (waitUntil_ >= 0) {
    if (engine_.clock().now() + 1e-6 < waitUntil_) return;
    waitUntil_ = -1;
  }
  const std::vector<CommandRule>& table = commandTable();
  while (next_ < commands_.size() && !finished_) {
    const ScriptCommand& c = commands_[next_++];
    bool goOn = (this->*table[c.command].act)(c);
    if (!engine_.scenes().failure().empty() && !finished_) {
      fail(c, engine_.scenes().failure(), 3);
      return;
    }
    if (!goOn) return;
  }
  if (next_ >= commands_.size() && !finished_ && framesLeft_ == 0 && waitUntil_ < 0 && !pendingTapEnd_) {
    finished_ = true;
    engine_.requestQuit();
  }
}

namespace {
// A number word the command's rule let through, read as the checker read it.
double numberAt(const ScriptCommand& c, std::size_t i) {
  double v = 0;
  number(c.words[i], v);
  return v;
}
}  // namespace

// A finger down now and up at the start of the next frame.
void ScriptRun::pressAt(float x, float y) {
  tapX_ = x;
  tapY_ = y;
  engine_.input().touch(TouchEvent::Phase::Began, tapX_, tapY_, kScriptTouchId);
  pendingTapEnd_ = true;
}

// A scripted tap waits, frame by frame, for the screen to take taps, as a player's would.
bool ScriptRun::holdingTaps() {
  if (engine_.input().takesTaps()) return false;
  --next_;  // the same command again next frame
  return true;
}

bool ScriptRun::tap(const ScriptCommand& c) {
  if (holdingTaps()) return false;
  pressAt(static_cast<float>(numberAt(c, 1)), static_cast<float>(numberAt(c, 2)));
  return false;
}

bool ScriptRun::tapText(const ScriptCommand& c) {
  if (holdingTaps()) return false;
  int wanted = c.words.size() > 2 ? static_cast<int>(numberAt(c, 2)) : 1;
  for (const Node* t : visibleTexts(engine_)) {
    if (t->text() != c.words[1] || --wanted > 0) continue;
    Bounds b = t->labelFor ? t->labelFor->bounds() : t->bounds();
    pressAt(b.centreX(), b.centreY());
    return false;
  }
  fail(c, "no visible text " + quoted(c.words[1]) + (c.words.size() > 2 ? " number " + c.words[2] : ""));
  return true;
}

bool ScriptRun::touch(const ScriptCommand& c) {
  using P = TouchEvent::Phase;
  const std::string& phase = c.words[1];
  const P p = phase == "began" ? P::Began : phase == "moved" ? P::Moved : phase == "ended" ? P::Ended : P::Cancelled;
  // An optional fourth number names a second finger.
  const long finger = c.words.size() > 4 ? static_cast<long>(numberAt(c, 4)) : kScriptTouchId;
  engine_.input().touch(p, static_cast<float>(numberAt(c, 2)), static_cast<float>(numberAt(c, 3)), finger);
  return true;
}

bool ScriptRun::wheel(const ScriptCommand& c) {
  // Notches of the mouse wheel with the pointer at X, Y; up is positive.
  const double dx = c.words.size() > 4 ? numberAt(c, 4) : 0;
  engine_.input().wheel(static_cast<float>(numberAt(c, 1)), static_cast<float>(numberAt(c, 2)), static_cast<float>(dx),
                        static_cast<float>(numberAt(c, 3)));
  return true;
}

bool ScriptRun::key(const ScriptCommand& c) {
  engine_.scenes().key(c.words[1]);
  return true;
}

bool ScriptRun::wait(const ScriptCommand& c) {
  waitUntil_ = engine_.clock().now() + numberAt(c, 1);
  return false;
}

bool ScriptRun::frames(const ScriptCommand& c) {
  framesLeft_ = static_cast<long>(numberAt(c, 1));
  return framesLeft_ == 0;
}

bool ScriptRun::set(const ScriptCommand& c) {
  if (!engine_.session().setJson(c.words[1], std::move(*parseBoundedJson(setValueText(c)))))
    fail(c, "set: " + quoted(c.words[1]) + " is no session variable");
  return true;
}

bool ScriptRun::goTo(const ScriptCommand& c) {
  engine_.scenes().gotoScene(c.words[1]);
  return true;
}

bool ScriptRun::overlay(const ScriptCommand& c) {
  engine_.scenes().showOverlay(c.words[1]);
  return true;
}

bool ScriptRun::endMatch(const ScriptCommand& c) {
  // The running match ends now with this score.
  const bool golden = c.words.size() > 3;
  Scene* scene = engine_.scenes().current();
  if (!scene || !scene->endMatchNow(static_cast<int>(numberAt(c, 1)), static_cast<int>(numberAt(c, 2)), golden))
    fail(c, "end-match: no running match that can end " + c.words[1] + " - " + c.words[2]);
  return true;
}

bool ScriptRun::openFile(const ScriptCommand& c) {
  // As the browser's file picker hands a chosen file to the scene being shown.
  engine_.scenes().fileOpened(c.words[1]);
  return true;
}

bool ScriptRun::screenshot(const ScriptCommand& c) {
  const std::string& path = c.words[1];
  // A picture never replaces a document or a replay of the folder in use.
  if (const auto file = identityOf(path)) {
    if (std::string document = documentThatIs(engine_.storage().documentsDir(), *file); !document.empty()) {
      fail(c, "screenshot: " + quoted(path) + " is the document " + document + " of the folder in use");
      return true;
    }
  }
  if (!engine_.screenshot(path)) fail(c, "could not write " + quoted(path));
  return true;
}

// Each text whole, as JSON: a script reads a notice or the help text from here. Only an
// error message's echo of a script's own words is cut short.
void ScriptRun::printTexts() {
  for (const Node* t : visibleTexts(engine_)) {
    Bounds b = t->bounds();
    std::printf("text %s %ld %ld\n", jsonText(t->text()).c_str(), std::lround(b.centreX()), std::lround(b.centreY()));
  }
}

bool ScriptRun::print(const ScriptCommand& c) {
  const std::string& what = c.words[1];
  if (what == "scene") {
    std::printf("scene %s\n", engine_.scenes().currentName().c_str());
    if (engine_.scenes().overlay()) std::printf("overlay %s\n", engine_.scenes().overlayName().c_str());
  } else if (what == "var") {
    auto value = engine_.session().json(c.words[2]);
    std::printf("var %s %s\n", c.words[2].c_str(), value ? jsonText(*value).c_str() : "absent");
  } else if (what == "texts") {
    printTexts();
  } else if (what == "bodies") {
    if (Scene* s = engine_.scenes().current())
      for (const std::string& line : s->describeBodies()) std::printf("%s\n", line.c_str());
  }
  std::fflush(stdout);
  return true;
}

bool ScriptRun::mark(const ScriptCommand& c) {
  // Names the part of the run that follows, in the output and in the trace.
  std::printf("mark %s\n", c.rest.c_str());
  std::fflush(stdout);
  trace().write({{"event", "mark"}, {"name", c.rest}});
  return true;
}

bool ScriptRun::quit(const ScriptCommand&) {
  finished_ = true;
  engine_.requestQuit();
  return false;
}

}  // namespace kv
