#pragma once
// One game per documents folder: two games writing the same documents would each write
// back what they read and lose the other's counts. The first game holds an exclusive lock
// on a file in the folder for as long as it runs; the system drops it when the process
// ends, however it ends, so a killed game never blocks the next start.
//
// In the browser the page holds a lock of its own (Web Locks) before it starts the game,
// and a second tab shows kAlreadyRunning instead; the game itself then takes nothing here.
#include <string>

namespace kv {

inline constexpr const char* kLockFile = "korvalo.lock";
// What a second game says, in one line or one message window; the page says the same.
inline constexpr const char* kAlreadyRunning = "Korvalo is already running with these documents.";

class DocumentsLock {
public:
  enum class Result { taken, heldByAnother, unavailable };

  DocumentsLock() = default;
  ~DocumentsLock();
  DocumentsLock(const DocumentsLock&) = delete;
  DocumentsLock& operator=(const DocumentsLock&) = delete;

  // Takes the lock of `documentsDir` without waiting. unavailable when the lock file
  // cannot be opened or made (a folder that is missing or cannot be written), which the
  // caller reports as such.
  Result take(const std::string& documentsDir);

private:
  int fd_ = -1;
};

}  // namespace kv
