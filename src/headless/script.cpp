#include "headless/script.h"

#include "platform/boundedJson.h"
#include "platform/engine.h"
#include "platform/trace.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <sstream>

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
  if (cx < 0 || cx > 1080 || cy < 0 || cy > 1920) return true;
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

// What is wrong with a command's words, or nothing. Every line is checked before the game
// starts, so a bad script fails whole and names its line.
std::string checkCommand(const ScriptCommand& c) {
  const auto& w = c.words;
  const std::string& cmd = w[0];
  // Word i must be a number within the bound; optional words may be absent.
  auto numbers = [&](std::initializer_list<std::pair<const char*, Bound>> args, std::size_t first,
                     std::size_t required) -> std::string {
    std::size_t i = first;
    for (const auto& [name, bound] : args) {
      if (i >= w.size()) {
        if (i - first < required) return cmd + " needs " + name;
        break;
      }
      if (!withinBound(w[i], bound)) return cmd + ": " + name + " must be " + describe(bound) + ", not " + quoted(w[i]);
      ++i;
    }
    return "";
  };
  if (cmd == "tap") return numbers({{"X", kCoordinate}, {"Y", kCoordinate}}, 1, 2);
  if (cmd == "tap-text") return w.size() < 2 ? "tap-text needs a text" : numbers({{"N", kTextIndex}}, 2, 0);
  if (cmd == "touch") {
    static const std::array<std::string_view, 4> kPhases = {"began", "moved", "ended", "cancelled"};
    if (w.size() < 2 || std::find(kPhases.begin(), kPhases.end(), w[1]) == kPhases.end())
      return "touch needs began|moved|ended|cancelled X Y [FINGER]";
    return numbers({{"X", kCoordinate}, {"Y", kCoordinate}, {"FINGER", kFinger}}, 2, 2);
  }
  if (cmd == "wheel")
    return numbers({{"X", kCoordinate}, {"Y", kCoordinate}, {"DY", kWheelNotches}, {"DX", kWheelNotches}}, 1, 3);
  if (cmd == "wait") return numbers({{"MS", kWaitMs}}, 1, 1);
  if (cmd == "frames") return numbers({{"N", kFrames}}, 1, 1);
  if (cmd == "set") {
    if (w.size() < 3) return "set needs KEY JSON";
    if (!parseBoundedJson(setValueText(c)))
      return "set: not JSON, or nested deeper than " + std::to_string(kMaxJsonDepth) + ": " + quoted(setValueText(c));
    return "";
  }
  if (cmd == "key" || cmd == "goto" || cmd == "overlay" || cmd == "screenshot")
    return w.size() < 2 ? cmd + " needs " +
                              (cmd == "key"          ? "a name"
                               : cmd == "screenshot" ? "a file"
                                                     : "a scene name")
                        : "";
  if (cmd == "print") {
    const std::string what = w.size() > 1 ? w[1] : "";
    if (what == "scene" || what == "texts" || what == "bodies" || (what == "var" && w.size() > 2)) return "";
    return "print needs scene, var KEY, texts or bodies";
  }
  if (cmd == "end-match") {
    if (w.size() > 3 && w[3] != "golden") return "end-match needs HOME AWAY [golden]";
    return numbers({{"HOME", kGoals}, {"AWAY", kGoals}}, 1, 2);
  }
  if (cmd == "mark" || cmd == "quit") return "";
  return "unknown command " + quoted(cmd);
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

bool parseScript(const std::string& text, std::vector<ScriptCommand>& out, std::string& error) {
  std::stringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    std::string trimmed = withoutComment(line);
    trimmed.erase(0, trimmed.find_first_not_of(" \t\r"));
    while (!trimmed.empty() && std::isspace(static_cast<unsigned char>(trimmed.back()))) trimmed.pop_back();
    if (trimmed.empty()) continue;
    const std::string where = "script line " + std::to_string(number) + ": ";
    // Texts reach the trace and the error messages as JSON, which holds only UTF-8.
    if (!isUtf8(trimmed)) {
      error = where + "not UTF-8 text";
      return false;
    }
    bool ok = true;
    ScriptCommand c{number, splitWords(trimmed, ok), ""};
    if (!ok) {
      error = where + "unclosed quote";
      return false;
    }
    size_t space = trimmed.find_first_of(" \t");
    if (space != std::string::npos) c.rest = trimmed.substr(trimmed.find_first_not_of(" \t", space));
    if (std::string problem = checkCommand(c); !problem.empty()) {
      error = where + problem;
      return false;
    }
    out.push_back(std::move(c));
  }
  return true;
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
    : engine_(engine), commands_(std::move(commands)) {}

void ScriptRunner::fail(const ScriptCommand& c, const std::string& message, int code) {
  std::fprintf(stderr, "korvalo: script line %d: %s\n", c.line, message.c_str());
  exitCode_ = code;
  finished_ = true;
  engine_.requestQuit();
}

void ScriptRunner::step() {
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
  while (next_ < commands_.size() && !finished_) {
    const ScriptCommand& c = commands_[next_++];
    bool goOn = execute(c);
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

bool ScriptRunner::tapText(const ScriptCommand& c) {
  if (c.words.size() < 2) {
    fail(c, "tap-text needs a text");
    return true;
  }
  double n = 1;
  if (c.words.size() > 2 && (!number(c.words[2], n) || n < 1)) {
    fail(c, "tap-text: bad index " + c.words[2]);
    return true;
  }
  int wanted = static_cast<int>(n);
  for (const Node* t : visibleTexts(engine_)) {
    if (t->text() != c.words[1] || --wanted > 0) continue;
    Bounds b = t->labelFor ? t->labelFor->bounds() : t->bounds();
    tapX_ = b.centreX();
    tapY_ = b.centreY();
    engine_.input().touch(TouchEvent::Phase::Began, tapX_, tapY_, kScriptTouchId);
    pendingTapEnd_ = true;
    return false;
  }
  fail(c, "no visible text " + quoted(c.words[1]) + (c.words.size() > 2 ? " number " + c.words[2] : ""));
  return true;
}

void ScriptRunner::printTexts() {
  for (const Node* t : visibleTexts(engine_)) {
    Bounds b = t->bounds();
    std::printf("text %s %ld %ld\n", quoted(t->text()).c_str(), std::lround(b.centreX()), std::lround(b.centreY()));
  }
}

bool ScriptRunner::execute(const ScriptCommand& c) {
  const std::string& cmd = c.words[0];
  auto arg = [&](size_t i, double& v) { return c.words.size() > i && number(c.words[i], v); };
  double x = 0, y = 0, v = 0;
  if (cmd == "tap") {
    if (!arg(1, x) || !arg(2, y)) return fail(c, "tap needs X Y"), true;
    tapX_ = static_cast<float>(x), tapY_ = static_cast<float>(y);
    engine_.input().touch(TouchEvent::Phase::Began, tapX_, tapY_, kScriptTouchId);
    pendingTapEnd_ = true;
    return false;
  }
  if (cmd == "tap-text") return tapText(c);
  if (cmd == "touch") {
    using P = TouchEvent::Phase;
    std::string phase = c.words.size() > 1 ? c.words[1] : "";
    P p = phase == "began" ? P::Began : phase == "moved" ? P::Moved : phase == "ended" ? P::Ended : P::Cancelled;
    // An optional fourth number names a second finger.
    double finger = kScriptTouchId;
    if ((p == P::Cancelled && phase != "cancelled") || !arg(2, x) || !arg(3, y) ||
        (c.words.size() > 4 && !arg(4, finger)))
      return fail(c, "touch needs began|moved|ended|cancelled X Y [FINGER]"), true;
    engine_.input().touch(p, static_cast<float>(x), static_cast<float>(y), static_cast<long>(finger));
    return true;
  }
  if (cmd == "wheel") {
    // wheel X Y DY [DX]: notches of the mouse wheel with the pointer at X, Y; up is positive.
    double dx = 0;
    if (!arg(1, x) || !arg(2, y) || !arg(3, v) || (c.words.size() > 4 && !arg(4, dx)))
      return fail(c, "wheel needs X Y DY [DX]"), true;
    engine_.input().wheel(static_cast<float>(x), static_cast<float>(y), static_cast<float>(dx), static_cast<float>(v));
    return true;
  }
  if (cmd == "key") {
    if (c.words.size() < 2) return fail(c, "key needs a name"), true;
    engine_.scenes().key(c.words[1]);
    return true;
  }
  if (cmd == "wait") {
    if (!arg(1, v) || v < 0) return fail(c, "wait needs MS"), true;
    waitUntil_ = engine_.clock().now() + v;
    return false;
  }
  if (cmd == "frames") {
    if (!arg(1, v) || v < 0) return fail(c, "frames needs N"), true;
    framesLeft_ = static_cast<long>(v);
    return framesLeft_ == 0;
  }
  if (cmd == "set") {
    if (c.words.size() < 3) return fail(c, "set needs KEY JSON"), true;
    auto parsed = parseBoundedJson(setValueText(c));
    if (!parsed) return fail(c, "set: not JSON: " + quoted(setValueText(c))), true;
    engine_.session().set(c.words[1], std::move(*parsed));
    return true;
  }
  if (cmd == "goto") {
    if (c.words.size() < 2) return fail(c, "goto needs a scene name"), true;
    engine_.scenes().gotoScene(c.words[1]);
    return true;
  }
  if (cmd == "overlay") {
    if (c.words.size() < 2) return fail(c, "overlay needs a scene name"), true;
    engine_.scenes().showOverlay(c.words[1]);
    return true;
  }
  if (cmd == "end-match") {
    // end-match HOME AWAY [golden]: the running match ends now with this score.
    double home = 0, away = 0;
    bool golden = c.words.size() > 3 && c.words[3] == "golden";
    if (!arg(1, home) || !arg(2, away) || home < 0 || away < 0 || (c.words.size() > 3 && !golden))
      return fail(c, "end-match needs HOME AWAY [golden]"), true;
    Scene* scene = engine_.scenes().current();
    if (!scene || !scene->endMatchNow(static_cast<int>(home), static_cast<int>(away), golden))
      return fail(c, "end-match: no running match that can end " + c.words[1] + " - " + c.words[2]), true;
    return true;
  }
  if (cmd == "screenshot") {
    if (c.words.size() < 2) return fail(c, "screenshot needs a file"), true;
    if (!engine_.screenshot(c.words[1])) return fail(c, "could not write " + quoted(c.words[1])), true;
    return true;
  }
  if (cmd == "print") {
    std::string what = c.words.size() > 1 ? c.words[1] : "";
    if (what == "scene") {
      std::printf("scene %s\n", engine_.scenes().currentName().c_str());
      if (engine_.scenes().overlay()) std::printf("overlay %s\n", engine_.scenes().overlayName().c_str());
    } else if (what == "var" && c.words.size() > 2) {
      auto value = engine_.session().get(c.words[2]);
      std::printf("var %s %s\n", c.words[2].c_str(), value ? jsonText(*value).c_str() : "absent");
    } else if (what == "texts") {
      printTexts();
    } else if (what == "bodies") {
      if (Scene* s = engine_.scenes().current())
        for (const std::string& line : s->describeBodies()) std::printf("%s\n", line.c_str());
    } else {
      return fail(c, "print needs scene, var KEY, texts or bodies"), true;
    }
    std::fflush(stdout);
    return true;
  }
  if (cmd == "mark") {
    // Names the part of the run that follows, in the output and in the trace.
    std::printf("mark %s\n", c.rest.c_str());
    std::fflush(stdout);
    trace().write({{"event", "mark"}, {"name", c.rest}});
    return true;
  }
  if (cmd == "quit") {
    finished_ = true;
    engine_.requestQuit();
    return false;
  }
  fail(c, "unknown command " + quoted(cmd));
  return true;
}

}  // namespace kv
