#include "files/atomic_write.h"

#include "files/folder_lock.h"
#include "files/save_journal.h"

#include <cerrno>
#include <map>
#include <new>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kalvero {

namespace {

bool ReservedName(const std::string& name) {
    constexpr std::string_view prefix = ".kalvero-";
    return name == FolderLock::FileName || name == Journal::FileName ||
           (name.starts_with(prefix) && (name.ends_with(".new") || name.ends_with(".old")));
}

// Gives each file of the journal its temporary and backup names: a short fixed prefix and a
// counter, the same for both, so that a long target name never makes too long a temporary one.
// Names already in the target's folder, or targets of the set, are passed over.
void NameFiles(Journal& journal) {
    std::unordered_set<std::string> targets;
    for (const JournalFile& file : journal.Files)
        targets.insert(file.TargetPath);
    std::map<std::string, unsigned long long> counters;
    for (JournalFile& file : journal.Files) {
        const std::string folder = FolderOf(file.TargetPath);
        for (unsigned long long& n = counters[folder];;) {
            const std::string stem = ".kalvero-" + std::to_string(++n);
            file.Temporary = stem + ".new";
            file.Backup = stem + ".old";
            file.TemporaryPath = folder + file.Temporary;
            file.BackupPath = folder + file.Backup;
            if (!Exists(file.TemporaryPath) && !Exists(file.BackupPath) &&
                !targets.count(file.TemporaryPath) && !targets.count(file.BackupPath))
                break;
        }
    }
}

// Creates the temporary file and writes its text. The permissions are those of the file it will
// replace, without set-id bits: a data file name that led somewhere through a link must not hand
// the new file a set-user-id bit.
FileStatus WriteTemporary(const JournalFile& file, const FileTextWriter& write,
                          const SaveCalls& calls) {
    const std::string& shown = file.ShownPath;
    if (int error = calls.Fault(SaveStep::Create, file.TemporaryPath))
        return SystemError("write", shown, error);
    const int fd = ::open(file.TemporaryPath.c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0)
        return LastSystemError("write", shown);
    struct stat former {};
    if (::stat(file.TargetPath.c_str(), &former) == 0 && S_ISREG(former.st_mode))
        ::fchmod(fd, former.st_mode & 0777);
    int failure = 0;
    FileText text([&](std::string_view block) {
        if (failure || (failure = calls.Fault(SaveStep::Write, file.TemporaryPath)))
            return;
        while (!block.empty()) {
            const ssize_t written = ::write(fd, block.data(), block.size());
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0) {
                failure = written < 0 ? errno : EIO;
                return;
            }
            block.remove_prefix(static_cast<size_t>(written));
        }
    });
    try {
        write(text);
        text.Drain();
    } catch (const std::bad_alloc&) {
        ::close(fd);
        return FileError{"write", shown, NotEnoughMemory};
    }
    if (!failure)
        failure = calls.Fault(SaveStep::Write, file.TemporaryPath);
    // A network file system may tell a failed write only when the file is closed.
    if (::close(fd) != 0 && !failure)
        failure = errno;
    if (failure)
        return SystemError("write", shown, failure);
    return std::nullopt;
}

// The folders of a set, opened before any file is written so that flushing them reports a
// write-back error of any of the files.
class OpenFolders {
public:
    OpenFolders() = default;
    OpenFolders(const OpenFolders&) = delete;
    OpenFolders& operator=(const OpenFolders&) = delete;
    ~OpenFolders() {
        for (const auto& [folder, fd] : List)
            if (fd >= 0)
                ::close(fd);
    }

