#pragma once
// What each tournament scene without a screen does, and what the screens' buttons decide:
// read the documents, call the rules, write the documents, and say what comes next. No SDL;
// the scenes only call these, go to the scene the answer names, and draw. Whenever a
// document the step needs is missing or damaged the step writes nothing and leads to the
// hub, which then treats the tournament as not running. A write that fails ends the step
// there and leads to the hub too: nothing written after it could claim the step happened,
// and what was written before it is what a kill at that instant would have left, which the
// continuation knows.
#include "competition/tournamentDocuments.h"

#include <string>

namespace kv {

class Random;
class Session;

// What follows a step: TournamentStep::match comes with the tournament's match mode.
struct TournamentNext {
  TournamentStep step = TournamentStep::hub;
  std::string mode;
  TournamentNext(TournamentStep s) : step(s) {}  // implicit: a step alone is an answer
  TournamentNext(TournamentStep s, std::string m) : step(s), mode(std::move(m)) {}
  friend bool operator==(const TournamentNext&, const TournamentNext&) = default;
};

// "Continue tournament": where the tournament stood.
TournamentStep continueTournament(const Storage& storage);

// The creation: closes and counts a running tournament as given up, draws the groups and
// fixtures, freezes the qualities, marks the group round read and writes the new record
// last, so a kill at any instant leaves either the old tournament closed or the new one
// whole; a failed write starts nothing. The wizard's team must be a catalogue team;
// anything else draws one.
TournamentStep createTournament(const Storage& storage, Random& random);

// The group round simulation: results with the placeholder, `phase` advanced, `awayTeam`
// and `gameCondition` set; leads to the match in the tournament's mode.
TournamentNext simulateGroupRoundStep(const Storage& storage, Session& session, Random& random);
// The group results: the pending round added to the standings once; leads to the results view.
TournamentStep applyGroupRoundStep(const Storage& storage);
// The group view's "Continue" after the third round: the bracket and the knockout round
// marked read when the player's team is through (the knockout view), else the
// not-qualified notice with nothing written.
TournamentStep leaveGroupStage(const Storage& storage);

// The knockout round simulation, as the group one.
TournamentNext simulateKnockoutStep(const Storage& storage, Session& session, Random& random);
// The knockout results: the next stage filled once; leads to the results view.
TournamentStep applyKnockoutStep(const Storage& storage);
// The knockout results view's "Continue": after the final stage the standing goes into
// `phase` (the end screen), else back to the knockout view.
TournamentStep confirmKnockoutResults(const Storage& storage);

// The end screen's "Continue" and the not-qualified overlay's "Accept": the tournament is
// closed and counted exactly once. False when a write failed (see closeAndCount).
bool closeTournament(const Storage& storage);

}  // namespace kv
