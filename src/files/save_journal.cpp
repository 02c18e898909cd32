// Save journal: written before a save creates any file, beside its project, and removed when the
// save is done. Lines, each ended by LF; fields separated by one blank, and a blank, tab, CR, LF or
// backslash inside a field written as \s, \t, \r, \n, \\:
//   kalvero-journal 1 p.crt                                    version, the file saved
//   file . .kalvero-1.new .kalvero-1.old 100_0.txt             one per file, in replacing order
//   drop . .kalvero-2.new .kalvero-2.old p.kalvero             a file the save removes
//   ready                                                      the new texts are on the disk
//   kept 0 2                                                   files that had a former version
//   undo                                                       the save is being taken back
// "file" gives where the file lies ("." this folder; "link" the folder that the link named by the
// target leads to), the temporary, backup and target names. A line without its LF was cut short
// by the end of the program and is ignored: nothing after it had been done.
#include "files/save_journal.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace kalvero {

namespace {

constexpr const char* Header = "kalvero-journal 1 ";

std::string Escaped(const std::string& field) {
    std::string out;
    for (char c : field) {
        switch (c) {
        case ' ':
            out += "\\s";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\\':
            out += "\\\\";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string Unescaped(std::string_view field) {
    std::string out;
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '\\' || i + 1 == field.size()) {
            out += field[i];
            continue;
        }
        const char c = field[++i];
        out += c == 's' ? ' ' : c == 't' ? '\t' : c == 'r' ? '\r' : c == 'n' ? '\n' : c;
    }
    return out;
}

std::vector<std::string> Fields(std::string_view line) {
    std::vector<std::string> fields;
    size_t start = 0;
    while (start <= line.size()) {
        size_t blank = line.find(' ', start);
        if (blank == std::string_view::npos)
            blank = line.size();
        fields.push_back(Unescaped(line.substr(start, blank - start)));
        start = blank + 1;
    }
    return fields;
}

// A journal may come with a folder from elsewhere (an archive, a copy), so it is trusted only
// with names our saves give: temporary and backup names of our own pattern, and targets in the
// folder itself that are no hidden files (a user's settings) other than a project.
bool OwnName(std::string_view name, std::string_view ending) {
    constexpr std::string_view prefix = ".kalvero-";
    if (!name.starts_with(prefix) || !name.ends_with(ending))
        return false;
    const std::string_view digits =
        name.substr(prefix.size(), name.size() - prefix.size() - ending.size());
    return !digits.empty() && digits.size() <= 18 &&
           digits.find_first_not_of("0123456789") == std::string_view::npos;
}

bool PlainTarget(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos &&
           (name[0] != '.' || name.ends_with(".crt") || name.ends_with(".kalvero"));
}

// A journal lists every file of a save in about 60 bytes; a million files stay well below this.
constexpr size_t MaxJournalBytes = size_t(256) << 20;

FileStatus ReadWhole(const std::string& path, std::string& text) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return LastSystemError("open", path);
    char block[1 << 16];
    size_t got;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0 && text.size() <= MaxJournalBytes)
        text.append(block, got);
    const bool failed = std::ferror(file);
    std::fclose(file);
    if (failed)
        return SystemError("read", path, EIO);
    return std::nullopt;
}

} // namespace

void Journal::Resolve() {
    for (JournalFile& file : Files) {
        file.ShownPath = Folder + file.Target;
        file.TargetPath = file.ThroughLink ? FollowLinks(file.ShownPath) : file.ShownPath;
        const std::string folder = FolderOf(file.TargetPath);
        file.TemporaryPath = folder + file.Temporary;
        file.BackupPath = folder + file.Backup;
    }
}

std::string JournalText(const Journal& journal) {
    std::string text = Header + Escaped(journal.Main) + "\n";
    for (const JournalFile& file : journal.Files)
        text += std::string(file.Drop ? "drop " : "file ") + (file.ThroughLink ? "link " : ". ") +
                Escaped(file.Temporary) + ' ' + Escaped(file.Backup) + ' ' + Escaped(file.Target) +
                '\n';
    return text;
}

