#pragma once

#include "files/file_error.h"
#include "files/save_steps.h"

#include <string>

namespace kalvero {

// Keeps saves into one folder apart, across programs (two windows, a window and kalvero-cli): an
// advisory lock (flock) on a lock file in the folder. The lock file goes again when the lock is let
// go, so that a folder holds nothing of ours between saves.
class FolderLock {
public:
    static constexpr const char* FileName = ".kalvero-lock";

    FolderLock() = default;
    ~FolderLock() { Release(); }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Takes the lock of the folder, waiting up to the options' LockWait while another program
    // holds it. The error names `shownFile` with `action` ("write", "open").
    FileStatus Take(const std::string& folder, const std::string& shownFile, const char* action,
                    const SaveCalls& calls);
    // Takes it only when no one holds it, without waiting; false otherwise (or on any error).
    bool TryTake(const std::string& folder, const SaveCalls& calls);
    void Release();

private:
    // 0 when taken, EWOULDBLOCK while another holds it, -1 when the file it locked has left the
    // folder (to be taken again), or the error.
    int Attempt(const std::string& path, const SaveCalls& calls);

    int Fd = -1;
    std::string Path;
};

} // namespace kalvero
