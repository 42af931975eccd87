#pragma once
// The two settings documents: the quick-play settings "chosenVariables.json" and the
// volumes "audio.json". Both are read member by member, so one damaged member costs only
// its own default.
#include "platform/audio.h"
#include "platform/session.h"
#include "platform/storage.h"

#include <array>
#include <string>
#include <string_view>

namespace kv {

inline constexpr const char* kQuickSettingsDocument = "chosenVariables.json";
inline constexpr const char* kVolumesDocument = "audio.json";

// Picker order. The number a label starts with is its minutes or its goal target.
inline constexpr std::array<std::string_view, 8> kWinConditions = {"1 minute", "2 minutes", "3 minutes", "5 minutes",
                                                                   "2 goals",  "3 goals",   "5 goals",   "10 goals"};

// Picker order.
inline constexpr std::array<std::string_view, 3> kModes = {"4-a-side", "2 vs 2", "halfline"};

// Timed exactly when the label mentions minutes; everything else is a goal target.
bool isTimedCondition(std::string_view label);
bool isWinCondition(std::string_view label);
// The leading number of a label (minutes or goals), 0 when it starts with none.
int winConditionNumber(std::string_view label);
bool isMode(std::string_view mode);

// The quick-play settings. The members are named like the session variables they fill.
struct QuickSettings {
  std::string field = "neighborhood";
  std::string ball = "old";
  std::string winCondition = "1 minute";
  std::string mode = "4-a-side";
};

// Stored settings; a missing document, or a member that is absent, not text, or not one
// of its list's values, gives that member's default. Never throws.
QuickSettings loadQuickSettings(const Storage& storage);
// Writes all four members from the session variables of the same names (a variable that
// is missing or not text is written as its default). False when the write failed.
bool saveQuickSettings(const Storage& storage, const Session& session);
// Puts the settings into the session variables `field`, `ball`, `winCondition`, `mode`.
void setQuickSettings(Session& session, const QuickSettings& settings);

// Percentages from 0 to 100.
struct Volumes {
  int background = 100;  // channel 1, the menu music
  int match = 100;       // channels 2 to 5, the match sounds
  int buttons = 100;     // channels 6 up, buttons, selections and the rest
};

inline constexpr int kMinVolume = 0;
inline constexpr int kMaxVolume = 100;

// Stored volumes; a missing or non-numeric member gives 100, a number is rounded to a
// whole percentage and clamped into 0..100. Never throws.
Volumes loadVolumes(const Storage& storage);
// Writes the three members, clamped into 0..100. False when the write failed.
bool saveVolumes(const Storage& storage, const Volumes& volumes);
// Each channel's volume is its member divided by 100.
void applyVolumes(Audio& audio, const Volumes& volumes);

}  // namespace kv
