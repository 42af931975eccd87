#pragma once
// Every scene's name, spelled once. Scenes lead to each other by these constants and the
// scene helpers take nothing else, so a name that does not exist does not compile. The
// rule code below the scenes returns what should happen next and the scenes map it to one
// of these. Scripts and tests name the same scenes by the same text (`goto
// tournamentHandler.groupsView`, `print scene`).
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace kv {

// A registered scene's name; made only here, at compile time.
class SceneName {
public:
  explicit consteval SceneName(const char* text) : text_(text) {}
  constexpr std::string_view view() const { return text_; }
  // The scene manager and the trace take names as text.
  operator std::string() const { return text_; }
  friend constexpr bool operator==(SceneName a, SceneName b) { return a.view() == b.view(); }

private:
  const char* text_;
};

namespace scene {

inline constexpr SceneName mainMenu{"mainMenu"};
inline constexpr SceneName playMenu{"playMenu"};
inline constexpr SceneName chooseTeams{"chooseTeams"};
inline constexpr SceneName twoPlayers{"twoPlayers"};  // the two-player team pick
inline constexpr SceneName help{"help"};
inline constexpr SceneName info{"info"};
inline constexpr SceneName progress{"progress"};
inline constexpr SceneName notImplementedYet{"notImplementedYet"};
inline constexpr SceneName settingsHub{"settings"};
// The notice of a write that failed, over whatever scene the step led to.
inline constexpr SceneName notSaved{"notSaved"};
// Over the main menu at start-up: the progress record did not read and was started again.
inline constexpr SceneName progressDamaged{"progressDamaged"};
inline constexpr SceneName replays{"replays"};  // the kept replays

namespace settings {
inline constexpr SceneName chooseMode{"settings.chooseMode"};
inline constexpr SceneName winCondition{"settings.winCondition"};
inline constexpr SceneName chooseVenue{"settings.chooseVenue"};
inline constexpr SceneName chooseBall{"settings.chooseBall"};
inline constexpr SceneName setTeamsQuality{"settings.setTeamsQuality"};
inline constexpr SceneName soundOptions{"settings.soundOptions"};
}  // namespace settings

namespace matchesHandler {
inline constexpr SceneName standardMatch{"matchesHandler.standardMatch"};
inline constexpr SceneName twoVsTwoMatch{"matchesHandler.2vs2Match"};
inline constexpr SceneName halflineMatch{"matchesHandler.halflineMatch"};
inline constexpr SceneName pause{"matchesHandler.pause"};
inline constexpr SceneName matchEnd{"matchesHandler.matchEnd"};
inline constexpr SceneName replay{"matchesHandler.replay"};  // a kept match watched again
// The three match scenes (scene::matchOf in scenes/nextScene.h gives the one of a mode).
inline constexpr std::array<SceneName, 3> kMatches = {standardMatch, twoVsTwoMatch, halflineMatch};
}  // namespace matchesHandler

namespace tournamentHandler {
inline constexpr SceneName tournament{"tournamentHandler.tournament"};  // the hub
inline constexpr SceneName noTournament{"tournamentHandler.noTournament"};
inline constexpr SceneName continueHandler{"tournamentHandler.continueHandler"};
inline constexpr SceneName chooseMode{"tournamentHandler.chooseMode"};
inline constexpr SceneName winCondition{"tournamentHandler.winCondition"};
inline constexpr SceneName chooseVenue{"tournamentHandler.chooseVenue"};
inline constexpr SceneName chooseBall{"tournamentHandler.chooseBall"};
inline constexpr SceneName chooseTeam{"tournamentHandler.chooseTeam"};
inline constexpr SceneName createTournament{"tournamentHandler.createTournament"};
inline constexpr SceneName groupsView{"tournamentHandler.groupsView"};
inline constexpr SceneName simulateRound{"tournamentHandler.simulateRound"};
inline constexpr SceneName groupsResult{"tournamentHandler.groupsResult"};
inline constexpr SceneName groupsResultView{"tournamentHandler.groupsResultView"};
inline constexpr SceneName knockout{"tournamentHandler.knockout"};
inline constexpr SceneName simulateKnockout{"tournamentHandler.simulateKnockout"};
inline constexpr SceneName knockoutResult{"tournamentHandler.knockoutResult"};
inline constexpr SceneName knockoutResultView{"tournamentHandler.knockoutResultView"};
inline constexpr SceneName END{"tournamentHandler.END"};
inline constexpr SceneName notQualified{"tournamentHandler.notQualified"};
}  // namespace tournamentHandler

namespace leagueHandler {
inline constexpr SceneName league{"leagueHandler.league"};  // the hub
inline constexpr SceneName noLeague{"leagueHandler.noLeague"};
inline constexpr SceneName continueHandler{"leagueHandler.continueHandler"};
inline constexpr SceneName chooseMode{"leagueHandler.chooseMode"};
inline constexpr SceneName winCondition{"leagueHandler.winCondition"};
inline constexpr SceneName chooseVenue{"leagueHandler.chooseVenue"};
inline constexpr SceneName chooseBall{"leagueHandler.chooseBall"};
inline constexpr SceneName chooseTeam{"leagueHandler.chooseTeam"};
inline constexpr SceneName createLeague{"leagueHandler.createLeague"};
inline constexpr SceneName leagueView{"leagueHandler.leagueView"};
inline constexpr SceneName simulateRound{"leagueHandler.simulateRound"};
inline constexpr SceneName roundResult{"leagueHandler.roundResult"};
inline constexpr SceneName roundResultView{"leagueHandler.roundResultView"};
inline constexpr SceneName endOfSeason{"leagueHandler.endOfSeason"};
inline constexpr SceneName END{"leagueHandler.END"};
}  // namespace leagueHandler

// The locked-item notices, one per unlock rule (scenes/unlockable/lockedNotices.h pairs them).
namespace unlockable {
inline constexpr SceneName play10{"unlockable.play10"};
inline constexpr SceneName win20{"unlockable.win20"};
inline constexpr SceneName pass5groups{"unlockable.pass5groups"};
inline constexpr SceneName getAPromotion{"unlockable.getAPromotion"};
inline constexpr SceneName win50good{"unlockable.win50good"};
inline constexpr SceneName winATournament{"unlockable.winATournament"};
inline constexpr SceneName win5{"unlockable.win5"};
inline constexpr SceneName play40{"unlockable.play40"};
inline constexpr SceneName loseLeague{"unlockable.loseLeague"};
inline constexpr SceneName win30veryGood{"unlockable.win30veryGood"};
inline constexpr SceneName winALeague{"unlockable.winALeague"};
inline constexpr SceneName play6star{"unlockable.play6star"};
inline constexpr SceneName win6star{"unlockable.win6star"};
}  // namespace unlockable

// Every name above, for the check that each is registered once.
inline constexpr std::array kAll = {
    mainMenu,
    playMenu,
    chooseTeams,
    twoPlayers,
    help,
    info,
    progress,
    notImplementedYet,
    settingsHub,
    notSaved,
    progressDamaged,
    replays,
    settings::chooseMode,
    settings::winCondition,
    settings::chooseVenue,
    settings::chooseBall,
    settings::setTeamsQuality,
    settings::soundOptions,
    matchesHandler::standardMatch,
    matchesHandler::twoVsTwoMatch,
    matchesHandler::halflineMatch,
    matchesHandler::pause,
    matchesHandler::matchEnd,
    matchesHandler::replay,
    tournamentHandler::tournament,
    tournamentHandler::noTournament,
    tournamentHandler::continueHandler,
    tournamentHandler::chooseMode,
    tournamentHandler::winCondition,
    tournamentHandler::chooseVenue,
    tournamentHandler::chooseBall,
    tournamentHandler::chooseTeam,
    tournamentHandler::createTournament,
    tournamentHandler::groupsView,
    tournamentHandler::simulateRound,
    tournamentHandler::groupsResult,
    tournamentHandler::groupsResultView,
    tournamentHandler::knockout,
    tournamentHandler::simulateKnockout,
    tournamentHandler::knockoutResult,
    tournamentHandler::knockoutResultView,
    tournamentHandler::END,
    tournamentHandler::notQualified,
    leagueHandler::league,
    leagueHandler::noLeague,
    leagueHandler::continueHandler,
    leagueHandler::chooseMode,
    leagueHandler::winCondition,
    leagueHandler::chooseVenue,
    leagueHandler::chooseBall,
    leagueHandler::chooseTeam,
    leagueHandler::createLeague,
    leagueHandler::leagueView,
    leagueHandler::simulateRound,
    leagueHandler::roundResult,
    leagueHandler::roundResultView,
    leagueHandler::endOfSeason,
    leagueHandler::END,
    unlockable::play10,
    unlockable::win20,
    unlockable::pass5groups,
    unlockable::getAPromotion,
    unlockable::win50good,
    unlockable::winATournament,
    unlockable::win5,
    unlockable::play40,
    unlockable::loseLeague,
    unlockable::win30veryGood,
    unlockable::winALeague,
    unlockable::play6star,
    unlockable::win6star,
};

}  // namespace scene
}  // namespace kv
