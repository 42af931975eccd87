#include "competition/wholeSave.h"

#include "match/replayDocuments.h"
#include "platform/boundedJson.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <filesystem>
#include <iterator>
#include <set>

namespace kv {

namespace {

constexpr const char* kStagedFolder = "importing/documents";
constexpr const char* kReadyMark = "importing/ready.json";
constexpr std::size_t kMaxNameLength = 64;

// A document of the documents folder itself: letters, digits and underscores, ".json".
bool isTopLevelName(const std::string& name) {
  if (name.size() > kMaxNameLength || !name.ends_with(".json") || name.size() == 5) return false;
  for (std::size_t i = 0; i + 5 < name.size(); ++i) {
    const char c = name[i];
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!letter && (i == 0 || !((c >= '0' && c <= '9') || c == '_'))) return false;
  }
  return true;
}

bool isReplayName(const std::string& name) {
  return name.starts_with(std::string(kReplaysFolder) + "/") && replayNumber(name) >= 0;
}

// The most a document of the save may hold: a replay within what its own reader takes, so
// whatever the recorder kept travels.
long boundOf(const std::string& name) { return isReplayName(name) ? kMaxReplayBytes : kMaxDocumentBytes; }

// The documents of the save as they stand: the folder's own and the kept replays.
std::vector<std::string> saveNames(const Storage& storage) {
  std::vector<std::string> names;
  for (const std::string& name : storage.documentsIn(""))
    if (isTopLevelName(name)) names.push_back(name);
  for (const std::string& name : storage.documentsIn(kReplaysFolder))
    if (isReplayName(name)) names.push_back(name);
  return names;
}

void dropStaged(const Storage& storage) {
  for (const std::string& name : storage.documentsIn(std::string(kStagedFolder) + "/" + kReplaysFolder))
    storage.removeDocument(name);
  for (const std::string& name : storage.documentsIn(kStagedFolder)) storage.removeDocument(name);
}

// Past the mark: the staged documents over the save, then what the save had beside them
// goes. Copying again what was copied already changes nothing, so this may run twice.
bool applyStaged(const Storage& storage) {
  const auto mark = storage.readDocument(kReadyMark);
  if (!mark || !mark->is_array()) return false;
  std::set<std::string> names;
  for (const Json& entry : *mark)
    if (entry.is_string() && (isTopLevelName(entry.get<std::string>()) || isReplayName(entry.get<std::string>())))
      names.insert(entry.get<std::string>());
  bool ok = storage.makeFolder(kReplaysFolder);
  for (const std::string& name : names) {
    const auto staged = storage.readDocument(std::string(kStagedFolder) + "/" + name, boundOf(name));
    // A staged document that cannot be read now was written whole: the copy may be done.
    if (staged && !storage.writeDocument(name, *staged, isReplayName(name) ? -1 : 4)) ok = false;
  }
  if (!ok) return false;
  for (const std::string& name : saveNames(storage))
    if (!names.count(name)) storage.removeDocument(name);
  storage.removeDocument(kReadyMark);
  dropStaged(storage);
  return true;
}

}  // namespace

Json exportSave(const Storage& storage) {
  Json documents = Json::object();
  for (const std::string& name : saveNames(storage))
    if (auto value = storage.readDocument(name, boundOf(name)); value && value->is_object())
      documents[name] = std::move(*value);
  return Json{{"korvaloSave", kSaveFormat}, {"documents", std::move(documents)}};
}

