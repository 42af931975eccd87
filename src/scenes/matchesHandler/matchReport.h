#pragma once
// What the match scene keeps of what the match engine reports; the engine itself writes
// nothing. The match-end overlay then records the result (see competition/competitionMatch.h).
namespace kv {

class MatchEngine;
class Session;
class Storage;
struct MatchEvent;

// One event of the engine's frame, in the order they came:
// - golden goal begins: `wonInGoldenGoal` true, for the knockout result the overlay writes;
// - the match end: `matchResult`, `homeGoals` and `awayGoals` from its result (and the
//   golden-goal mark of a scripted end that asked for it);
// - a quit: a lost match against the opponent's stars in the progress record, and no
//   golden-goal mark left for the next knockout result.
// Every other event keeps nothing.
void keepMatchEvent(const MatchEvent& event, const MatchEngine& engine, Session& session, const Storage& storage);

// The pause overlay has hidden: the match resumes, or leaves on its next tick when the
// overlay's `quitGame` says "yes"; the answer is read once and cleared.
void resumeFromPause(MatchEngine& engine, Session& session);

}  // namespace kv
