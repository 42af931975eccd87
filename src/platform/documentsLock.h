#pragma once
// One game per documents folder: two games writing the same documents would each write
// back what they read and lose the other's counts. The first game holds exclusive locks
// for as long as it runs; the system drops them when the process ends, however it ends,
// so a killed game never blocks the next start.
//
// Two locks, so that whatever stands in the folder every game meets the same one: the
// file "korvalo.lock" (made when missing; opened read-only when it cannot be written, as
// one left by another user; a folder of that name is locked as it is; a link is never
// followed) and the documents folder itself. A game takes every one it can open and plays
// when it took at least one and none is held by another; when it can take neither (a file
// system without locks) it does not play at all.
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

  // Takes the locks of `documentsDir` without waiting. unavailable when neither can be
  // taken; problem() then says why, in words for one line.
  Result take(const std::string& documentsDir);
  const std::string& problem() const { return problem_; }

private:
  void release();

  int file_ = -1;
  int folder_ = -1;
  std::string problem_;
};

}  // namespace kv
