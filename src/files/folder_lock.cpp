#include "files/folder_lock.h"

#include <cerrno>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kalvero {

namespace {
// Attempt's answer when the lock was taken on a file that has left the folder: take it again.
constexpr int TakeAgain = -1;
} // namespace

int FolderLock::Attempt(const std::string& path, const SaveCalls& calls) {
    if (int error = calls.Fault(SaveStep::Lock, path))
        return error;
    // Read-only is enough for flock, and opens a lock file another user left as well.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0)
        return errno;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        // A file system that cannot lock (some network shares): the save goes on unguarded
        // rather than not at all.
        if (error == ENOLCK || error == EOPNOTSUPP) {
            Fd = fd;
            Path = path;
            return 0;
        }
        ::close(fd);
        return error == EINTR || error == EAGAIN ? EWOULDBLOCK : error;
    }
    // The holder before us may have removed the file while we waited for it: a lock on a file no
    // longer in the folder keeps no one out, so it is taken again on the file now there.
    struct stat opened {
    }, named{};
    if (::fstat(fd, &opened) != 0 || ::lstat(path.c_str(), &named) != 0 ||
        opened.st_dev != named.st_dev || opened.st_ino != named.st_ino) {
        ::close(fd);
        return TakeAgain;
    }
    Fd = fd;
    Path = path;
    return 0;
}

FileStatus FolderLock::Take(const std::string& folder, const std::string& shownFile,
                            const char* action, const SaveCalls& calls) {
    Release();
    const std::string path = folder + FileName;
    const auto deadline = std::chrono::steady_clock::now() + calls.Options.LockWait;
    for (;;) {
        const int error = Attempt(path, calls);
        if (error == 0)
            return std::nullopt;
        if (error == TakeAgain)
            continue;
        if (error != EWOULDBLOCK)
            return SystemError(action, shownFile, error);
        if (std::chrono::steady_clock::now() >= deadline)
            return FileError{action, shownFile,
                             "another program is saving into this folder; try again when it "
                             "has finished"};
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

bool FolderLock::TryTake(const std::string& folder, const SaveCalls& calls) {
    Release();
    for (;;) {
        const int error = Attempt(folder + FileName, calls);
        if (error != TakeAgain)
            return error == 0;
    }
}

void FolderLock::Release() {
    if (Fd < 0)
        return;
    // Removed while still locked, so that no one takes a lock on a file on its way out unnoticed.
    ::unlink(Path.c_str());
    ::close(Fd);
    Fd = -1;
}

} // namespace kalvero
