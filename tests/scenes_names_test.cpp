// Scene names come from one header: every name there is registered once, every registered
// scene is named there (or is a locked-item notice of the unlock table), and the answers of
// the rule code lead to the scenes they always led to.
#include "app/catalogue.h"
#include "platform/scenes.h"
#include "scenes/nextScene.h"
#include "scenes/registry.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace kv {
namespace {

TEST(SceneNames, EveryNameIsRegisteredOnceAndEveryRegisteredSceneIsNamed) {
  SceneManager scenes;
  registerScenes(scenes);
  std::set<std::string> named;
  for (SceneName name : scene::kAll) {
    EXPECT_TRUE(named.insert(std::string(name)).second) << name.view() << " twice";
    EXPECT_TRUE(scenes.has(name)) << name.view();
  }
  std::set<std::string> notices;
  for (const PickerItem& item : kVenues)
    if (!item.notice.empty()) notices.insert(std::string(item.notice));
  for (const PickerItem& item : kBalls)
    if (!item.notice.empty()) notices.insert(std::string(item.notice));
  notices.insert(std::string(kQualityEditorNotice));
  EXPECT_EQ(notices.size(), 13u);
  for (const std::string& name : scenes.names())
    EXPECT_TRUE(named.count(name) || notices.count(name)) << name << " has no constant";
  EXPECT_EQ(scenes.names().size(), named.size() + notices.size());
}

TEST(SceneNames, WhatComesNextLeadsToItsScene) {
  EXPECT_EQ(scene::matchOf("4-a-side").view(), "matchesHandler.standardMatch");
  EXPECT_EQ(scene::matchOf("2 vs 2").view(), "matchesHandler.2vs2Match");
  EXPECT_EQ(scene::matchOf("halfline").view(), "matchesHandler.halflineMatch");
  EXPECT_EQ(scene::matchOf("anything").view(), "matchesHandler.halflineMatch");

  const std::pair<AfterMatch, const char*> afterMatch[] = {
      {AfterMatch::mainMenu, "mainMenu"},
      {AfterMatch::groupRound, "tournamentHandler.groupsResult"},
      {AfterMatch::knockoutRound, "tournamentHandler.knockoutResult"},
      {AfterMatch::leagueRound, "leagueHandler.roundResult"},
  };
  for (const auto& [next, name] : afterMatch) EXPECT_EQ(scene::sceneOf(next).view(), name);

  using T = TournamentStep;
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
