#include "view/recovery_store.h"

#include "files/atomic_write.h"
#include "files/project_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

#include <sys/stat.h>

namespace kalvero {

namespace {

const QString LockName = QStringLiteral("lock");
const QString NoteName = QStringLiteral("note");
const QString SavePrefix = QStringLiteral("save-");
// A note is a few lines; anything much larger is no note of ours.
constexpr qint64 MaxNoteSize = 64 * 1024;

// Paths go to the system as the program's other file code gives them: local 8-bit bytes.
std::string LocalPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// What the note holds about a save. ProjectFile is relative to the recovery's folder.
struct Note {
    QString OriginalProject;
    QDateTime SavedAt;
    QString ProjectFile;
};

// A note value is the rest of its line: a line break in a path is written as \n, and so a
// backslash as \\.
std::string Escape(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

std::optional<std::string> Unescape(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (++i == text.size())
            return std::nullopt;
        if (text[i] == '\\')
            out += '\\';
        else if (text[i] == 'n')
            out += '\n';
        else
            return std::nullopt;
    }
    return out;
}

std::string NoteText(const Note& note) {
    // With its offset from UTC, so that the time reads back right after a change of time zone.
    const QDateTime savedAt = note.SavedAt.toOffsetFromUtc(note.SavedAt.offsetFromUtc());
    return "project\t" + Escape(LocalPath(note.OriginalProject)) + "\nsaved\t" +
           savedAt.toString(Qt::ISODateWithMs).toStdString() + "\nfile\t" +
           Escape(LocalPath(note.ProjectFile)) + "\n";
}

// A path that stays inside the folder it is relative to: a note may name nothing outside.
bool StaysInside(const QString& relative) {
    if (relative.isEmpty() || QDir::isAbsolutePath(relative))
        return false;
    const QStringList parts = relative.split('/');
    return std::none_of(parts.begin(), parts.end(), [](const QString& part) {
        return part.isEmpty() || part == QLatin1String(".") || part == QLatin1String("..");
    });
}

std::optional<Note> ReadNote(const QString& folder) {
    const QString path = folder + '/' + NoteName;
    // Only a plain file: opening a pipe or device placed there would wait or read forever.
    const QFileInfo info(path);
    if (!info.isFile() || info.isSymLink() || info.size() > MaxNoteSize)
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.read(MaxNoteSize + 1);
    if (bytes.size() > MaxNoteSize)
        return std::nullopt;
    std::optional<std::string> original, saved, project;
    for (const QByteArray& line : bytes.split('\n')) {
        const qsizetype tab = line.indexOf('\t');
        if (tab < 0)
            continue;
        const std::string_view key(line.constData(), static_cast<size_t>(tab));
        std::optional<std::string> value = Unescape(std::string_view(
            line.constData() + tab + 1, static_cast<size_t>(line.size() - tab - 1)));
        if (!value)
            return std::nullopt;
        if (key == "project")
            original = std::move(value);
        else if (key == "saved")
            saved = std::move(value);
        else if (key == "file")
            project = std::move(value);
    }
    if (!original || !saved || !project)
        return std::nullopt;
    Note note;
    note.OriginalProject = QFile::decodeName(QByteArray::fromStdString(*original));
    note.SavedAt = QDateTime::fromString(QString::fromStdString(*saved), Qt::ISODateWithMs);
    note.ProjectFile = QFile::decodeName(QByteArray::fromStdString(*project));
    if (!note.SavedAt.isValid() || !StaysInside(note.ProjectFile))
        return std::nullopt;
    note.SavedAt = note.SavedAt.toLocalTime();
    return note;
}

// The project file's name in the recovery: the user's project's name, so that the recovery reads
// as the same project. It keeps ".crt": the data files end in ".txt", and a project named like one
// of them would be written over it.
QString ProjectName(const QString& originalProject) {
    QString name = QFileInfo(originalProject).fileName();
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return QStringLiteral("unnamed.crt");
    if (!name.endsWith(QLatin1String(".crt"), Qt::CaseInsensitive))
        name += QLatin1String(".crt");
    return name;
}

std::string LockFailure(QLockFile::LockError error) {
    switch (error) {
    case QLockFile::LockFailedError:
        return "it is locked by another program";
    case QLockFile::PermissionError:
        return "Permission denied";
    default:
        return "the lock file cannot be made";
    }
}

void RemoveAll(const QString& path) {
    std::error_code ignored;
    std::filesystem::remove_all(LocalPath(path), ignored);
}

// Deletes a recovery folder whose lock the caller holds. The note goes first: should the removal
// stop part-way, what is left is not offered as a recovery. The lock is released last, so no other
// program takes the folder for an orphan meanwhile.
void RemoveLockedFolder(const QString& folder, QLockFile& lock) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::remove(LocalPath(folder + '/' + NoteName), error);
    std::vector<fs::path> entries;
    const fs::path lockPath(LocalPath(folder + '/' + LockName));
    for (fs::directory_iterator it(LocalPath(folder), error), end; !error && it != end;
         it.increment(error))
        if (it->path() != lockPath)
            entries.push_back(it->path());
    for (const fs::path& entry : entries)
        fs::remove_all(entry, error);
    lock.unlock();
    RemoveAll(folder);
}

// Takes the lock of a recovery folder, when no live program holds it. Only the owner's death
// makes a lock stale: a program may hold its lock for days, so the lock's age never counts.
std::unique_ptr<QLockFile> TakeLock(const QString& folder, QLockFile::LockError* why = nullptr) {
    auto lock = std::make_unique<QLockFile>(folder + '/' + LockName);
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        if (why)
            *why = lock->error();
        return nullptr;
    }
    return lock;
}

} // namespace

