/*
 * Each test gives a store a temporary folder of its own and looks at it from two sides: through
 * the store's calls and through the raw files. A write goes by way of a ".tmp" file beside the
 * document, so the tests put torn files, folders and pipes at that name and check what survives.
 * The cleanup takes a folder and a predicate that says which document names belong to the caller.
 */
#include "e2e_support.h"
#include "platform/storage.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

namespace kv {
namespace {

TEST(Storage, WritesIndentedWholeDocumentsAndReadsThemBack) {
  test::TempDir docs;
  Storage storage(docs.path(), docs.path());
  EXPECT_FALSE(storage.readDocument("progress.json"));
  ASSERT_TRUE(storage.writeDocument("progress.json", {{"star1", {{"total", 1}}}}));
  EXPECT_EQ((*storage.readDocument("progress.json"))["star1"]["total"], 1);
  // The raw text is searched, since parsing would hide the layout: a first-level key starts its
  // own line after four spaces.
  EXPECT_NE(docs.read("progress.json").find("\n    \"star1\""), std::string::npos);
  EXPECT_FALSE(docs.exists("progress.json.tmp"));
}

TEST(Storage, UnreadableDocumentsReadAsNothing) {
  test::TempDir docs;
  Storage storage(docs.path(), docs.path());
  for (const char* text : {"", "{", "{\"a\": 1,", "\x01\x02garbage"}) {
    docs.write("x.json", text);
    EXPECT_FALSE(storage.readDocument("x.json")) << text;
  }
}

TEST(Storage, AFailedWriteLeavesThePreviousDocument) {
  test::TempDir docs;
  Storage storage(docs.path(), docs.path());
  ASSERT_TRUE(storage.writeDocument("audio.json", {{"match", 50}}));
  // A folder where the temporary file would go makes the write fail.
  std::filesystem::create_directory(docs.file("audio.json.tmp"));
  // The failure shows only in the returned false, and the old value 50 must still be read.
  EXPECT_FALSE(storage.writeDocument("audio.json", {{"match", 10}}));
  EXPECT_EQ((*storage.readDocument("audio.json"))["match"], 50);
}

TEST(Storage, StaleTemporariesGoAndNothingElse) {
  test::TempDir docs;
  Storage storage(docs.path(), docs.path());
  docs.write("audio.json", "{\"match\": 50}");
  docs.write("audio.json.tmp", "{\"match\": 5");  // torn by a kill
  docs.write("notes.tmp", "not ours");
  docs.write("mywork.json.tmp", "not ours either");
  std::filesystem::create_directories(docs.file("other/deep"));
  docs.write("other/deep/audio.json.tmp", "below the folder");
  std::filesystem::create_directory(docs.file("progress.json.tmp"));
  ASSERT_EQ(mkfifo(docs.file("difficult.json.tmp").c_str(), 0644), 0);
  const auto ours = [](std::string_view name) {
    return name == "audio.json" || name == "difficult.json" || name == "progress.json";
  };
  // The predicate is asked about the name without ".tmp". The two removed are the torn audio file
  // and the pipe; progress.json.tmp is accepted by name but stays because it is a folder.
  EXPECT_EQ(storage.clearStaleTemporaries("", ours), 2);
  EXPECT_FALSE(docs.exists("audio.json.tmp"));
  EXPECT_FALSE(docs.exists("difficult.json.tmp"));
  EXPECT_EQ(docs.read("audio.json"), "{\"match\": 50}");
  EXPECT_TRUE(docs.exists("notes.tmp"));
  EXPECT_TRUE(docs.exists("mywork.json.tmp"));
  EXPECT_TRUE(docs.exists("other/deep/audio.json.tmp"));
  EXPECT_TRUE(docs.exists("progress.json.tmp"));
  // A folder is named as documents of its own; through a link it is not entered.
  std::filesystem::create_directory_symlink(docs.file("other/deep"), docs.file("linked"));
  EXPECT_EQ(storage.clearStaleTemporaries("linked", [](std::string_view) { return true; }), 0);
  // Here the predicate gets the folder as part of the name.
  EXPECT_EQ(storage.clearStaleTemporaries("other/deep",
                                          [](std::string_view name) { return name == "other/deep/audio.json"; }),
            1);

  // Whatever stands at a temporary's name is replaced, never written through or into.
  ASSERT_EQ(mkfifo(docs.file("audio.json.tmp").c_str(), 0644), 0);
  // Opening a pipe for writing can block until a reader comes, so the write must clear the name
  // first.
  EXPECT_TRUE(storage.writeDocument("audio.json", {{"match", 10}}));
  EXPECT_EQ((*storage.readDocument("audio.json"))["match"], 10);
}

}  // namespace
}  // namespace kv