FileStatus ReadJournal(const std::string& folder, Journal& journal, bool& found) {
    journal = Journal{};
    journal.Folder = folder;
    const std::string path = journal.Path();
    found = Exists(path);
    if (!found)
        return std::nullopt;
    const FileError unknown{"open", path,
                            std::string("the folder holds a save journal (") + Journal::FileName +
                                ") that this program cannot read; move it out of the folder"};
    std::string text;
    if (FileStatus error = ReadWhole(path, text))
        return error;
    if (text.size() > MaxJournalBytes)
        return unknown;
    // Only whole lines count: a line without its LF was being written when the program ended.
    std::vector<std::string_view> lines;
    for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
         start = end + 1)
        lines.push_back(std::string_view(text).substr(start, end - start));
    if (lines.empty())
        return std::nullopt; // made, but ended before its first line: nothing was done
    if (!lines[0].starts_with(Header))
        return unknown;
    journal.Main = Unescaped(lines[0].substr(std::string_view(Header).size()));
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string> fields = Fields(lines[i]);
        if ((fields[0] == "file" || fields[0] == "drop") && fields.size() == 5 &&
            (fields[1] == "." || fields[1] == "link")) {
            JournalFile file;
            file.ThroughLink = fields[1] == "link";
            file.Drop = fields[0] == "drop";
            file.Temporary = fields[2];
            file.Backup = fields[3];
            file.Target = fields[4];
            if (!OwnName(file.Temporary, ".new") || !OwnName(file.Backup, ".old") ||
                !PlainTarget(file.Target))
                return unknown;
            journal.Files.push_back(std::move(file));
        } else if (fields[0] == "ready" && fields.size() == 1) {
            journal.Ready = true;
        } else if (fields[0] == "kept") {
            journal.Kept = true;
            for (size_t k = 1; k < fields.size(); ++k) {
                size_t index = 0;
                const std::string& digits = fields[k];
                const auto [end, problem] =
                    std::from_chars(digits.data(), digits.data() + digits.size(), index);
                if (problem != std::errc() || end != digits.data() + digits.size() ||
                    index >= journal.Files.size())
                    return unknown;
                journal.Files[index].Former = true;
            }
        } else if (fields[0] == "undo" && fields.size() == 1) {
            journal.Undo = true;
        } else {
            return unknown;
        }
    }
    journal.Resolve();
    return std::nullopt;
}

JournaledSave::JournaledSave(Journal& journal, int journalFd, const SaveCalls& calls)
    : J(journal), Fd(journalFd), Calls(calls), Resumed(journalFd < 0) {
    if (Fd < 0)
        Fd = ::open(J.Path().c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW);
}

JournaledSave::~JournaledSave() {
    if (Fd >= 0)
        ::close(Fd);
}

int JournaledSave::AppendLine(const std::string& line) {
    const std::string text = line + '\n';
    if (int error = Calls.Fault(SaveStep::Journal, J.Path()))
        return error;
    if (Fd < 0)
        return EBADF;
    // One write for the line: a program ended in the middle of it leaves the line without its
    // LF, which tells a reader it was never complete.
    const ssize_t written = ::write(Fd, text.data(), text.size());
    if (written != static_cast<ssize_t>(text.size()))
        return written < 0 ? errno : EIO;
    if (int error = Calls.Fault(SaveStep::Journal, J.Path()))
        return error;
    return ::fdatasync(Fd) == 0 ? 0 : errno;
}

