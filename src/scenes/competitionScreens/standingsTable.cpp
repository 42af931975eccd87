/*
 * Ranks team records into rows and draws them as a table. The header is laid out first, because
 * its fitted text decides where the counts go; the column positions it returns are passed to each
 * row, so rows drawn one at a time still line up. Nothing is kept between calls.
 */
#include "scenes/competitionScreens/standingsTable.h"

#include "app/catalogue.h"
#include "scenes/ui/look.h"

#include <array>

namespace kv::ui {

namespace {

constexpr int kHeaderSize = 40;
constexpr int kCountSize = 50;
constexpr float kLineHeight = 4;
constexpr Color kLineColour{1, 1, 1, 0.25f};
constexpr float kPlaceWidth = 90;
constexpr float kGap = 20;
constexpr float kBandInset = 16;  // on a rounded panel, from the table's sides and the row's lines

constexpr std::array<const char*, 8> kColumns = {"MP", "W", "D", "L", "GF", "GA", "GD", "Pts"};

// Measures a text the way the font service sets it.
float widthOf(Node* scratch, const std::string& text) {
  scratch->setText(text);
  return scratch->width;
}

}  // namespace

TableColumns addStandingsHeader(Node* parent, const TableLook& look) {
  TableColumns columns;
  columns.placeX = look.left + kGap + kPlaceWidth / 2;
  // With left 0 and places on, placeX is 65 and flagX 188; without places the flag moves left to
  // 78.
  columns.flagX = (look.places ? columns.placeX + kPlaceWidth / 2 : look.left) + kGap + kTableFlag / 2;
  const float columnsLeft = columns.flagX + kTableFlag / 2 + kGap;
  const float columnsWidth = look.right - kGap - columnsLeft;

  // The header is centred over the space the counts take, shrunk until it fits there; each
  // count then stands under the centre of its column name.
  Node* header =
      newText(parent, kColumnHeader, columnsLeft + columnsWidth / 2, look.headerY, kHeaderSize, Align::Center, kWhite);
  fitWidth(header, columnsWidth);
  // Made after the fit, so it measures at the header's final font size.
  Node* scratch = newText(parent, "", 0, 0, header->fontSize(), Align::Left, kWhite);
  const float headerLeft = header->x - header->width / 2;
  std::string prefix;
  for (size_t c = 0; c < kColumns.size(); ++c) {
    const float before = widthOf(scratch, prefix);
    const float name = widthOf(scratch, kColumns[c]);
    columns.countX[c] = headerLeft + before + name / 2;
    // The three spaces must match those in kColumnHeader, or the counts drift away from their
    // names.
    prefix += std::string(kColumns[c]) + "   ";
  }
  scratch->removeSelf();
  return columns;
}

void addStandingsRow(Node* parent, const TableLook& look, const TableColumns& columns, const TableRow& row, float y) {
  newRect(parent, (look.left + look.right) / 2, y - kTableRowSpacing / 2, look.right - look.left, kLineHeight,
          kLineColour);
  // The plain band is 192 high and ends at y - 96, just short of the line, which covers y - 102 to
  // y - 98. The rounded one is 160 high and 32 units narrower than the table.
  if (row.own && look.panelCorner > 0)
    newRoundedRect(parent, (look.left + look.right) / 2, y, look.right - look.left - 2 * kBandInset,
                   kTableRowSpacing - 2 * kLineHeight - 2 * kBandInset, look.panelCorner / 2, kOwnBand);
  else if (row.own)
    newRect(parent, (look.left + look.right) / 2, y, look.right - look.left, kTableRowSpacing - 2 * kLineHeight,
            kOwnBand);
  if (look.places && !row.place.empty())
    newText(parent, row.place, columns.placeX, y, kCountSize, Align::Center, row.placeColour);
  Node* flag = newImage(parent, flagPath(row.team), columns.flagX, y, kTableFlag, kTableFlag);
  if (row.own) ringOwnFlag(flag);
  const TeamRecord& r = row.record;
  // Same order as kColumns, since both are placed by index.
  const std::array<int, 8> counts = {
      r.victories + r.draws + r.losses, r.victories, r.draws, r.losses, r.goalsScored, r.goalsConceded,
      r.goalsScored - r.goalsConceded,  r.points};
  for (size_t c = 0; c < counts.size(); ++c)
    newText(parent, std::to_string(counts[c]), columns.countX[c], y, kCountSize, Align::Center, kWhite);
}

float addStandingsTable(Node* parent, const TableLook& look, const std::vector<TableRow>& rows) {
  const TableColumns columns = addStandingsHeader(parent, look);
  // One spacing above the first row, because the loop adds before it draws: headerY 100 with a
  // drop of 200 gives rows at 300, 500 and so on.
  float y = look.headerY + look.firstRowDrop - kTableRowSpacing;
  for (const TableRow& row : rows) {
    y += kTableRowSpacing;
    addStandingsRow(parent, look, columns, row, y);
  }
  return y;
}

std::vector<TableRow> rankedRows(const std::vector<TeamRecord>& records, const Qualities& qualities,
                                 std::string_view own) {
  std::vector<TableRow> rows;
  int place = 0;
  for (const TeamRecord& r : ranked(records, qualities)) {
    ++place;
    // Places count upwards without gaps or sharing, even for teams with equal records. An empty
    // own marks no row.
    rows.push_back({r.name, std::to_string(place) + "\u00b0", kWhite, r, !own.empty() && r.name == own});
  }
  return rows;
}

}  // namespace kv::ui
