#pragma once
// The competition set-up wizard: five full-screen steps (mode, win condition, venue, ball,
// team) that fill the new-competition document one key at a time. The tournament and the
// league register the same steps; they differ only in the data of a WizardCopy.
#include "platform/scenes.h"
#include "platform/storage.h"
#include "scenes/sceneNames.h"

#include <array>
#include <string>

namespace kv {

struct WizardCopy {
  // The five step scenes in order: mode, win condition, venue, ball, team.
  std::array<SceneName, 5> steps;
  std::string document;               // the new-competition document
  std::array<std::string, 4> titles;  // steps 1 to 4; step 5 is "Choose your team"
  SceneName hub;                      // where "Back" on step 1 leads
  SceneName creation;                 // where "Play" on step 5 leads
  bool soundOnEveryBallTap = false;   // step 4 also plays the selection sound on any tap of the strip
};

extern const WizardCopy kTournamentWizard;
extern const WizardCopy kLeagueWizard;

// Registers the five steps of a copy.
void addWizard(SceneManager& scenes, const WizardCopy& copy);
// Discards the five steps of a copy, so the next run builds them afresh (the creation scene).
void discardWizard(SceneManager& scenes, const WizardCopy& copy);

}  // namespace kv
