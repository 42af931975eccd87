#pragma once
// The match's sounds and the channels they keep, shared by the match scene and the replay
// screen, so a replay sounds exactly as its match did.
#include "match/matchEngine.h"
#include "platform/audio.h"

#include <array>

namespace kv::matchSounds {

inline constexpr const char* kWhistle = "Audio/whistle.mp3";
inline constexpr const char* kGoal = "Audio/goal.mp3";
inline constexpr const char* kHit = "Audio/hit.mp3";
inline constexpr const char* kCrowd = "Audio/crowd.mp3";
inline constexpr std::array<const char*, 4> kAll{kWhistle, kGoal, kHit, kCrowd};

// Channels 2 to 5 are the match's own; 1 is the menu music it pauses.
inline constexpr int kCrowdChannel = 2, kGoalChannel = 3, kWhistleChannel = 4, kHitChannel = 5;

// Plays what an event of the match sounds like; true for the final whistle, after which the
// caller stops the other match channels (each scene has its own rule for paused ones).
inline bool play(Audio& audio, MatchEventType type) {
  switch (type) {
    case MatchEventType::kickOffWhistle:
      audio.play(kWhistle, kWhistleChannel);
      audio.play(kCrowd, kCrowdChannel, -1);
      return false;
    case MatchEventType::goal: audio.play(kGoal, kGoalChannel); return false;
    case MatchEventType::hit: audio.play(kHit, kHitChannel); return false;
    case MatchEventType::finalWhistle: audio.play(kWhistle, kWhistleChannel); return true;
    default: return false;
  }
}

}  // namespace kv::matchSounds
