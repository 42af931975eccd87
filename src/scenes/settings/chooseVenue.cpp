// The venue picker of the settings.
#include "app/sessionVariables.h"
#include "scenes/settings/stripPicker.h"

namespace kv {

std::unique_ptr<Scene> makeChooseVenue(Services& s) {
  return makeStripPicker(s, {ui::StripKind::Venue, "Choose field", var::field});
}

}  // namespace kv
