// Scene names come from one header: every name there is registered once, every registered
// scene is named there, every locked item has its notice, and the answers of the rule code
// lead to the scenes they always led to.
#include "app/catalogue.h"
#include "platform/scenes.h"
#include "scenes/nextScene.h"
#include "scenes/registry.h"
#include "scenes/unlockable/lockedNotices.h"

#include <gtest/gtest.h>

#include <set>
#include <span>
#include <string>

namespace kv {
namespace {

// Checks both directions, so a new scene needs its constant in scene::kAll as well as its
// registration; either one alone fails here.
TEST(SceneNames, EveryNameIsRegisteredOnceAndEveryRegisteredSceneIsNamed) {
  SceneManager scenes;
  registerScenes(scenes);
  std::set<std::string> named;
  for (SceneName name : scene::kAll) {
    // insert() reports false in second when the name is already in the set, which is how a
    // constant listed twice is caught.
    EXPECT_TRUE(named.insert(std::string(name)).second) << name.view() << " twice";
    EXPECT_TRUE(scenes.has(name)) << name.view();
  }
  for (const std::string& name : scenes.names()) EXPECT_TRUE(named.count(name)) << name << " has no constant";
  // The loops above show that each side contains the other, so a difference in size here means
  // that names() gives some name more than once.
  EXPECT_EQ(scenes.names().size(), named.size());
}

// Every locked item's notice, from its rule: the thirteen notices, a venue and a ball won the
// same way share one, and an item always available has none.
TEST(SceneNames, EveryLockedItemHasTheNoticeOfItsRule) {
  // A set, so a notice shared by a venue and a ball counts once towards the thirteen.
  std::set<std::string> notices;
  using Items = std::span<const PickerItem>;
  // Spans let the two lists go through one loop even if their lengths differ.
  for (Items items : {Items(kVenues), Items(kBalls)})
    for (const PickerItem& item : items) {
      std::optional<SceneName> notice = lockedNoticeOf(item.rule);
      // This holds both ways: a locked item without a notice fails, and so does an always
      // available item that has one.
      EXPECT_EQ(notice.has_value(), item.rule != kAlwaysAvailable) << item.value;
      if (notice) notices.insert(std::string(*notice));
    }
  // The quality editor's rule is asked for directly, as the loop covers only venues and balls. The
  // ASSERT comes first because the lines below dereference the optional.
  ASSERT_TRUE(lockedNoticeOf(kQualityEditorRule));
  EXPECT_EQ(lockedNoticeOf(kQualityEditorRule)->view(), "unlockable.win6star");
  notices.insert(std::string(*lockedNoticeOf(kQualityEditorRule)));
  EXPECT_EQ(notices.size(), 13u);
  // The entries are looked up by value and not by position, so reordering a list does not disturb
  // these checks.
  EXPECT_EQ(lockedNoticeOf(kVenues[venueEntry("striped")].rule), lockedNoticeOf(kBalls[ballEntry("leather")].rule));
  EXPECT_EQ(lockedNoticeOf(kVenues[venueEntry("chequer")].rule)->view(), "unlockable.winATournament");
  EXPECT_EQ(lockedNoticeOf(kBalls[ballEntry("world_cup")].rule)->view(), "unlockable.winATournament");
  EXPECT_EQ(lockedNoticeOf(kBalls[ballEntry("ice_hockey")].rule)->view(), "unlockable.loseLeague");
}

// The expected names are written out as text and not taken from the constants, so a changed
// constant shows up here.
TEST(SceneNames, WhatComesNextLeadsToItsScene) {
  EXPECT_EQ(scene::matchOf("4-a-side").view(), "matchesHandler.standardMatch");
  EXPECT_EQ(scene::matchOf("2 vs 2").view(), "matchesHandler.2vs2Match");
  EXPECT_EQ(scene::matchOf("halfline").view(), "matchesHandler.halflineMatch");
  // A mode that matchOf does not know falls back to the halfline match and is not an error.
  EXPECT_EQ(scene::matchOf("anything").view(), "matchesHandler.halflineMatch");

  const std::pair<AfterMatch, const char*> afterMatch[] = {
      {AfterMatch::mainMenu, "mainMenu"},
      {AfterMatch::groupRound, "tournamentHandler.groupsResult"},
      {AfterMatch::knockoutRound, "tournamentHandler.knockoutResult"},
      {AfterMatch::leagueRound, "leagueHandler.roundResult"},
  };
  for (const auto& [next, name] : afterMatch) EXPECT_EQ(scene::sceneOf(next).view(), name);

  using T = TournamentStep;
  // Most steps stand alone and convert to a TournamentNext. A match step also carries the mode,
  // because the step by itself does not say which match scene to open: "2 vs 2" leads to
  // matchesHandler.2vs2Match.
  const std::pair<TournamentNext, const char*> tournament[] = {
      {T::hub, "tournamentHandler.tournament"},
      {T::groupsView, "tournamentHandler.groupsView"},
      {T::groupsResult, "tournamentHandler.groupsResult"},
      {T::groupsResultView, "tournamentHandler.groupsResultView"},
      {T::knockout, "tournamentHandler.knockout"},
      {T::knockoutResult, "tournamentHandler.knockoutResult"},
      {T::knockoutResultView, "tournamentHandler.knockoutResultView"},
      {T::notQualified, "tournamentHandler.notQualified"},
      {T::end, "tournamentHandler.END"},
      {{T::match, "2 vs 2"}, "matchesHandler.2vs2Match"},
  };
  for (const auto& [next, name] : tournament) EXPECT_EQ(scene::sceneOf(next).view(), name);

  using L = LeagueStep;
  // League steps are plain enum values with nothing attached, so the pairs hold LeagueStep itself.
  // endOfSeason and seasonEnd are easily confused, but they lead to different scenes.
  const std::pair<LeagueStep, const char*> league[] = {
      {L::hub, "leagueHandler.league"},
      {L::leagueView, "leagueHandler.leagueView"},
      {L::roundResult, "leagueHandler.roundResult"},
      {L::endOfSeason, "leagueHandler.endOfSeason"},
      {L::seasonEnd, "leagueHandler.END"},
  };
  for (const auto& [next, name] : league) EXPECT_EQ(scene::sceneOf(next).view(), name);
}

}  // namespace
}  // namespace kv
