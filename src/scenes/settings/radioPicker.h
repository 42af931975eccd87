#pragma once
// The settings' radio pickers: an overlay of options for one session variable, stored with
// the rest of the quick-play settings on "Accept".
#include "platform/scenes.h"
#include "platform/session.h"

#include <memory>
#include <string>
#include <vector>

namespace kv {

struct RadioPickerSetup {
  std::string title;
  SessionKey<std::string> variable;
  std::vector<std::string> options;
  float panelHeight;  // fraction of the screen's height
};

std::unique_ptr<Scene> makeRadioPicker(Services& s, RadioPickerSetup setup);

}  // namespace kv
