#pragma once
// One standings table as the group pages and the division pages draw it: the column
// header "MP   W   D   L   GF   GA   GD   Pts" and below it one row per team every 200
// units, each with an optional place, the flag (116 x 116) and the eight counts at size 50
// under their column names, a thin line 100 units above each row. The player's own row
// stands on a band between its two lines, its flag ringed in white.
#include "competition/standings.h"
#include "platform/display.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace kv::ui {

inline constexpr const char* kColumnHeader = "MP   W   D   L   GF   GA   GD   Pts";
inline constexpr float kTableRowSpacing = 200;
inline constexpr float kTableFlag = 116;

struct TableRow {
  std::string team;   // a catalogue name (anything else shows the random flag)
  std::string place;  // "1°"; empty for none
  Color placeColour{1, 1, 1, 1};
  TeamRecord record;
  bool own = false;  // the player's team
};

struct TableLook {
  float left = 0, right = 1080;           // the table's horizontal extent
  float headerY = 0;                      // the column header's centre
  float firstRowDrop = kTableRowSpacing;  // from the column header to the first row
  bool places = false;                    // leave room for a place before the flag
  // The corner radius of the rounded panel the table is set on (0: none): the player's band
  // is then rounded and inset, so the bottom row's stays inside the panel's corners.
  float panelCorner = 0;
};

// Draws the table under parent; returns the centre y of the last row (headerY when empty).
float addStandingsTable(Node* parent, const TableLook& look, const std::vector<TableRow>& rows);

// The same table in two parts, for a list that builds only the rows in view: the column
// header, which says where a row's place, flag and counts go, and then any one row.
struct TableColumns {
  float placeX = 0, flagX = 0;
  std::array<float, 8> countX{};
};
TableColumns addStandingsHeader(Node* parent, const TableLook& look);
void addStandingsRow(Node* parent, const TableLook& look, const TableColumns& columns, const TableRow& row, float y);
// The centre y of row i (from 0).
inline float standingsRowY(const TableLook& look, int i) {
  return look.headerY + look.firstRowDrop + kTableRowSpacing * static_cast<float>(i);
}

// Rows in ranking order, best first, for the records of one group or division; the row of
// the team named own is the player's.
std::vector<TableRow> rankedRows(const std::vector<TeamRecord>& records, const Qualities& qualities,
                                 std::string_view own);

}  // namespace kv::ui