std::optional<SaveDocuments> readSave(const Json& file, std::string& why) {
  why.clear();
  if (!file.is_object() || file.size() != 2 || !file.contains("korvaloSave") || !file.contains("documents")) {
    why = "not a Korvalo save";
    return std::nullopt;
  }
  const auto format = boundedInteger(file["korvaloSave"], 1, 1000000);
  if (!format || *format != kSaveFormat) {
    why = format && *format > kSaveFormat ? "a save of a newer Korvalo" : "not a Korvalo save";
    return std::nullopt;
  }
  const Json& documents = file["documents"];
  if (!documents.is_object() || documents.size() > kMaxSaveDocuments) {
    why = "not a Korvalo save";
    return std::nullopt;
  }
  SaveDocuments read;
  for (const auto& [name, value] : documents.items()) {
    const bool replay = isReplayName(name);
    if (!replay && !isTopLevelName(name)) {
      why = "a document of another name: " + name.substr(0, kMaxNameLength);
      return std::nullopt;
    }
    if (!value.is_object() || static_cast<long>(jsonText(value).size()) > boundOf(name)) {
      why = "a damaged document: " + name;
      return std::nullopt;
    }
    if (replay) {
      const ReplayRead r = replayFromJson(value);
      if (r.problem != ReplayProblem::none && r.problem != ReplayProblem::newerFormat) {
        why = "a damaged replay: " + name;
        return std::nullopt;
      }
    }
    read.emplace_back(name, value);
  }
  return read;
}

std::optional<SaveDocuments> readSaveFile(const std::string& path, std::string& why) {
  // Only a regular file at the path itself: a link is not followed (the exports folder is
  // the player's, and anything may be put there), and opening without blocking lets fstat
  // tell a FIFO or a device, whose open() or read() would never end, from a file.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    why = "the file could not be read";
    return std::nullopt;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    why = "the file could not be read";
    return std::nullopt;
  }
  std::string text;
  bool tooLarge = info.st_size > kMaxSaveBytes, failed = false;
  char chunk[65536];
  while (!tooLarge) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      failed = n < 0;
      break;
    }
    text.append(chunk, static_cast<std::size_t>(n));
    // A file that grows while it is read is bounded all the same.
    tooLarge = static_cast<long>(text.size()) > kMaxSaveBytes;
  }
  ::close(fd);
  if (tooLarge || failed) {
    why = tooLarge ? "far too large for a Korvalo save" : "the file could not be read";
    return std::nullopt;
  }
  const auto json = isUtf8(text) ? parseBoundedJson(text) : std::nullopt;
  if (!json) {
    why = "not a Korvalo save";
    return std::nullopt;
  }
  return readSave(*json, why);
}

bool importSave(const Storage& storage, const SaveDocuments& documents) {
  storage.removeDocument(kReadyMark);  // an older import cut short never mixes with this one
  dropStaged(storage);
  if (!storage.makeFolder(std::string(kStagedFolder) + "/" + kReplaysFolder)) return false;
  Json names = Json::array();
  for (const auto& [name, value] : documents) {
    if (!storage.writeDocument(std::string(kStagedFolder) + "/" + name, value, -1)) {
      dropStaged(storage);
      return false;
    }
    names.push_back(name);
  }
  if (!storage.writeDocument(kReadyMark, names)) {
    dropStaged(storage);
    return false;
  }
  return applyStaged(storage);
}

std::string saveFileName(long long epochSeconds) {
  const std::time_t t = static_cast<std::time_t>(epochSeconds);
  std::tm local{};
  localtime_r(&t, &local);
  char text[64];
  std::strftime(text, sizeof text, "korvalo-save-%Y%m%d-%H%M%S.json", &local);
  return text;
}

std::string newestExport(const Storage& storage) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path newest;
  fs::file_time_type newestTime{};
  for (fs::directory_iterator it(fs::path(storage.documentsDir()) / kExportsFolder, ec), end; !ec && it != end;
       it.increment(ec)) {
    std::error_code e;
    // The entry itself, never what a link in the folder points at (a FIFO, a device).
    if (!fs::is_regular_file(it->symlink_status(e)) || it->path().extension() != ".json") continue;
    const auto changed = fs::last_write_time(it->path(), e);
    if (!e && (newest.empty() || changed > newestTime)) newest = it->path(), newestTime = changed;
  }
  return newest.string();
}

void finishImport(const Storage& storage) {
  if (storage.documentExists(kReadyMark)) {
    applyStaged(storage);
    return;
  }
  dropStaged(storage);
}

}  // namespace kv
