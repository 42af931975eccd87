// The venue picker of the settings.
#include "scenes/settings/stripPicker.h"
#include "app/sessionVariables.h"

namespace kv {

std::unique_ptr<Scene> makeChooseVenue(Services& s) {
  return makeStripPicker(s, {ui::StripKind::Venue, "Choose field", var::field});
}

}  // namespace kv
