// The progress record as three tables. Built afresh on every visit: "Back to menu"
// discards it, so it always shows the counts as stored when it opens.
#include "app/progress.h"
#include "platform/scenes.h"
#include "scenes/ui/backToMenuScreen.h"

#include <array>
#include <string>

namespace kv {
namespace {

constexpr float kLineHeight = 4;
constexpr Color kLineColour{1, 1, 1, 0.25f};
constexpr float kBucketRowSpacing = 80;

// The first column holds the row's name, so count number c is drawn in column c + 1: wins, c = 1,
// stand at x 555.
constexpr std::array<float, 5> kQualityColumns = {140, 360, 555, 750, 945};
constexpr std::array<const char*, 5> kQualityHeadings = {"By difficult", "Total", "Wins", "Draws", "Losses"};
// Names of the counts in the stored record, in the order of the headings after the first;
// reordering one list alone would put numbers under the wrong heading.
constexpr std::array<const char*, 4> kBucketCounts = {"total", "wins", "draws", "losses"};

// The two kinds of tournament loss have a column each, under a shared "Losses" heading.
constexpr float kTournamentTotalX = 180, kTournamentWinsX = 420, kGroupX = 690, kKnockoutX = 910;
constexpr std::array<float, 4> kLeagueColumns = {135, 405, 675, 945};
constexpr std::array<const char*, 4> kLeagueHeadings = {"Wins", "Promotions", "Relegations", "Losses"};
constexpr std::array<const char*, 4> kLeagueCounts = {"wins", "promotions", "relegations", "losses"};

// Fixed, not worked out from the rows: the last league row lies 645 below the quality table's
// total row, and each further star bucket pushes it 80 lower, towards this button.
constexpr float kBackButtonY = 1730;

// The label on screen only, such as "1 star" or "3 stars"; the record is looked up by starBucket
// instead.
std::string bucketName(int stars) { return stars == 1 ? "1 star" : std::to_string(stars) + " stars"; }

class ProgressScreen : public ui::BackToMenuScreen {
public:
  using BackToMenuScreen::BackToMenuScreen;

  void create() override {
    ui::screenFrame(&view(), "Results data", ui::kDenseTint);
    // Read once, so the three tables show the same state of the record.
    Json record = readProgress(services.storage);
    float y = 185;

    // Matches by the opponent's effective quality, and their sums.
    for (size_t c = 0; c < kQualityHeadings.size(); ++c) cell(kQualityHeadings[c], kQualityColumns[c], y);
    y += 50;
    line(y);
    y += 55;
    std::array<int, 4> sums{};
    // y moves on in the loop header, so after the last bucket it already stands on the free row
    // that the totals take.
    for (int stars = kMinStars; stars <= kMaxStars; ++stars, y += kBucketRowSpacing) {
      cell(bucketName(stars), kQualityColumns[0], y);
      for (size_t c = 0; c < kBucketCounts.size(); ++c) {
        int n = progressCount(record, starBucket(stars), kBucketCounts[c]);
        // The totals are added up from the numbers shown rather than read from the record, so they
        // always agree with the rows above.
        sums[c] += n;
        cell(std::to_string(n), kQualityColumns[c + 1], y);
      }
    }
    cell("total", kQualityColumns[0], y);
    for (size_t c = 0; c < sums.size(); ++c) cell(std::to_string(sums[c]), kQualityColumns[c + 1], y);

    // Tournaments.
    y += 60;
    line(y);
    y += 50;
    cell("Tournaments data", ui::kWidth / 2, y);
    y += 50;
    line(y);
    y += 55;
    cell("Total", kTournamentTotalX, y);
    cell("Wins", kTournamentWinsX, y);
    // Centred over its two columns: (690 + 910) / 2 = 800.
    cell("Losses", (kGroupX + kKnockoutX) / 2, y);
    y += 65;
    cell("Group", kGroupX, y);
    cell("Knockout", kKnockoutX, y);
    y += 75;
    cell(count(record, "tournament", "total"), kTournamentTotalX, y);
    cell(count(record, "tournament", "wins"), kTournamentWinsX, y);
    cell(count(record, "tournament", "groupLosses"), kGroupX, y);
    cell(count(record, "tournament", "knockoutLosses"), kKnockoutX, y);

    // League seasons.
    y += 60;
    line(y);
    y += 50;
    cell("League data", ui::kWidth / 2, y);
    y += 50;
    line(y);
    y += 55;
    for (size_t c = 0; c < kLeagueHeadings.size(); ++c) cell(kLeagueHeadings[c], kLeagueColumns[c], y);
    y += 75;
    for (size_t c = 0; c < kLeagueCounts.size(); ++c)
      cell(count(record, "league", kLeagueCounts[c]), kLeagueColumns[c], y);

    addBackToMenu(ui::kWidth / 2, kBackButtonY, ui::kMenuButtonW, ui::kMenuButtonH, /*discardOnLeave=*/true);
  }

private:
  static std::string count(const Json& record, const char* member, const char* name) {
    return std::to_string(progressCount(record, member, name));
  }
  void cell(const std::string& text, float x, float y) { newText(&view(), text, x, y, 40, Align::Center, ui::kWhite); }
  void line(float y) { newRect(&view(), ui::kWidth / 2, y, ui::kWidth, kLineHeight, kLineColour); }
};

}  // namespace

std::unique_ptr<Scene> makeProgress(Services& s) { return std::make_unique<ProgressScreen>(s); }

}  // namespace kv
