// "twoPlayers.json", the two-player pick's teams: read member by member, names checked
// against the catalogue.
#include <gtest/gtest.h>

#include "app/twoPlayers.h"
#include "app_fixture.h"

namespace kv {
namespace {

using TwoPlayerDocument = test::DocumentsDir;

// Also checks that a saved pair comes back unchanged.
TEST_F(TwoPlayerDocument, TheChoicesAreReadMemberByMember) {
  struct Case {
    const char* text;
    TwoPlayerChoices read;
  };
  // An empty string stands for a choice that was missing or refused; the other player's choice
  // survives it. Two equal teams cost the second player the choice, but "random" may stand twice,
  // as it names no team yet. Text that is no object, or is cut off, loses both.
  const Case cases[] = {
      {R"({"player1": "Brazil", "player2": "Spain"})", {"Brazil", "Spain"}},
      {R"({"player1": "random", "player2": "random"})", {"random", "random"}},
      {R"({"player1": "Atlantis", "player2": "Spain"})", {"", "Spain"}},
      {R"({"player1": "Brazil", "player2": "Brazil"})", {"Brazil", ""}},  // never one team twice
      {R"({"player1": 4, "player2": ["Spain"]})", {"", ""}},
      {R"({"player1": "../../etc/passwd", "player2": "Images/x"})", {"", ""}},
      {R"({"player2": "Peru"})", {"", "Peru"}},
      {R"(["Brazil", "Spain"])", {"", ""}},
      {R"({"player1": "Bra)", {"", ""}},
  };
  for (const Case& c : cases) {
    writeRaw(kTwoPlayersDocument, c.text);
    EXPECT_EQ(loadTwoPlayerChoices(storage()), c.read) << c.text;
  }
  // Replaces the cut-off text left by the last case, so saving does not depend on a readable
  // document.
  ASSERT_TRUE(saveTwoPlayerChoices(storage(), {"Costa_Rica", "random"}));
  EXPECT_EQ(loadTwoPlayerChoices(storage()), (TwoPlayerChoices{"Costa_Rica", "random"}));
}

}  // namespace
}  // namespace kv
