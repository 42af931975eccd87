#pragma once
// The fixed catalogues of the game: the 79 national teams, the seven venues and the nine
// balls, with the rules that unlock venues and balls. Names read from documents are checked
// here before they become part of an asset path, so a damaged document can only ever
// point at a safe default asset.
#include <array>
#include <string>
#include <string_view>

namespace kv {

// The entry every picker offers before its real choices.
inline constexpr std::string_view kRandomChoice = "random";

// Catalogue order is the order of every team list on screen. Spellings are keys in stored
// documents and parts of asset paths, so they stay exactly as they are.
// clang-format off
inline constexpr std::array<std::string_view, 79> kTeams = {
    "Algeria", "Angola", "Argentina", "Australia", "Austria", "Belgium", "Bolivia",
    "Bosnia_and_Herzegovina", "Brazil", "Bulgaria", "Cameroon", "Canada", "Chile", "China",
    "Colombia", "Congo", "Costa_Rica", "Croacia", "Cuba", "Czech_Republic", "Denmark",
    "Ecuador", "Egypt", "El_Salvador", "England", "France", "Germany", "Ghana", "Greece",
    "Haiti", "Honduras", "Hungary", "Iceland", "Indonesia", "Iran", "Iraq", "Ireland",
    "Israel", "Italy", "Ivory_Coast", "Jamaica", "Japan", "Kuwait", "Marocco", "Mexico",
    "Netherlands", "New_Zealand", "Nigeria", "North_Korea", "Northern_Ireland", "Norway",
    "Panama", "Paraguay", "Peru", "Poland", "Portugal", "Qatar", "Romania", "Russia",
    "Saudi_Arabia", "Scotland", "Senegal", "Serbia", "Slovakia", "Slovenia", "South_Africa",
    "South_Korea", "Spain", "Sweden", "Switzerland", "Togo", "Trinidad_and_Tobago", "Tunisia",
    "Turkey", "Ukraine", "United_Arab_Emirates", "United_States", "Uruguay", "Wales"};
// clang-format on

// Position in the catalogue, or -1 for anything that is not a catalogue team ("random" too).
int teamIndex(std::string_view name);
bool isTeam(std::string_view name);

// Name as team lists show it: blanks for underscores, the three longest names over two
// lines ("Bosnia and\nHerzegovina"), and "Croatia" and "Morocco" spelt right for the
// catalogue's "Croacia" and "Marocco". "random" stays "random".
std::string displayName(std::string_view team);
// Name on one line, as result lines show it, with the same spellings.
std::string resultName(std::string_view team);
// "Images/Teams/<team>_flag.png" for a catalogue team or "random"; the random flag for
// anything else.
std::string flagPath(std::string_view team);

// The counts of the progress record that unlock items.
enum class UnlockCount {
  Nothing,  // the rule is always met
  MatchesPlayed,
  MatchesWon,
  GroupStagesPassed,
  WinsVsFourStarsUp,  // wins against an effective quality of 4, 5 or 6
  WinsVsFiveStarsUp,  // wins against 5 or 6
  LeaguePromotions,
  LeagueLosses,
  LeagueWins,
  TournamentWins,
  SixStarMatches,
  SixStarWins,
};

// Met when the count reaches atLeast (inclusive).
struct UnlockRule {
  UnlockCount count = UnlockCount::Nothing;
  int atLeast = 0;
  friend constexpr bool operator==(const UnlockRule&, const UnlockRule&) = default;
};

inline constexpr UnlockRule kAlwaysAvailable{UnlockCount::Nothing, 0};

// The ways an item is won; each has its notice (scenes/unlockable/lockedNotices.h).
namespace unlock {
inline constexpr UnlockRule kPlay10{UnlockCount::MatchesPlayed, 10};
inline constexpr UnlockRule kWin20{UnlockCount::MatchesWon, 20};
inline constexpr UnlockRule kPass5Groups{UnlockCount::GroupStagesPassed, 5};
inline constexpr UnlockRule kGetAPromotion{UnlockCount::LeaguePromotions, 1};
inline constexpr UnlockRule kWin50Good{UnlockCount::WinsVsFourStarsUp, 50};
inline constexpr UnlockRule kWinATournament{UnlockCount::TournamentWins, 1};
inline constexpr UnlockRule kWin5{UnlockCount::MatchesWon, 5};
inline constexpr UnlockRule kPlay40{UnlockCount::MatchesPlayed, 40};
inline constexpr UnlockRule kLoseALeague{UnlockCount::LeagueLosses, 1};
inline constexpr UnlockRule kWin30VeryGood{UnlockCount::WinsVsFiveStarsUp, 30};
inline constexpr UnlockRule kWinALeague{UnlockCount::LeagueWins, 1};
inline constexpr UnlockRule kPlay6Star{UnlockCount::SixStarMatches, 1};
inline constexpr UnlockRule kWin6Star{UnlockCount::SixStarWins, 1};
}  // namespace unlock

// One entry of a venue or ball picker. A locked entry's notice is the one of its rule (the
// scenes keep one notice per rule).
struct PickerItem {
  std::string_view value;
  std::string_view label;
  UnlockRule rule;
};

// Picker order; entry 0 is "random", entry 1 is always available.
inline constexpr std::array<PickerItem, 8> kVenues = {{
    {"random", "random venue", kAlwaysAvailable},
    {"neighborhood", "neighborhood venue", kAlwaysAvailable},
    {"basketball", "basketball venue", unlock::kPlay10},
    {"beach", "beach venue", unlock::kWin20},
    {"striped", "striped venue", unlock::kPass5Groups},
    {"hockey", "hockey venue", unlock::kGetAPromotion},
    {"tennis", "tennis venue", unlock::kWin50Good},
    {"chequer", "chequer venue", unlock::kWinATournament},
}};

inline constexpr std::array<PickerItem, 10> kBalls = {{
    {"random", "random ball", kAlwaysAvailable},
    {"old", "old ball", kAlwaysAvailable},
    {"basketball", "basketball ball", unlock::kWin5},
    {"volleyball", "volleyball ball", unlock::kPlay40},
    {"leather", "leather ball", unlock::kPass5Groups},
    {"ice_hockey", "ice hockey puck", unlock::kLoseALeague},
    {"tennis", "tennis ball", unlock::kWin30VeryGood},
    {"club_championship", "club championship ball", unlock::kWinALeague},
    {"golf", "golf ball", unlock::kPlay6Star},
    {"world_cup", "world cup ball", unlock::kWinATournament},
}};

// The team quality editor is an unlockable item too, shown from the settings hub.
inline constexpr UnlockRule kQualityEditorRule = unlock::kWin6Star;

// The first real entry, used wherever a stored value is unusable.
inline constexpr std::string_view kDefaultVenue = kVenues[1].value;
inline constexpr std::string_view kDefaultBall = kBalls[1].value;

// Picker entry of a value ("random" is 0), or -1 when the value is not in the picker.
int venueEntry(std::string_view value);
int ballEntry(std::string_view value);
// A real venue or ball, not "random".
bool isVenue(std::string_view value);
bool isBall(std::string_view value);

// The pitch image of a real venue; anything else gives the neighborhood pitch.
std::string fieldImagePath(std::string_view venue);
// The picker's sample image, "random" included; anything else gives the neighborhood sample.
std::string fieldSamplePath(std::string_view venue);
// The ball image, "random" included; anything else gives the old ball.
std::string ballImagePath(std::string_view ball);

}  // namespace kv
