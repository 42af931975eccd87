/*
 * Turns a table of unlock conditions, each a counted event and the number needed, into "Locked"
 * notice scenes. Registration walks the whole table and stores a factory per scene name; the
 * lookup walks the same table from rule to scene name.
 */
#include "scenes/unlockable/notice.h"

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

using C = UnlockCount;
// The number in a rule and the one in its message are written separately and must change together:
// {C::MatchesPlayed, 10} goes with "Play 10 matches to unlock".
constexpr std::array<LockedNotice, 13> kLockedNotices = {{
    {{C::MatchesPlayed, 10}, scene::unlockable::play10, "Play 10 matches to unlock"},
    {{C::MatchesWon, 20}, scene::unlockable::win20, "Win 20 matches to unlock"},
    {{C::GroupStagesPassed, 5}, scene::unlockable::pass5groups, "Pass 5 tournament group phases to unlock"},
    {{C::LeaguePromotions, 1}, scene::unlockable::getAPromotion, "Get a league promotion to unlock"},
    {{C::WinsVsFourStarsUp, 50},
     scene::unlockable::win50good,
     "Win 50 matches against 4 star\n   teams or higher to unlock"},
    {{C::TournamentWins, 1}, scene::unlockable::winATournament, "Win a tournament to unlock"},
    {{C::MatchesWon, 5}, scene::unlockable::win5, "Win 5 matches to unlock"},
    {{C::MatchesPlayed, 40}, scene::unlockable::play40, "Play 40 matches to unlock"},
    {{C::LeagueLosses, 1}, scene::unlockable::loseLeague, "Lose on league mode to unlock"},
    {{C::WinsVsFiveStarsUp, 30},
     scene::unlockable::win30veryGood,
     "Win 30 matches against 5 stars\n     teams or higher to unlock"},
    {{C::LeagueWins, 1}, scene::unlockable::winALeague, "Win on league mode to unlock"},
    {{C::SixStarMatches, 1}, scene::unlockable::play6star, "Play against a 6 stars team to unlock"},
    {{C::SixStarWins, 1}, scene::unlockable::win6star, "Win against a 6 stars team to unlock"},
}};

}  // namespace

void addLockedNotices(SceneManager& scenes) {
  for (const LockedNotice& notice : kLockedNotices) {
    ui::NoticeText text{"Locked", std::string(notice.message), false};
    // text is captured by value because the factory outlives this turn of the loop.
    scenes.add(std::string(notice.scene),
               [text](Services& s) -> std::unique_ptr<Scene> { return std::make_unique<ui::Notice>(s, text); });
  }
}

std::optional<SceneName> lockedNoticeOf(UnlockRule rule) {
  // MatchesWon stands in two rows, with 20 and with 5, so the kind of count alone does not pick a
  // notice; the whole rule is compared.
  for (const LockedNotice& notice : kLockedNotices)
    if (notice.rule == rule) return notice.scene;
  return std::nullopt;
}

}  // namespace kv
