// The mode picker of the settings.
#include "app/sessionVariables.h"
#include "app/settings.h"
#include "scenes/settings/radioPicker.h"

namespace kv {

std::unique_ptr<Scene> makeChooseMode(Services& s) {
  return makeRadioPicker(s, {"Choose mode", var::mode, {kModes.begin(), kModes.end()}, 0.35f});
}

}  // namespace kv