int JournaledSave::SyncFolders() {
    std::vector<std::string> folders{J.Folder};
    for (const JournalFile& file : J.Files) {
        const std::string folder = FolderOf(file.TargetPath);
        if (std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(folder);
    }
    for (const std::string& folder : folders)
        if (int error = Calls.SyncFolder(folder))
            return error;
    return 0;
}

FileStatus JournaledSave::RemoveJournal() {
    if (Fd >= 0)
        ::close(Fd);
    Fd = -1;
    if (int error = Calls.Remove(SaveStep::Remove, J.Path()))
        return SystemError("write", J.Path(), error);
    return std::nullopt;
}

FileStatus JournaledSave::Discard() {
    int failure = 0;
    for (const JournalFile& file : J.Files) {
        if (int error = Calls.Remove(SaveStep::Remove, file.TemporaryPath))
            failure = error;
        // A backup made as a second link of the untouched former file.
        if (Exists(file.BackupPath) && SameFile(file.BackupPath, file.TargetPath))
            if (int error = Calls.Remove(SaveStep::Remove, file.BackupPath))
                failure = error;
    }
    // With anything left, the journal stays to have it removed at the next try.
    if (failure)
        return SystemError("write", J.MainPath(), failure);
    return RemoveJournal();
}

FileStatus JournaledSave::BackUpFormers() {
    std::string kept = "kept";
    for (size_t i = 0; i < J.Files.size(); ++i) {
        JournalFile& file = J.Files[i];
        const bool backedUp = Exists(file.BackupPath); // by an earlier run cut short
        file.Former = backedUp || Exists(file.TargetPath);
        if (!file.Former)
            continue;
        kept += ' ' + std::to_string(i);
        // A second link costs nothing and leaves the former file in place until it is replaced.
        // Where the folder refuses one (a file of another user, a file system without links),
        // the former file is renamed aside just before it is replaced, which cannot fail
        // silently: a rename that fails stops the save.
        if (!backedUp)
            Calls.Link(file.TargetPath, file.BackupPath);
    }
    if (int error = AppendLine(kept)) {
        FileStatus failure = SystemError("write", J.MainPath(), error);
        Discard();
        return failure;
    }
    J.Kept = true;
    return std::nullopt;
}

FileStatus JournaledSave::GoForward() {
    if (!J.Kept)
        if (FileStatus error = BackUpFormers())
            return error;
    for (JournalFile& file : J.Files) {
        if (file.Drop) {
            if (FileStatus error = DropFile(file))
                return TakeBack(std::move(*error));
            continue;
        }
        // Replaced before the program that began the save was ended. In the program itself, a
        // temporary file gone is a failure (its rename says so), never a file passed over.
        if (Resumed && !Exists(file.TemporaryPath))
            continue;
        if (file.Former && !Exists(file.BackupPath) && Exists(file.TargetPath))
            if (int error = Calls.RenameAside(file.TargetPath, file.BackupPath))
                return TakeBack(SystemError("write", file.ShownPath, error));
        if (int error = Calls.Rename(SaveStep::Replace, file.TemporaryPath, file.TargetPath))
            return TakeBack(SystemError("write", file.ShownPath, error));
        file.Replaced = true;
    }
    // The new names reach the disk before the former files go.
    if (int error = SyncFolders())
        return TakeBack(SystemError("write", J.MainPath(), error));
    int failure = 0;
    for (const JournalFile& file : J.Files)
        if (file.Former)
            if (int error = Calls.Remove(SaveStep::Remove, file.BackupPath))
                failure = error;
    // The save is whole; a backup that could not be removed stays listed in the journal, and the
    // next save or opening of the folder removes it.
    if (!failure)
        RemoveJournal();
    return std::nullopt;
}

FileStatus JournaledSave::DropFile(JournalFile& file) {
    // The former file goes to its backup name (a second link made already is enough), to be
    // removed with the other backups once the set is whole. Done already when resumed.
    if (file.Former && Exists(file.TargetPath)) {
        int error = 0;
        if (!Exists(file.BackupPath))
            error = Calls.RenameAside(file.TargetPath, file.BackupPath);
        else if (SameFile(file.BackupPath, file.TargetPath))
            error = Calls.Remove(SaveStep::Replace, file.TargetPath);
        if (error)
            return SystemError("write", file.ShownPath, error);
    }
    file.Replaced = true;
    return std::nullopt;
}

FileStatus JournaledSave::TakeBack(FileError error) {
    // Marked first: a program ended while taking the save back must not have the next one go
    // forward over files already put back.
    AppendLine("undo");
    J.Undo = true;
    if (FileStatus undo = Undo())
        error.Reason += "; the former files could not all be put back yet (" + undo->Reason +
                        "), which the next opening or saving of the folder does";
    else
        WasTakenBack = true;
    return error;
}

FileStatus JournaledSave::Undo() {
    FileStatus failure;
    const auto note = [&](int error, const std::string& path) {
        if (error && !failure)
            failure = SystemError("write", path, error);
    };
    for (auto it = J.Files.rbegin(); it != J.Files.rend(); ++it) {
        JournalFile& file = *it;
        const bool former = J.Kept ? file.Former : Exists(file.BackupPath);
        if (former && Exists(file.BackupPath)) {
            if (SameFile(file.BackupPath, file.TargetPath))
                note(Calls.Remove(SaveStep::Remove, file.BackupPath), file.ShownPath);
            else
                note(Calls.Rename(SaveStep::Restore, file.BackupPath, file.TargetPath),
                     file.ShownPath);
        } else if (!former && file.Replaced && !file.Drop) {
            // Only a file this very run made: a journal read from the disk cannot prove that a
            // file without a former version is ours, and a stray new file harms nothing.
            note(Calls.Remove(SaveStep::Restore, file.TargetPath), file.ShownPath);
        }
        note(Calls.Remove(SaveStep::Remove, file.TemporaryPath), file.ShownPath);
    }
    if (failure)
        return failure;
    if (int error = SyncFolders())
        return SystemError("write", J.MainPath(), error);
    return RemoveJournal();
}

FileStatus SettleLocked(const std::string& folder, const std::string& shownFile, const char* action,
                        const SaveCalls& calls, std::string* notice) {
    Journal journal;
    bool found = false;
    if (FileStatus error = ReadJournal(folder, journal, found))
        return FileError{action, shownFile,
                         error->Path == journal.Path() ? error->Reason : error->Text()};
    if (!found)
        return std::nullopt;
    const std::string shown = "\"" + journal.MainPath() + "\"";
    JournaledSave save(journal, -1, calls);
    FileStatus error;
    std::string done;
    if (!journal.Ready) {
        error = save.Discard();
        done = "An interrupted save of " + shown + " was undone: its former files are kept";
    } else if (journal.Undo) {
        error = save.Undo();
        done = "An interrupted save of " + shown + " was undone: its former files are kept";
    } else {
        error = save.GoForward();
        done = "An interrupted save of " + shown + " was finished";
        if (error && save.TakenBack()) {
            done = "An interrupted save of " + shown + " could not be finished (" + error->Text() +
                   ") and was undone: its former files are kept";
            error.reset();
        }
    }
    if (error)
        return FileError{
            action, shownFile,
            "an interrupted save into its folder can be neither finished nor undone (" +
                error->Text() + ")"};
    if (notice)
        *notice = done;
    return std::nullopt;
}

} // namespace kalvero
