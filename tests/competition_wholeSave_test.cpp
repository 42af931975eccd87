// The whole save in one file: exported, checked whole, imported whole or not at all.
#include "competition/wholeSave.h"
#include "documentKinds.h"
#include "e2e_support.h"
#include "platform/boundedJson.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

namespace kv {
namespace {

// A save with settings, progress and one kept replay.
void laySave(const Storage& storage, int wins) {
  ASSERT_TRUE(storage.writeDocument("progress.json", Json{{"star3", {{"total", wins}, {"wins", wins}}}}));
  ASSERT_TRUE(storage.writeDocument("audio.json", Json{{"music", 40}}));
  ASSERT_TRUE(storage.makeFolder(kReplaysFolder));
  ASSERT_FALSE(keepReplay(storage, test::detail::sampleReplay()).empty());
}

TEST(WholeSave, ExportedAndImportedElsewhereItIsTheSameSaveAndOnlyIt) {
  test::TempDir from, to;
  Storage source(from.path(), ""), target(to.path(), "");
  laySave(source, 5);
  // The target has a save of its own, with a document and a replay the export lacks.
  laySave(target, 1);
  ASSERT_TRUE(target.writeDocument("tournament.json", Json{{"phase", "round1"}}));
  ASSERT_FALSE(keepReplay(target, test::detail::sampleReplay()).empty());

  const Json file = exportSave(source);
  EXPECT_EQ(file["documents"].size(), 3u);
  std::string why;
  const auto documents = readSave(file, why);
  ASSERT_TRUE(documents) << why;
  ASSERT_TRUE(importSave(target, *documents));
  for (const char* name : {"progress.json", "audio.json", "replays/replay-000001.json"})
    EXPECT_EQ(target.readDocument(name), source.readDocument(name)) << name;
  EXPECT_FALSE(target.documentExists("tournament.json"));
  EXPECT_FALSE(target.documentExists("replays/replay-000002.json"));
  EXPECT_EQ(exportSave(target), file);
  EXPECT_TRUE(target.documentsIn("importing/documents").empty());

  // A replay larger than any other document (a long match of many touches) travels too.
  Replay long_ = test::detail::sampleReplay();
  long_.end.step = kMaxReplaySteps;
  long_.inputs.assign(24000, {kMaxReplaySteps, ReplayInputKind::cancelled, -1.2345678901234567e-100, 0, -1});
  const std::string name = keepReplay(source, long_);
  ASSERT_FALSE(name.empty());
  ASSERT_GT(static_cast<long>(from.read(name).size()), kMaxDocumentBytes);
  const auto withLong = readSave(exportSave(source), why);
  ASSERT_TRUE(withLong) << why;
  ASSERT_TRUE(importSave(target, *withLong));
  const ReplayRead arrived = readReplay(target, name);
  ASSERT_EQ(arrived.problem, ReplayProblem::none);
  EXPECT_EQ(arrived.replay->inputs, long_.inputs);

  // Through a file, as the buttons read it.
  std::ofstream(from.file("save.json")) << file.dump(2);
  const auto fromFile = readSaveFile(from.file("save.json"), why);
  ASSERT_TRUE(fromFile) << why;
  EXPECT_EQ(fromFile->size(), 3u);
}

TEST(WholeSave, AnythingButAWholeValidSaveIsRefusedAndNothingChanges) {
  test::TempDir dir;
  Storage storage(dir.path(), "");
  laySave(storage, 2);
  const Json good = exportSave(storage);
  Json damagedReplay = good;
  damagedReplay["documents"]["replays/replay-000001.json"]["inputs"] = "none";
  struct Case {
    const char* what;
    Json file;
  };
  const std::vector<Case> cases = {
      {"not an object", Json::array()},
      {"another format", Json{{"korvaloSave", 2}, {"documents", Json::object()}}},
      {"no format", Json{{"documents", Json::object()}, {"other", 1}}},
      {"a member more", Json{{"korvaloSave", 1}, {"documents", Json::object()}, {"extra", true}}},
      {"documents not an object", Json{{"korvaloSave", 1}, {"documents", Json::array()}}},
      {"a path out of the folder", Json{{"korvaloSave", 1}, {"documents", {{"../outside.json", Json::object()}}}}},
      {"a folder of its own", Json{{"korvaloSave", 1}, {"documents", {{"exports/a.json", Json::object()}}}}},
      {"a replay of another name", Json{{"korvaloSave", 1}, {"documents", {{"replays/evil.json", Json::object()}}}}},
      {"a document that is not an object", Json{{"korvaloSave", 1}, {"documents", {{"progress.json", 3}}}}},
      {"a damaged replay", damagedReplay},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_FALSE(readSave(c.file, why)) << c.what;
    EXPECT_FALSE(why.empty()) << c.what;
  }
  std::string why;
  dir.write("broken.json", good.dump().substr(0, 100));
  EXPECT_FALSE(readSaveFile(dir.file("broken.json"), why));
  EXPECT_EQ(exportSave(storage), good);  // reading never touches the save
}

TEST(WholeSave, AnImportCutShortIsDroppedBeforeItsMarkAndFinishedAfterIt) {
  test::TempDir from;
  Storage source(from.path(), "");
  laySave(source, 7);
  std::string why;
  const auto documents = readSave(exportSave(source), why);
  ASSERT_TRUE(documents);

  for (const bool marked : {false, true}) {
    SCOPED_TRACE(marked ? "killed after the mark" : "killed before the mark");
    test::TempDir dir;
    Storage storage(dir.path(), "");
    laySave(storage, 1);
    ASSERT_TRUE(storage.writeDocument("league.json", Json{{"season", 1}}));
    const Json before = exportSave(storage);
    // What importSave lays down, up to the kill.
    ASSERT_TRUE(storage.makeFolder("importing/documents/replays"));
    Json names = Json::array();
    for (const auto& [name, value] : *documents) {
      ASSERT_TRUE(storage.writeDocument("importing/documents/" + name, value));
      names.push_back(name);
    }
    if (marked) {
      ASSERT_TRUE(storage.writeDocument("importing/ready.json", names));
    }
    EXPECT_EQ(exportSave(storage), before);  // nothing replaced yet either way

    finishImport(storage);
    EXPECT_EQ(exportSave(storage), marked ? exportSave(source) : before);
    EXPECT_TRUE(storage.documentsIn("importing/documents").empty());
    EXPECT_FALSE(storage.documentExists("importing/ready.json"));
  }
}

TEST(WholeSave, TheProgressScreensExportAndImportOnTheDesktop) {
  // "Export" writes the save into the documents' exports folder; later, with the save
  // changed, "Import" takes the newest file there back and the game goes on from the menu.
  test::TempDir docs;
  auto r = test::runScript(docs,
                           "set homeTeam \"Brazil\"\nset awayTeam \"Chile\"\n"
                           "goto matchesHandler.standardMatch\nwait 500\nkey escape\nframes 2\n"
                           "tap-text \"Quit match\"\nframes 3\ngoto progress\nframes 2\n"
                           "tap-text \"Export\"\nframes 2\nprint texts\n");
  ASSERT_EQ(r.exitCode, 0) << r.out;
  Storage storage(docs.path(), "");
  const std::string exported = newestExport(storage);
  ASSERT_FALSE(exported.empty());
  EXPECT_NE(r.out.find("Saved to " + exported), std::string::npos) << r.out;
  const std::string played = docs.read("progress.json");
  ASSERT_TRUE(storage.writeDocument("progress.json", Json::object()));
  ASSERT_TRUE(storage.removeDocument("replays/replay-000001.json"));

  r = test::runScript(docs, "goto progress\nframes 2\ntap-text \"Import\"\nframes 3\nprint scene\n");
  ASSERT_EQ(r.exitCode, 0) << r.out;
  EXPECT_EQ(r.lines("scene "), std::vector<std::string>{"scene mainMenu"});
  EXPECT_EQ(nlohmann::json::parse(docs.read("progress.json")), nlohmann::json::parse(played));
  EXPECT_TRUE(docs.exists("replays/replay-000001.json"));
}

TEST(WholeSave, ImportTakesOnlyARegularFileOfTheExportsFolderAndNeverBlocks) {
  // Beside an older save file, newer entries that are not one: a FIFO, a link to a FIFO
  // elsewhere and a link to a save file elsewhere. "Import" takes the regular file, and
  // reading any of the others is refused at once (each read runs in a child with an alarm,
  // so a reader that blocks on a FIFO fails the test instead of hanging it).
  namespace fs = std::filesystem;
  test::TempDir docs, elsewhere;
  Storage storage(docs.path(), "");
  laySave(storage, 2);
  const std::string save = jsonText(exportSave(storage));
  fs::create_directory(docs.file("exports"));
  docs.write("exports/a.json", save);
  fs::last_write_time(docs.file("exports/a.json"), fs::file_time_type::clock::now() - std::chrono::hours(1));
  elsewhere.write("save.json", save);
  ASSERT_EQ(mkfifo(elsewhere.file("fifo").c_str(), 0644), 0);
  ASSERT_EQ(mkfifo(docs.file("exports/z.json").c_str(), 0644), 0);
  fs::create_symlink(elsewhere.file("fifo"), docs.file("exports/y.json"));
  fs::create_symlink(elsewhere.file("save.json"), docs.file("exports/x.json"));

  EXPECT_EQ(newestExport(storage), docs.file("exports/a.json"));
  std::string why;
  EXPECT_TRUE(readSaveFile(docs.file("exports/a.json"), why)) << why;
  for (const char* name : {"z.json", "y.json", "x.json"}) {
    const std::string path = docs.file(std::string("exports/") + name);
    EXPECT_EXIT(
        {
          alarm(10);
          std::string reason;
          const bool refused = !readSaveFile(path, reason) && reason == "the file could not be read";
          _exit(refused ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "")
        << name;
  }
}

}  // namespace
}  // namespace kv
