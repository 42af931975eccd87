/*
 * Turns the team, venue and ball names held in documents into table positions, display texts and
 * image paths. Team lookups go through an index sorted at compile time, while venues and balls are
 * scanned in table order; both give -1 for an unknown name. The path builders check a name this
 * way first and put a fixed one in its place if it fails, so arbitrary document text never becomes
 * part of a path.
 */
#include "app/catalogue.h"

#include <algorithm>
#include <cstdint>

namespace kv {

namespace {

struct TwoLineName {
  std::string_view team;
  std::string_view shown;
};

// Too long for one line of a team list.
constexpr std::array<TwoLineName, 3> kTwoLineNames = {{
    {"Bosnia_and_Herzegovina", "Bosnia and\nHerzegovina"},
    {"Trinidad_and_Tobago", "Trinidad and\nTobago"},
    {"United_Arab_Emirates", "United Arab\nEmirates"},
}};

// Two catalogue names are misspelt, but documents and flag paths hold them as they are; the
// player reads the right spelling.
struct ShownSpelling {
  std::string_view team;
  std::string_view shown;
};
constexpr std::array<ShownSpelling, 2> kShownSpellings = {{
    {"Croacia", "Croatia"},
    {"Marocco", "Morocco"},
}};

template <std::size_t N>
int entryOf(const std::array<PickerItem, N>& items, std::string_view value) {
  for (std::size_t i = 0; i < N; ++i)
    if (items[i].value == value) return static_cast<int>(i);
  return -1;
}

std::string withBlanks(std::string_view name) {
  std::string text(name);
  std::replace(text.begin(), text.end(), '_', ' ');
  return text;
}

std::string joined(std::string_view a, std::string_view b, std::string_view c) {
  std::string text;
  text.reserve(a.size() + b.size() + c.size());
  text.append(a).append(b).append(c);
  return text;
}

// The catalogue's indices in the order of the names, for a binary search: ranking a
// tournament's teams looks names up inside its sort.
constexpr auto kTeamsByName = [] {
  // One byte per index is enough for 256 teams. With 257, index 256 would wrap to 0, list one team
  // twice and fail the assertion below.
  std::array<std::uint8_t, kTeams.size()> order{};
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<std::uint8_t>(i);
  std::sort(order.begin(), order.end(), [](std::uint8_t a, std::uint8_t b) { return kTeams[a] < kTeams[b]; });
  return order;
}();

// Equal names end up side by side after sorting, so comparing neighbours finds every duplicate.
constexpr bool namesDiffer() {
  for (std::size_t i = 1; i < kTeamsByName.size(); ++i)
    if (!(kTeams[kTeamsByName[i - 1]] < kTeams[kTeamsByName[i]])) return false;
  return true;
}
static_assert(namesDiffer(), "a catalogue name may appear once only");

}  // namespace

int teamIndex(std::string_view name) {
  // The search stops at the first name not less than the one sought, which may be another name or
  // the end, hence both checks. The result is the position in kTeams, not in the sorted order.
  const auto it = std::lower_bound(kTeamsByName.begin(), kTeamsByName.end(), name,
                                   [](std::uint8_t i, std::string_view n) { return kTeams[i] < n; });
  return it != kTeamsByName.end() && kTeams[*it] == name ? *it : -1;
}

bool isTeam(std::string_view name) { return teamIndex(name) >= 0; }

std::string displayName(std::string_view team) {
  for (const auto& entry : kTwoLineNames)
    if (entry.team == team) return std::string(entry.shown);
  return resultName(team);
}

// Always one line: "United_Arab_Emirates" gives "United Arab Emirates" here, but breaks before
// "Emirates" in displayName. Unknown names pass through with blanks for underscores.
std::string resultName(std::string_view team) {
  for (const auto& entry : kShownSpellings)
    if (entry.team == team) return std::string(entry.shown);
  return withBlanks(team);
}

std::string flagPath(std::string_view team) {
  std::string_view safe = isTeam(team) ? team : kRandomChoice;
  return joined("Images/Teams/", safe, "_flag.png");
}

int venueEntry(std::string_view value) { return entryOf(kVenues, value); }
int ballEntry(std::string_view value) { return entryOf(kBalls, value); }
// Entry 0 is listed but does not count here, so fieldImagePath replaces it with the default while
// fieldSamplePath keeps it.
bool isVenue(std::string_view value) { return venueEntry(value) > 0; }
bool isBall(std::string_view value) { return ballEntry(value) > 0; }

std::string fieldImagePath(std::string_view venue) {
  return joined("Images/Fields/", isVenue(venue) ? venue : kDefaultVenue, "_field.png");
}

std::string fieldSamplePath(std::string_view venue) {
  return joined("Images/FieldsSample/", venueEntry(venue) >= 0 ? venue : kDefaultVenue, "_field.png");
}

std::string ballImagePath(std::string_view ball) {
  return joined("Images/Balls/", ballEntry(ball) >= 0 ? ball : kDefaultBall, "_ball.png");
}

}  // namespace kv
