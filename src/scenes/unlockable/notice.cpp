// The locked-item notices: one screen, thirteen messages, one scene name each.
#include "scenes/unlockable/notice.h"

#include "scenes/ui/notice.h"

#include <array>
#include <string_view>

namespace kv {
namespace {

struct LockedNotice {
  std::string_view scene;
  std::string_view message;
};

constexpr std::array<LockedNotice, 13> kLockedNotices = {{
    {"unlockable.play10", "Play 10 matches to unlock"},
    {"unlockable.win20", "Win 20 matches to unlock"},
    {"unlockable.pass5groups", "Pass 5 tournament group phases to unlock"},
    {"unlockable.getAPromotion", "Get a league promotion to unlock"},
    {"unlockable.win50good", "Win 50 matches against 4 star\n   teams or higher to unlock"},
    {"unlockable.winATournament", "Win a tournament to unlock"},
    {"unlockable.win5", "Win 5 matches to unlock"},
    {"unlockable.play40", "Play 40 matches to unlock"},
    {"unlockable.loseLeague", "Lose on league mode to unlock"},
    {"unlockable.win30veryGood", "Win 30 matches against 5 stars\n     teams or higher to unlock"},
    {"unlockable.winALeague", "Win on league mode to unlock"},
    {"unlockable.play6star", "Play against a 6 stars team to unlock"},
    {"unlockable.win6star", "Win against a 6 stars team to unlock"},
}};

}  // namespace

void addLockedNotices(SceneManager& scenes) {
  for (const LockedNotice& notice : kLockedNotices) {
    ui::NoticeText text{"Locked", std::string(notice.message), false};
    scenes.add(std::string(notice.scene),
               [text](Services& s) -> std::unique_ptr<Scene> { return std::make_unique<ui::Notice>(s, text); });
  }
}

}  // namespace kv
