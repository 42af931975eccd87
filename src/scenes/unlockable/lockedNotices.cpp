/*
 * Pairs thirteen unlock rules with a scene name and a message in one table. addLockedNotices()
 * reads it to register a ui::Notice factory per row, and lockedNoticeOf() reads it to find the
 * scene for a rule, so a scene it returns is one that addLockedNotices() registers.
 */
#include "scenes/unlockable/lockedNotices.h"

#include "platform/scenes.h"
#include "scenes/ui/notice.h"

#include <array>
#include <string_view>

namespace kv {
namespace {

struct LockedNotice {
  UnlockRule rule;
  SceneName scene;
  std::string_view message;
};

// The size must match the rows: a spare slot would be registered as a notice with an empty
// message.
constexpr std::array<LockedNotice, 13> kLockedNotices = {{
    {unlock::kPlay10, scene::unlockable::play10, "Play 10 matches to unlock"},
    {unlock::kWin20, scene::unlockable::win20, "Win 20 matches to unlock"},
    {unlock::kPass5Groups, scene::unlockable::pass5groups, "Pass 5 tournament group phases to unlock"},
    {unlock::kGetAPromotion, scene::unlockable::getAPromotion, "Get a league promotion to unlock"},
    {unlock::kWin50Good, scene::unlockable::win50good, "Win 50 matches against 4 star\n   teams or higher to unlock"},
    {unlock::kWinATournament, scene::unlockable::winATournament, "Win a tournament to unlock"},
    {unlock::kWin5, scene::unlockable::win5, "Win 5 matches to unlock"},
    {unlock::kPlay40, scene::unlockable::play40, "Play 40 matches to unlock"},
    {unlock::kLoseALeague, scene::unlockable::loseLeague, "Lose on league mode to unlock"},
    {unlock::kWin30VeryGood, scene::unlockable::win30veryGood,
     "Win 30 matches against 5 stars\n     teams or higher to unlock"},
    {unlock::kWinALeague, scene::unlockable::winALeague, "Win on league mode to unlock"},
    {unlock::kPlay6Star, scene::unlockable::play6star, "Play against a 6 stars team to unlock"},
    {unlock::kWin6Star, scene::unlockable::win6star, "Win against a 6 stars team to unlock"},
}};

}  // namespace

void addLockedNotices(SceneManager& scenes) {
  for (const LockedNotice& notice : kLockedNotices) {
    ui::NoticeText text{"Locked", std::string(notice.message), false};
    // The factory keeps its own copy of text, since the loop's variable is gone by the time a
    // scene is made.
    scenes.add(std::string(notice.scene),
               [text](Services& s) -> std::unique_ptr<Scene> { return std::make_unique<ui::Notice>(s, text); });
  }
}

std::optional<SceneName> lockedNoticeOf(UnlockRule rule) {
  for (const LockedNotice& notice : kLockedNotices)
    if (notice.rule == rule) return notice.scene;
  // A rule outside the table has no notice, and the caller must test for that.
  return std::nullopt;
}

}  // namespace kv
