#pragma once

#include "files/project_file.h"

#include "temp_folder.h"

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include <cstdio>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// A fresh folder on a file system of its own in memory when the tests run as root (as in CI), so
// that saves of thousands of files wait for no disk that other programs keep busy; otherwise a
// plain temporary folder.
class MemoryFolder : public TempFolder {
public:
    MemoryFolder() {
        if (::geteuid() == 0)
            Mounted = ::mount("tmpfs", Path.c_str(), "tmpfs", 0, "size=512m") == 0;
    }
    ~MemoryFolder() {
        if (Mounted)
            ::umount2(Path.c_str(), MNT_DETACH);
    }
    MemoryFolder(const MemoryFolder&) = delete;
    MemoryFolder& operator=(const MemoryFolder&) = delete;

private:
    bool Mounted = false;
};

inline std::string Permissions(const std::filesystem::path& file) {
    struct stat info {};
    if (::lstat(file.c_str(), &info) != 0)
        return "none";
    char octal[8];
    std::snprintf(octal, sizeof octal, "%04o", static_cast<unsigned>(info.st_mode & 07777));
    return octal;
}

// Every name under the folder with what it holds: a file's permissions (in octal) and bytes, "-> "
// and where a link leads, "<folder>" for a folder (whose names follow with their folder before
// them).
inline std::map<std::string, std::string> FolderContents(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::map<std::string, std::string> contents;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = entry.path().lexically_relative(folder).string();
        if (entry.is_symlink())
            contents[name] = "-> " + fs::read_symlink(entry.path()).string();
        else if (entry.is_directory())
            contents[name] = "<folder>";
        else
            contents[name] = Permissions(entry.path()) + ' ' + ReadBytes(entry.path().string());
    }
    return contents;
}

// Boreholes at 100, 200, ... with `layers` layers each, their colours counting from `colour`.
inline kalvero::Section NumberedBoreholes(int count, int layers, int colour) {
    kalvero::Section s;
    for (int i = 0; i < count; ++i) {
        s.AppendEntry(kalvero::EntryKind::Borehole);
        kalvero::carotagedata& e = s.Current();
        e.HorizontalPosition = 100.0 * (i + 1);
        e.H.assign(static_cast<size_t>(layers), 2.5);
        e.C.clear();
        e.P.clear();
        for (int k = 0; k < layers; ++k) {
            e.C.push_back(colour + k);
            e.P.push_back(k % 5);
        }
        kalvero::BottomsFromThickness(e);
    }
    return s;
}

// Runs `work` in a child process (as another program would run it) and gives its exit status,
// or 128 + the signal that ended it. The child leaves through _exit, never through the tests.
inline int InChild(const std::function<int()>& work) {
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(work());
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
