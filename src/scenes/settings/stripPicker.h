#pragma once
// The settings' venue and ball pickers: a strip of entries, locks re-read on every
// showing, and "Accept" that stores the choice with the rest of the quick-play settings.
#include "platform/scenes.h"
#include "platform/session.h"
#include "scenes/ui/entryStrip.h"

#include <memory>
#include <string>

namespace kv {

struct StripPickerSetup {
  ui::StripKind kind;
  std::string title;
  SessionKey<std::string> variable;
};

std::unique_ptr<Scene> makeStripPicker(Services& s, StripPickerSetup setup);

}  // namespace kv
