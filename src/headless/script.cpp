#include "headless/script.h"

#include "platform/engine.h"
#include "platform/trace.h"

#include <algorithm>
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

std::string quoted(const std::string& s) { return nlohmann::json(s).dump(); }

// Cuts a line at the "#" that starts a comment: one at the start of a word, outside quotes,
// so "tap 540 960  # play" taps and tap-text "#1" still looks for "#1".
std::string withoutComment(const std::string& line) {
  bool inQuotes = false;
  for (size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (inQuotes) {
      if (c == '\\') ++i;
      else if (c == '"') inQuotes = false;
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
    bool ok = true;
    ScriptCommand c{number, splitWords(trimmed, ok), ""};
    if (!ok) {
      error = "script line " + std::to_string(number) + ": unclosed quote";
      return false;
    }
    size_t space = trimmed.find_first_of(" \t");
    if (space != std::string::npos) c.rest = trimmed.substr(trimmed.find_first_not_of(" \t", space));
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
    std::string value = c.rest.substr(c.rest.find_first_of(" \t") + 1);
    value.erase(0, value.find_first_not_of(" \t"));
    nlohmann::json parsed = nlohmann::json::parse(value, nullptr, false);
    if (parsed.is_discarded()) return fail(c, "set: not JSON: " + value), true;
    engine_.session().set(c.words[1], parsed);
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
    if (!engine_.screenshot(c.words[1])) return fail(c, "could not write " + c.words[1]), true;
    return true;
  }
  if (cmd == "print") {
    std::string what = c.words.size() > 1 ? c.words[1] : "";
    if (what == "scene") {
      std::printf("scene %s\n", engine_.scenes().currentName().c_str());
      if (engine_.scenes().overlay()) std::printf("overlay %s\n", engine_.scenes().overlayName().c_str());
    } else if (what == "var" && c.words.size() > 2) {
      auto value = engine_.session().get(c.words[2]);
      std::printf("var %s %s\n", c.words[2].c_str(), value ? value->dump().c_str() : "absent");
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
