#pragma once
// What the replay screens hand each other, directly and typed: the replay the match just
// played was kept as, and the replay chosen to be watched next. The scene registry owns one
// ReplayHandOff and gives it to the match scenes, the match-end overlay, the list of
// replays and the replay screen.
#include "scenes/sceneNames.h"

#include <optional>
#include <string>

namespace kv {

// A kept replay by its name among the documents, or a file from outside them (path, name
// empty); `back` is where the screen's way out leads.
struct ReplayChoice {
  std::string name;
  std::string path;
  SceneName back = scene::replays;
};

struct ReplayHandOff {
  // Set when a match is built ("", until it is kept) and when it is kept.
  std::string lastReplay;
  // What the replay screen plays when it is next built; nothing chosen plays nothing.
  std::optional<ReplayChoice> chosen;
};

}  // namespace kv
