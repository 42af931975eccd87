// The script driver's one table of commands: the checker's message for each way a line can
// be wrong, and the README's list of commands naming every command the table holds.
#include "headless/script.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace kv {
namespace {

// Feeds one-line and multi-line scripts through the parser and compares its answer with exact
// text, then holds the README against the command table. The helper below adds the final newline
// itself and turns the result into one string: empty when the script is accepted, the parser's
// error otherwise. Callers testing a size must therefore count one byte more than they pass.
std::string checked(const std::string& line) {
  std::vector<ScriptCommand> commands;
  std::string error;
  return parseScript(line + "\n", commands, error) ? "" : error;
}

TEST(ScriptCommands, EachWrongShapeIsNamedAsItsRowSays) {
  // Expected messages leave out the line prefix, which the loop adds. In "wheel 1 2 3 1001" the
  // fourth value is the one refused, since the optional DX follows DY.
  const std::pair<const char*, const char*> cases[] = {
      {"tap", "tap needs X"},
      {"tap 5", "tap needs Y"},
      {"tap 5 x", "tap: Y must be a number from -100000 to 100000, not \"x\""},
      {"tap-text", "tap-text needs a text"},
      {"tap-text Play 0", "tap-text: N must be a whole number from 1 to 10000, not \"0\""},
      {"touch", "touch needs began|moved|ended|cancelled X Y [FINGER]"},
      {"touch began 1", "touch needs Y"},
      {"touch cancelled 1 2 2.5", "touch: FINGER must be a whole number from -1000000000 to 1000000000, not \"2.5\""},
      {"wheel 1 2", "wheel needs DY"},
      {"wheel 1 2 3 1001", "wheel: DX must be a number from -1000 to 1000, not \"1001\""},
      {"key", "key needs a name"},
      {"wait", "wait needs MS"},
      {"frames", "frames needs N"},
      {"set mode", "set needs KEY JSON"},
      {"set mode {", "set: not JSON, or nested deeper than 64: \"{\""},
      {"goto", "goto needs a scene name"},
      {"overlay", "overlay needs a scene name"},
      {"end-match 1", "end-match needs AWAY"},
      {"end-match 1 2 silver", "end-match needs HOME AWAY [golden]"},
      {"end-match 1 -2", "end-match: AWAY must be a whole number from 0 to 1000, not \"-2\""},
      {"screenshot", "screenshot needs a file"},
      {"print", "print needs scene, var KEY, texts or bodies"},
      {"jump 3", "unknown command \"jump\""},
  };
  for (const auto& [line, message] : cases) EXPECT_EQ(checked(line), std::string("script line 1: ") + message) << line;
  // Accepted forms, with and without optional parts. "frames 1e3" shows that a whole number may be
  // written with an exponent.
  for (const char* line :
       {"tap 1 2", "tap-text \"Play\" 2", "touch ended 1 2 3", "wheel 1 2 3", "key back", "wait 0", "frames 1e3",
        "set mode \"halfline\"", "goto mainMenu", "overlay settings.chooseMode", "end-match 1 0 golden",
        "screenshot a.png", "print var mode", "print bodies", "mark", "mark a part", "quit"})
    EXPECT_EQ(checked(line), "") << line;
}

// A script arrives in pieces of any length (a pipe, a FIFO): the commands and their line
// numbers are those of the whole text, and the bounds hold to the byte.
TEST(ScriptCommands, PiecesOfAnyLengthMakeTheSameScriptWithinItsBounds) {
  const std::string text = "tap 1 2\n# a comment\n\n  tap-text \"Quit match\" 2\r\nset x [1, 2]\nmark a part\nquit";
  std::vector<ScriptCommand> whole, pieces;
  std::string error;
  ASSERT_TRUE(parseScript(text, whole, error)) << error;
  ScriptParser parser;
  // The view covers a loop variable that dies with this pass, so the parser must take the byte
  // before add returns.
  for (char c : text) ASSERT_TRUE(parser.add(std::string_view(&c, 1))) << parser.error();
  ASSERT_TRUE(parser.finish(pieces)) << parser.error();
  // Stops here on a mismatch, as the loop indexes both lists by the same i.
  ASSERT_EQ(pieces.size(), whole.size());
  for (std::size_t i = 0; i < whole.size(); ++i) {
    EXPECT_EQ(pieces[i].line, whole[i].line);
    EXPECT_EQ(pieces[i].words, whole[i].words);
    EXPECT_EQ(pieces[i].rest, whole[i].rest);
  }
  EXPECT_EQ(whole.back().line, 7);

  // Filled with # so that the line is a comment and only its length can be refused. The newline is
  // not counted towards this bound.
  const std::string longest(kMaxScriptLineBytes, '#');
  EXPECT_EQ(checked("quit\n" + longest), "");
  EXPECT_EQ(checked("quit\n" + longest + "#"),
            "script line 2: longer than 1048576 bytes (1 MiB), the most a line may hold");
  std::string comments;
  while (comments.size() < kMaxScriptBytes) comments += std::string(1023, '#') + "\n";
  comments.pop_back();  // checked() gives the last newline: exactly the bound
  EXPECT_EQ(checked(comments), "");
  // One byte over the total. The last line is still only 1024 bytes, so the line bound can't be
  // what trips.
  EXPECT_EQ(checked(comments + "#"), "the script is longer than 8388608 bytes (8 MiB), the most a script may hold");
}

TEST(ScriptCommands, TheReadmeListsEveryCommand) {
  const auto readme = std::filesystem::path(__FILE__).parent_path().parent_path() / "README.md";
  std::ifstream in(readme);
  ASSERT_TRUE(in) << readme;
  std::stringstream text;
  text << in.rdbuf();
  const std::string all = text.str();
  const size_t from = all.find("Script commands");
  const size_t to = all.find("Every line is checked", from);
  // Also catches a missing opening phrase: from is then npos, and a search starting there finds
  // nothing.
  ASSERT_NE(to, std::string::npos);
  const std::string list = all.substr(from, to - from);
  for (const std::string& name : scriptCommandNames()) {
    // The space or closing backtick ends the name, so an entry for tap-text can't pass for tap.
    const bool listed =
        list.find("`" + name + " ") != std::string::npos || list.find("`" + name + "`") != std::string::npos;
    EXPECT_TRUE(listed) << name;
  }
}

}  // namespace
}  // namespace kv
