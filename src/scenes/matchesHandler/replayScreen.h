#pragma once
// What the replay screen plays next, told through the session before it is gone to.
#include "scenes/sceneNames.h"

#include <string>

namespace kv {

class Session;

// A kept replay by its name among the documents, or a file from outside them (path, name
// empty); `back` is where the screen's way out leads.
void chooseReplay(Session& session, const std::string& name, const std::string& path, SceneName back);

}  // namespace kv
