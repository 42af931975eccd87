/*
 * Sorts what the engine reports into session variables the match-end overlay can use, while a quit
 * goes to storage as well, and passes the pause overlay's answer back to the engine.
 */
#include "scenes/matchesHandler/matchReport.h"

#include "app/sessionVariables.h"
#include "competition/competitionMatch.h"
#include "match/matchEngine.h"
#include "platform/session.h"
#include "platform/storage.h"

namespace kv {

void keepMatchEvent(const MatchEvent& event, const MatchEngine& engine, Session& session, const Storage& storage) {
  switch (event.type) {
    case MatchEventType::goldenGoal: session.set(var::wonInGoldenGoal, true); break;
    case MatchEventType::showMatchEnd:
      if (const auto& result = engine.result()) {
        session.set(var::matchResult, std::string(resultWord(*result)));
        session.set(var::homeGoals, result->homeGoals);
        session.set(var::awayGoals, result->awayGoals);
        // Written only when true, so a plain result leaves a mark set earlier by the goldenGoal
        // event standing.
        if (result->goldenGoal) session.set(var::wonInGoldenGoal, true);
      }
      break;
    case MatchEventType::quit:
      if (countsMatches(engine.setup().gameCondition)) recordQuitMatch(storage, engine.setup().opponentQuality);
      session.set(var::wonInGoldenGoal, false);
      break;
    default: break;
  }
}

void resumeFromPause(MatchEngine& engine, Session& session) {
  // The answer goes back to "no" only when resume returns true.
  if (engine.resume(session.get(var::quitGame) == "yes")) session.set(var::quitGame, "no");
}

}  // namespace kv
