#include "e2e_support.h"
#include "platform/storage.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kv {
namespace {

TEST(Storage, WritesIndentedWholeDocumentsAndReadsThemBack) {
  test::TempDir docs;
  Storage storage(docs.path(), docs.path());
  EXPECT_FALSE(storage.readDocument("progress.json"));
  ASSERT_TRUE(storage.writeDocument("progress.json", {{"star1", {{"total", 1}}}}));
  EXPECT_EQ((*storage.readDocument("progress.json"))["star1"]["total"], 1);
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
  EXPECT_FALSE(storage.writeDocument("audio.json", {{"match", 10}}));
  EXPECT_EQ((*storage.readDocument("audio.json"))["match"], 50);
}

}  // namespace
}  // namespace kv
