#include "files/save_steps.h"

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kalvero {

int SaveCalls::Fault(SaveStep step, const std::string& path) const {
    return Options.Fault ? Options.Fault(step, path) : 0;
}

int SaveCalls::Rename(SaveStep step, const std::string& from, const std::string& to) const {
    if (int error = Fault(step, to))
        return error;
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int SaveCalls::RenameAside(const std::string& from, const std::string& to) const {
    if (int error = Fault(SaveStep::MoveAside, from))
        return error;
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    // File systems without RENAME_NOREPLACE: the lock keeps other saves away, so a check first
    // does as well.
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    if (Exists(to))
        return EEXIST;
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int SaveCalls::Link(const std::string& from, const std::string& to) const {
    if (int error = Fault(SaveStep::Link, from))
        return error;
    return ::link(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int SaveCalls::Remove(SaveStep step, const std::string& path) const {
    if (int error = Fault(step, path))
        return error;
    return ::unlink(path.c_str()) == 0 || errno == ENOENT ? 0 : errno;
}

int SaveCalls::SyncFolder(const std::string& folder) const {
    const std::string path = OpenableFolder(folder);
    if (int error = Fault(SaveStep::Flush, path))
        return error;
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder we may write into but not read cannot be flushed: its names reach the disk later.
    if (fd < 0)
        return errno == EACCES ? 0 : errno;
    // Some file systems cannot flush a folder; that is no error of the save.
    const int error = ::fsync(fd) == 0 || errno == EINVAL || errno == EROFS ? 0 : errno;
    ::close(fd);
    return error;
}

bool Exists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

bool SameFile(const std::string& a, const std::string& b) {
    struct stat first {
    }, second{};
    return ::lstat(a.c_str(), &first) == 0 && ::lstat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

std::string FollowLinks(const std::string& path) {
    std::string current = path;
    for (int hop = 0; hop < 40; ++hop) {
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return current;
        std::string target(static_cast<size_t>(info.st_size) + 256, '\0');
        const ssize_t length = ::readlink(current.c_str(), target.data(), target.size());
        if (length <= 0 || static_cast<size_t>(length) >= target.size())
            return current;
        target.resize(static_cast<size_t>(length));
        const size_t slash = current.find_last_of('/');
        current = target[0] == '/' || slash == std::string::npos
                      ? target
                      : current.substr(0, slash + 1) + target;
    }
    return path;
}

std::string OpenableFolder(const std::string& folder) {
    return folder.empty() ? "." : folder;
}

} // namespace kalvero
