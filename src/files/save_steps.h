#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

namespace kalvero {

// The steps of a save that touch the disk, roughly in the order a save takes them.
enum class SaveStep {
    Lock,      // create and lock the folder's lock file
    Journal,   // create the save's journal, add a line to it or flush it
    Create,    // create a temporary file
    Write,     // write a block of a temporary file, or close it
    Flush,     // flush written files, or folder entries, to the disk
    Link,      // give a former file its backup name as a second link
    MoveAside, // rename a former file to its backup name, where no link could be made
    Replace,   // rename a temporary file onto its target
    Restore,   // put a former file back, or remove a new one, while a save is taken back
    Remove,    // remove a temporary or backup file, the journal or the lock file
};

// Called before each step with the file it concerns. A non-zero result is the system error
// number the step then fails with; the hook may also throw (std::bad_alloc) or end the program.
// Tests use it to break a save wherever a real disk or a kill could.
using SaveFaultHook = std::function<int(SaveStep step, const std::string& path)>;

// How far a save has come: the files of the set written so far, of all of them.
using SaveProgress = std::function<void(size_t done, size_t total)>;

struct SaveOptions {
    // How long a save waits for another save into the same folder before it gives up.
    std::chrono::milliseconds LockWait{5000};
    SaveFaultHook Fault;
    SaveProgress Progress;
};

// The system calls of a save, each offered to the fault hook first. Each returns 0 or the system
// error number.
class SaveCalls {
public:
    explicit SaveCalls(const SaveOptions& options) : Options(options) {}

    const SaveOptions& Options;

    int Fault(SaveStep step, const std::string& path) const;
    int Rename(SaveStep step, const std::string& from, const std::string& to) const;
    // Renames only when `to` does not exist: a backup never replaces a file.
    int RenameAside(const std::string& from, const std::string& to) const;
    int Link(const std::string& from, const std::string& to) const;
    // A file that is gone already counts as removed.
    int Remove(SaveStep step, const std::string& path) const;
    // Flushes the folder's entries (the names in it) to the disk.
    int SyncFolder(const std::string& folder) const;
};

// The path names something, a dangling link included.
bool Exists(const std::string& path);
// Both paths name the same file (two links to it).
bool SameFile(const std::string& a, const std::string& b);
// The file that a link leads to, through any chain of links; the path itself when it is no link
// (or the chain goes round).
std::string FollowLinks(const std::string& path);
// The folder as a path that opens it: "." for the empty folder of a bare name.
std::string OpenableFolder(const std::string& folder);

} // namespace kalvero
