// A placeholder notice for screens still to come; no screen shows it yet.
#include "scenes/ui/notice.h"

namespace kv {

std::unique_ptr<Scene> makeNotImplementedYet(Services& s) {
  return std::make_unique<ui::Notice>(
      s, ui::NoticeText{"Not implemented yet", "This screen has not been implemented yet", true});
}

}  // namespace kv
