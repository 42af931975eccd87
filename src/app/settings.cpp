/*
 * Moves the quick-play choices between their document, QuickSettings and the session, and the
 * volumes between their document, Volumes and the audio channels. Tables of member pointers drive
 * both, so loading and saving walk the same members. Loading starts from the struct's defaults and
 * replaces a member when its stored value is usable. Saving quick settings reads the session, so a
 * change has to reach the session before it can be stored.
 */
#include "app/settings.h"

#include "app/catalogue.h"
#include "app/sessionVariables.h"

#include <algorithm>
#include <cmath>

namespace kv {

namespace {

bool isVenueChoice(std::string_view v) { return v == kRandomChoice || isVenue(v); }
bool isBallChoice(std::string_view v) { return v == kRandomChoice || isBall(v); }

// One member of "chosenVariables.json": the session variable it fills (whose name is also
// the member's), which values are valid, and where it lives in QuickSettings.
struct QuickMember {
  SessionKey<std::string> variable;
  bool (*valid)(std::string_view);
  std::string QuickSettings::*slot;
};

constexpr std::array<QuickMember, 4> kQuickMembers = {{
    {var::field, isVenueChoice, &QuickSettings::field},
    {var::ball, isBallChoice, &QuickSettings::ball},
    {var::winCondition, isWinCondition, &QuickSettings::winCondition},
    {var::mode, isMode, &QuickSettings::mode},
}};

struct VolumeMember {
  const char* name;
  int Volumes::*slot;
};

constexpr std::array<VolumeMember, 3> kVolumeMembers = {{
    {"background", &Volumes::background},
    {"match", &Volumes::match},
    {"buttons", &Volumes::buttons},
}};

// The channels each volume sets, inclusive.
struct ChannelRange {
  int first;
  int last;
  int Volumes::*slot;
};

// Channels count from 1 and each range starts right after the one before, so changing kReserved
// moves the border between match and buttons without a gap or overlap.
constexpr std::array<ChannelRange, 3> kChannelPlan = {{
    {1, 1, &Volumes::background},
    {2, Audio::kReserved, &Volumes::match},
    {Audio::kReserved + 1, Audio::kChannels, &Volumes::buttons},
}};

int clampVolume(int v) { return std::clamp(v, kMinVolume, kMaxVolume); }

template <std::size_t N>
bool listed(const std::array<std::string_view, N>& list, std::string_view value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

bool isTimedCondition(std::string_view label) { return label.find("minute") != std::string_view::npos; }

bool isWinCondition(std::string_view label) { return listed(kWinConditions, label); }

// Reads the leading digits: "12 x" goes 1, then 12, and stops at the blank. A label that is empty
// or starts with anything else gives 0.
int winConditionNumber(std::string_view label) {
  int n = 0;
  for (char c : label) {
    if (c < '0' || c > '9') break;
    n = n * 10 + (c - '0');
    // n is at most 1000000 when another digit is taken, so the next value is at most 10000009 and
    // fits an int.
    if (n > 1000000) break;  // no label is anywhere near; stops a long digit run overflowing
  }
  return n;
}

bool isMode(std::string_view mode) { return listed(kModes, mode); }

QuickSettings loadQuickSettings(const Storage& storage) {
  QuickSettings settings;
  auto doc = storage.readDocument(kQuickSettingsDocument);
  if (!doc || !doc->is_object()) return settings;
  for (const auto& member : kQuickMembers) {
    auto it = doc->find(member.variable.name);
    if (it == doc->end() || !it->is_string()) continue;
    const auto& value = it->get_ref<const std::string&>();
    // A text that fails its check leaves the default in place and does not affect the other
    // members.
    if (member.valid(value)) settings.*member.slot = value;
  }
  return settings;
}

bool saveQuickSettings(const Storage& storage, const Session& session) {
  const QuickSettings defaults;
  Json doc = Json::object();
  for (const auto& member : kQuickMembers)
    doc[std::string(member.variable.name)] = session.get(member.variable, defaults.*member.slot);
  return storage.writeDocument(kQuickSettingsDocument, doc);
}

void setQuickSettings(Session& session, const QuickSettings& settings) {
  for (const auto& member : kQuickMembers) session.set(member.variable, settings.*member.slot);
}

Volumes loadVolumes(const Storage& storage) {
  Volumes volumes;
  auto doc = storage.readDocument(kVolumesDocument);
  if (!doc || !doc->is_object()) return volumes;
  for (const auto& member : kVolumeMembers) {
    auto it = doc->find(member.name);
    if (it == doc->end() || !it->is_number()) continue;
    double v = it->get<double>();
    // clamp would let a NaN through and lround has no defined result for it, so the default volume
    // stays.
    if (std::isnan(v)) continue;
    v = std::clamp(v, double(kMinVolume), double(kMaxVolume));
    volumes.*member.slot = static_cast<int>(std::lround(v));
  }
  return volumes;
}

bool saveVolumes(const Storage& storage, const Volumes& volumes) {
  Json doc = Json::object();
  for (const auto& member : kVolumeMembers) doc[member.name] = clampVolume(volumes.*member.slot);
  return storage.writeDocument(kVolumesDocument, doc);
}

void applyVolumes(Audio& audio, const Volumes& volumes) {
  for (const auto& range : kChannelPlan) {
    // The divisor is a double because integer division would give 0 for a volume below kMaxVolume;
    // half of kMaxVolume gives 0.5. The clamp covers a Volumes that did not come from loadVolumes.
    double volume = clampVolume(volumes.*range.slot) / double(kMaxVolume);
    for (int channel = range.first; channel <= range.last; ++channel) audio.setVolume(volume, channel);
  }
}

}  // namespace kv
