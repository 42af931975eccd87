#include "scenes/matchesHandler/matchReport.h"

#include "competition/competitionMatch.h"
#include "match/matchEngine.h"
#include "platform/session.h"
#include "platform/storage.h"

namespace kv {

void keepMatchEvent(const MatchEvent& event, const MatchEngine& engine, Session& session, const Storage& storage) {
  switch (event.type) {
    case MatchEventType::goldenGoal: session.set("wonInGoldenGoal", true); break;
    case MatchEventType::showMatchEnd:
      if (const auto& result = engine.result()) {
        session.set("matchResult", std::string(resultWord(*result)));
        session.set("homeGoals", result->homeGoals);
        session.set("awayGoals", result->awayGoals);
        if (result->goldenGoal) session.set("wonInGoldenGoal", true);
      }
      break;
    case MatchEventType::quit:
      if (countsMatches(engine.setup().gameCondition)) recordQuitMatch(storage, engine.setup().opponentQuality);
      session.set("wonInGoldenGoal", false);
      break;
    default: break;
  }
}

void resumeFromPause(MatchEngine& engine, Session& session) {
  if (engine.resume(session.text("quitGame") == "yes")) session.set("quitGame", "no");
}

}  // namespace kv
