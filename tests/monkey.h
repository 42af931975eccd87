#pragma once
// The monkey: a seeded stream of random taps, touches with several fingers, wheels, keys
// and frames, across every registered scene, written as a script for the headless driver.
// A seed always gives the same script, so a failure replays from the seed alone.
#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace kv::test {

// How the monkey reaches a scene: gone to, or shown as an overlay over another scene.
// A name ending in "*" stands for every registered scene it starts.
struct MonkeyScene {
  std::string name;
  std::string over;  // empty: gone to; else the scene it lies over
};

// Every scene of the game, one row each; the monkey test fails while a registered scene
// matches no row.
inline const std::vector<MonkeyScene>& monkeyScenes() {
  static const std::vector<MonkeyScene> scenes = {
      {"mainMenu", ""},
      {"playMenu", ""},
      {"help", ""},
      {"info", ""},
      {"notImplementedYet", ""},
      {"chooseTeams", ""},
      {"twoPlayers", ""},
      {"progress", ""},
      {"settings", ""},
      {"settings.chooseMode", "settings"},
      {"settings.winCondition", "settings"},
      {"settings.chooseVenue", ""},
      {"settings.chooseBall", ""},
      {"settings.setTeamsQuality", ""},
      {"settings.soundOptions", "settings"},
      {"unlockable.*", "settings.chooseVenue"},
      {"matchesHandler.standardMatch", ""},
      {"matchesHandler.2vs2Match", ""},
      {"matchesHandler.halflineMatch", ""},
      {"matchesHandler.pause", "matchesHandler.standardMatch"},
      {"matchesHandler.matchEnd", "matchesHandler.2vs2Match"},
      {"matchesHandler.replay", ""},  // the replay `replayFile` names, or its notice when there is none
      {"replays", ""},
      {"tournamentHandler.noTournament", "tournamentHandler.tournament"},
      {"tournamentHandler.notQualified", "tournamentHandler.groupsView"},
      {"leagueHandler.noLeague", "leagueHandler.league"},
      {"notSaved", "tournamentHandler.tournament"},
      {"progressDamaged", "mainMenu"},
      {"tournamentHandler.*", ""},  // the wizard, the hub and every stage, with or without documents
      {"leagueHandler.*", ""},
  };
  return scenes;
}

inline bool monkeyCovers(const MonkeyScene& row, const std::string& name) {
  if (!row.name.empty() && row.name.back() == '*') return name.rfind(row.name.substr(0, row.name.size() - 1), 0) == 0;
  return row.name == name;
}

// A script of about `events` input events over the given scene names (each found in the
// rows above), entering a new scene every few hundred events.
inline std::string monkeyScript(std::uint64_t seed, long events, const std::vector<std::string>& registered) {
  std::mt19937_64 random(seed);
  auto uniform = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(random); };
  std::string script = "set homeTeam \"Brazil\"\nset awayTeam \"Chile\"\nset gameCondition \"normal\"\n";
  std::vector<int> down;  // fingers now on the glass
  auto enter = [&] {
    const std::string& name = registered[static_cast<std::size_t>(uniform(0, int(registered.size()) - 1))];
    for (const auto& row : monkeyScenes()) {
      if (!monkeyCovers(row, name)) continue;
      // A match (or what lies over one) is now and then two people's, both halves played.
      if (name.rfind("matchesHandler.", 0) == 0)
        script += std::string("set gameCondition \"") + (uniform(0, 2) ? "normal" : "two players") + "\"\n";
      if (row.over.empty()) {
        script += "goto " + name + "\n";
      } else {
        script += "goto " + row.over + "\nframes 1\noverlay " + name + "\n";
      }
      break;
    }
    for (int finger : down) script += "touch cancelled 0 0 " + std::to_string(finger) + "\n";
    down.clear();
  };
  auto point = [&] {
    // Half the touches fall on the bottom half, where the player's side of a match stands.
    int y = uniform(0, 1) ? uniform(960, 1919) : uniform(0, 1919);
    return std::to_string(uniform(0, 1079)) + " " + std::to_string(y);
  };
  enter();
  for (long n = 0; n < events; ++n) {
    const int roll = uniform(0, 999);
    if (roll < 3) {
      enter();
    } else if (roll < 300) {
      script += "tap " + point() + "\n";
    } else if (roll < 450 && down.size() < 3) {
      int finger = uniform(2, 5);
      if (std::find(down.begin(), down.end(), finger) != down.end()) continue;
      down.push_back(finger);
      script += "touch began " + point() + " " + std::to_string(finger) + "\n";
    } else if (roll < 650 && !down.empty()) {
      script += "touch moved " + point() + " " + std::to_string(down[uniform(0, int(down.size()) - 1)]) + "\n";
    } else if (roll < 750 && !down.empty()) {
      const std::size_t i = static_cast<std::size_t>(uniform(0, int(down.size()) - 1));
      script += "touch ended " + point() + " " + std::to_string(down[i]) + "\n";
      down.erase(down.begin() + static_cast<long>(i));
    } else if (roll < 830) {
      script += "wheel " + point() + " " + std::to_string(uniform(-5, 5)) + "\n";
    } else if (roll < 850) {
      script += std::string("key ") + (uniform(0, 1) ? "escape" : "back") + "\n";
    } else {
      script += "frames " + std::to_string(uniform(1, 8)) + "\n";
    }
  }
  return script;
}

}  // namespace kv::test
