#pragma once
// Where the game may write a file that a command line or a script names (the trace, a
// screenshot): never over what it reads. A document or a replay of the folder in use
// written over with trace lines reads as damaged and starts its counts again; a script
// written over is read on as it is being written. Compared by the file itself (device and
// inode) and by the real folders, every link and ".." followed, never by the path's words.
#include <sys/stat.h>
#include <sys/types.h>

#include <optional>
#include <string>

namespace kv {

struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

// The file at `path`, links followed; nothing when there is none.
std::optional<FileIdentity> identityOf(const std::string& path);
// The file an fstat or stat described.
FileIdentity identityOf(const struct stat& info);

// True when a file written at `path` would land in `folder` or in a folder beneath it:
// the path's own links are followed first, a dangling one too, to where it would create
// its file.
bool landsInFolder(const std::string& path, const std::string& folder);

// The document of `folder` that is `file`, by its name ("progress.json",
// "replays/replay-000001.json"), or "": the folder's own files and those of its folders are
// compared, so a hard link kept elsewhere is found too.
std::string documentThatIs(const std::string& folder, FileIdentity file);

}  // namespace kv