    void Add(const std::string& folder) {
        for (const auto& known : List)
            if (known.first == folder)
                return;
        List.emplace_back(
            folder, ::open(OpenableFolder(folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    }

    // Flushes their file systems to the disk: once for the whole set rather than once per file
    // (a project may have thousands of data files).
    int SyncFileSystems(const SaveCalls& calls) const {
        for (const auto& [folder, fd] : List) {
            if (int error = calls.Fault(SaveStep::Flush, OpenableFolder(folder)))
                return error;
            if (fd < 0)
                ::sync(); // a folder we may write into but not read: no error can be told
            else if (::syncfs(fd) != 0)
                return errno;
        }
        return 0;
    }

private:
    std::vector<std::pair<std::string, int>> List;
};

} // namespace

FileStatus AtomicFileSet::Stage(const std::string& target, std::string text, LinkUse links) {
    return Stage(
        target,
        [text = std::move(text)](FileText& out) mutable {
            out.Block = std::move(text);
            out.Drain();
        },
        links);
}

FileStatus AtomicFileSet::Check(const std::string& target) {
    const std::string name = FileNameOf(target);
    if (IsFolder(target))
        return SystemError("write", target, EISDIR);
    if (ReservedName(name))
        return FileError{"write", target, "the name is kept for the program's saving"};
    if (!Files.empty() && FolderOf(target) != FolderOf(Files.front().Target))
        return FileError{"write", target, "not in the folder of the other files of its save"};
    if (!Names.insert(name).second)
        return FileError{"write", target, "written twice in one save"};
    return std::nullopt;
}

FileStatus AtomicFileSet::Stage(const std::string& target, FileTextWriter write, LinkUse links) {
    if (FileStatus error = Check(target))
        return error;
    Files.push_back({target, std::move(write), links});
    return std::nullopt;
}

FileStatus AtomicFileSet::StageRemoval(const std::string& target) {
    if (FileStatus error = Check(target))
        return error;
    Files.push_back({target, nullptr, LinkUse::Replace, true});
    return std::nullopt;
}

FileStatus AtomicFileSet::Commit() {
    std::vector<Pending> files = std::move(Files);
    Files.clear();
    Names.clear();
    SettledNotice.clear();
    if (files.empty())
        return std::nullopt;
    const std::string& main = files.back().Target;
    const SaveCalls calls(Options);
    try {
        FolderLock lock;
        if (FileStatus error = lock.Take(FolderOf(main), main, "write", calls))
            return error;
        if (FileStatus error = SettleLocked(FolderOf(main), main, "write", calls, &SettledNotice))
            return error;
        return CommitLocked(files, calls);
    } catch (const std::bad_alloc&) {
        // Whatever the save had begun is in its journal, and is settled by the next try.
        return FileError{"write", main, NotEnoughMemory};
    }
}

FileStatus AtomicFileSet::CommitLocked(std::vector<Pending>& files, const SaveCalls& calls) {
    const std::string& main = files.back().Target;
    Journal journal;
    journal.Folder = FolderOf(main);
    journal.Main = FileNameOf(main);
    OpenFolders folders;
    for (const Pending& pending : files) {
        JournalFile file;
        file.Target = FileNameOf(pending.Target);
        file.TargetPath = pending.Target;
        file.ShownPath = pending.Target;
        file.Drop = pending.Remove;
        if (pending.Links == LinkUse::WriteThrough) {
            file.TargetPath = FollowLinks(pending.Target);
            file.ThroughLink = file.TargetPath != pending.Target;
        }
        // Something may have taken a target's place since it was staged.
        if (IsFolder(file.TargetPath))
            return SystemError("write", pending.Target, EISDIR);
        folders.Add(FolderOf(file.TargetPath));
        journal.Files.push_back(std::move(file));
    }
    NameFiles(journal);

    if (int error = calls.Fault(SaveStep::Journal, journal.Path()))
        return SystemError("write", main, error);
    const int fd = ::open(journal.Path().c_str(),
                          O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0)
        return LastSystemError("write", main);
    JournaledSave save(journal, fd, calls);
    const std::string text = JournalText(journal);
    const ssize_t written = ::write(fd, text.data(), text.size());
    if (written != static_cast<ssize_t>(text.size())) {
        const int error = written < 0 ? errno : EIO;
        save.Discard();
        return SystemError("write", main, error);
    }
    for (size_t i = 0; i < files.size(); ++i) {
        if (files[i].Remove)
            continue;
        if (FileStatus error = WriteTemporary(journal.Files[i], files[i].Write, calls)) {
            save.Discard();
            return error;
        }
        files[i].Write = nullptr; // what it holds (a text) goes as soon as it is written
        if (Options.Progress)
            Options.Progress(i + 1, files.size());
    }
    int error = folders.SyncFileSystems(calls);
    if (!error)
        error = save.AppendLine("ready");
    if (error) {
        save.Discard();
        return SystemError("write", main, error);
    }
    journal.Ready = true;
    return save.GoForward();
}

FileStatus WriteFileAtomically(const std::string& target, const std::string& text, LinkUse links) {
    AtomicFileSet files;
    if (FileStatus error = files.Stage(target, text, links))
        return error;
    return files.Commit();
}

FileStatus SettleInterruptedSave(const std::string& file, std::string* notice,
                                 const SaveOptions& options) {
    if (notice)
        notice->clear();
    const std::string folder = FolderOf(file);
    const SaveCalls calls(options);
    if (!Exists(folder + Journal::FileName)) {
        // A lock file that no one holds was left by a program ended in the middle of a save:
        // taking the lock and letting it go removes it.
        if (Exists(folder + FolderLock::FileName)) {
            FolderLock stale;
            stale.TryTake(folder, calls);
        }
        return std::nullopt;
    }
    FolderLock lock;
    if (FileStatus error = lock.Take(folder, file, "open", calls))
        return error;
    return SettleLocked(folder, file, "open", calls, notice);
}

} // namespace kalvero
