#pragma once

#include "files/file_error.h"
#include "model/section.h"

#include <QDateTime>
#include <QString>

#include <memory>
#include <vector>

class QLockFile;

namespace kalvero {

// A recovery left on the disk: a project that can be opened with the normal project reader.
struct RecoveryInfo {
    QString Folder;          // the recovery's own folder
    QString ProjectFile;     // the project file written inside it
    QString OriginalProject; // the user's project it belongs to; empty for an unnamed section
    QDateTime SavedAt;       // when it was written (local time)
};

// Where autosave keeps the unsaved section: a folder of its own under the user's data location,
// never beside or over the user's files. While the store lives its folder is locked, so that no
// other program offers it as left behind; a program that ends without removing it (a crash) leaves
// a recovery that the next start finds with Orphans().
//
// The folder holds the lock file, a note naming the user's project, the time and the project file,
// and one subfolder per save. A save goes into a new subfolder and only then is the note switched
// to it, so an interrupted save leaves the former recovery whole and readable.
class RecoveryStore {
public:
    // root: the folder under which recoveries live, one folder each.
    explicit RecoveryStore(QString root = DefaultRoot());
    ~RecoveryStore(); // releases the lock but leaves the files: only Remove() deletes them
    RecoveryStore(const RecoveryStore&) = delete;
    RecoveryStore& operator=(const RecoveryStore&) = delete;

    // The "recovery" folder in the application's data location; empty when the system gives none.
    static QString DefaultRoot();

    // Writes the section as a project (project file and one data file per entry) into this
    // store's folder, replacing the former save completely; the project file takes the name of
    // originalProject, or "unnamed.crt" when it is empty. The first save makes the folder and
    // takes its lock. On failure the former save, if any, stays as it was.
    FileStatus Save(const Section& section, const QString& originalProject);
    // Deletes this store's folder (clean exit, save, discard). Safe when nothing was saved; a
    // later Save starts a new folder.
    void Remove();
    bool HasSaved() const;

    // Recoveries left by programs that did not end cleanly: folders under root whose lock no live
    // program holds and that hold a readable note and project file. Newest first.
    static std::vector<RecoveryInfo> Orphans(const QString& root = DefaultRoot());
    // Deletes an orphan's folder. Refused (false) for a folder that is no recovery or whose
    // program still runs.
    static bool Discard(const RecoveryInfo& info);

private:
    FileStatus MakeFolder();

    QString Root;
    QString Folder;      // empty until the first save
    QString CurrentSave; // the subfolder the note names
    int SaveCount = 0;   // numbers the subfolders
    std::unique_ptr<QLockFile> Lock;
};

} // namespace kalvero