RecoveryStore::RecoveryStore(QString root) : Root(std::move(root)) {}

RecoveryStore::~RecoveryStore() = default;

QString RecoveryStore::DefaultRoot() {
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // Without a data location, an empty root makes saves fail rather than write into "/recovery".
    return data.isEmpty() ? QString() : data + QStringLiteral("/recovery");
}

FileStatus RecoveryStore::MakeFolder() {
    if (Root.isEmpty())
        return FileError{"create", "", "no folder is set for recovery files"};
    const std::string root = LocalPath(Root);
    std::error_code error;
    std::filesystem::create_directories(root, error);
    if (!IsFolder(root))
        return error ? FileError{"create", root, error.message()}
                     : SystemError("create", root, ENOTDIR);
    // Process number and a random part: unique among the programs running, and not the name a
    // crashed program with a reused process number left.
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString folder = Root + '/' + QString::number(QCoreApplication::applicationPid()) +
                               '-' + QString::number(QRandomGenerator::global()->generate64(), 36);
        const std::string local = LocalPath(folder);
        // Only the user may read it: it holds the user's unsaved data.
        if (::mkdir(local.c_str(), 0700) != 0) {
            if (errno == EEXIST)
                continue;
            return LastSystemError("create", local);
        }
        QLockFile::LockError why = QLockFile::NoError;
        std::unique_ptr<QLockFile> lock = TakeLock(folder, &why);
        if (!lock) {
            RemoveAll(folder);
            return FileError{"lock", LocalPath(folder + '/' + LockName), LockFailure(why)};
        }
        Folder = folder;
        Lock = std::move(lock);
        return std::nullopt;
    }
    return SystemError("create", root, EEXIST);
}

FileStatus RecoveryStore::Save(const Section& section, const QString& originalProject) {
    // A folder deleted from outside (by a cleaner of old files, say) is made anew, rather than
    // every later save failing.
    if (!Folder.isEmpty() && !QFileInfo(Folder).isDir()) {
        Lock.reset();
        Folder.clear();
        CurrentSave.clear();
    }
    if (Folder.isEmpty())
        if (FileStatus error = MakeFolder())
            return error;
    const QString saveName = SavePrefix + QString::number(++SaveCount);
    const QString saveFolder = Folder + '/' + saveName;
    const std::string localSaveFolder = LocalPath(saveFolder);
    if (::mkdir(localSaveFolder.c_str(), 0700) != 0)
        return LastSystemError("create", localSaveFolder);
    const QString projectFile = saveName + '/' + ProjectName(originalProject);
    const Note note{originalProject, QDateTime::currentDateTime(), projectFile};
    FileStatus error = WriteProject(section, LocalPath(Folder + '/' + projectFile));
    // The note is switched to the new save only once the save is whole.
    if (!error)
        error = WriteFileAtomically(LocalPath(Folder + '/' + NoteName), NoteText(note));
    if (error) {
        RemoveAll(saveFolder);
        return error;
    }
    // Every former save goes, also one a failed removal left: only the note's save may be read.
    for (const QString& former :
         QDir(Folder).entryList({SavePrefix + '*'}, QDir::Dirs | QDir::NoDotAndDotDot))
        if (former != saveName)
            RemoveAll(Folder + '/' + former);
    CurrentSave = saveName;
    return std::nullopt;
}

void RecoveryStore::Remove() {
    if (Folder.isEmpty())
        return;
    RemoveLockedFolder(Folder, *Lock);
    Lock.reset();
    Folder.clear();
    CurrentSave.clear();
}

bool RecoveryStore::HasSaved() const {
    return !CurrentSave.isEmpty();
}

std::vector<RecoveryInfo> RecoveryStore::Orphans(const QString& root) {
    std::vector<RecoveryInfo> found;
    if (root.isEmpty())
        return found;
    const QFileInfoList folders = QDir(root).entryInfoList(
        QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks | QDir::Hidden, QDir::Name);
    for (const QFileInfo& entry : folders) {
        const QString folder = entry.absoluteFilePath();
        const std::optional<Note> note = ReadNote(folder);
        if (!note)
            continue;
        const QFileInfo project(folder + '/' + note->ProjectFile);
        if (!project.isFile() || !project.isReadable())
            continue;
        // Taken and released at once: a folder whose lock a live program holds is its own.
        if (!TakeLock(folder))
            continue;
        found.push_back({folder, project.filePath(), note->OriginalProject, note->SavedAt});
    }
    std::stable_sort(found.begin(), found.end(), [](const RecoveryInfo& a, const RecoveryInfo& b) {
        return a.SavedAt > b.SavedAt;
    });
    return found;
}

bool RecoveryStore::Discard(const RecoveryInfo& info) {
    // Only a recovery folder is deleted, never a folder a wrong or empty path names (an empty one
    // would be the working folder).
    if (info.Folder.isEmpty())
        return false;
    const QFileInfo folder(info.Folder);
    if (!folder.isDir() || folder.isSymLink() || !ReadNote(info.Folder))
        return false;
    std::unique_ptr<QLockFile> lock = TakeLock(info.Folder);
    if (!lock)
        return false;
    RemoveLockedFolder(info.Folder, *lock);
    return !QFileInfo::exists(info.Folder);
}

} // namespace kalvero
