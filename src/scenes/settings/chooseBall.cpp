// The ball picker of the settings.
#include "scenes/settings/stripPicker.h"
#include "app/sessionVariables.h"

namespace kv {

std::unique_ptr<Scene> makeChooseBall(Services& s) {
  return makeStripPicker(s, {ui::StripKind::Ball, "Choose ball", var::ball});
}

}  // namespace kv
