// The ball picker of the settings.
#include "app/sessionVariables.h"
#include "scenes/settings/stripPicker.h"

namespace kv {

std::unique_ptr<Scene> makeChooseBall(Services& s) {
  return makeStripPicker(s, {ui::StripKind::Ball, "Choose ball", var::ball});
}

}  // namespace kv
