#pragma once
// A fresh, empty documents folder per test, with the build's resources beside it.
#include "platform/storage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace kv::test {

class DocumentsDir : public ::testing::Test {
protected:
  void SetUp() override {
    std::string pattern = (base() / "korvalo-app-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    storage_.emplace(dir_.string(), KORVALO_TEST_RESOURCES);
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // Where the folder is made: a fixture that writes thousands of documents takes a RAM disk.
  virtual std::filesystem::path base() const { return std::filesystem::temp_directory_path(); }

  const Storage& storage() const { return *storage_; }
  Storage& storage() { return *storage_; }
  const std::filesystem::path& dir() const { return dir_; }

  // Raw bytes, so damaged documents can be laid down and files compared exactly; a
  // document in a folder ("replays/...") gets its folder.
  void writeRaw(const std::string& name, const std::string& text) const {
    std::filesystem::create_directories((dir_ / name).parent_path());
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }
  std::string readRaw(const std::string& name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
  }
  bool exists(const std::string& name) const { return std::filesystem::exists(dir_ / name); }

private:
  std::filesystem::path dir_;
  std::optional<Storage> storage_;
};

}  // namespace kv::test
