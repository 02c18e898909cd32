#pragma once

#include "files/file_error.h"
#include "files/save_steps.h"

#include <string>
#include <vector>

namespace kalvero {

// One file of a journaled save: its new text waits under Temporary until it replaces Target; a
// former file at Target is kept under Backup until the whole set has been replaced.
struct JournalFile {
    // The target is the file that a link in the folder (named Target) leads to, and the
    // temporary and backup files lie in that file's folder.
    bool ThroughLink = false;
    // The save removes the target rather than replacing it: it has no temporary file.
    bool Drop = false;
    std::string Temporary, Backup, Target; // names, without a folder
    // Paths as found now, the link followed.
    std::string TemporaryPath, BackupPath, TargetPath;
    std::string ShownPath; // the target as the user named it, for messages
    bool Former = false;   // a former file is (or was) at the target
    bool Replaced = false; // replaced by this program, in this run
};

// A save in progress, as its journal in the folder tells it.
struct Journal {
    static constexpr const char* FileName = ".kalvero-journal";

    std::string Folder; // the journal's folder, with its final separator, or empty
    std::string Main;   // name of the file the save was for (the project file)
    std::vector<JournalFile> Files;
    bool Ready = false; // every temporary file is whole and on the disk
    bool Kept = false;  // the former files are known and backed up; replacing has begun
    bool Undo = false;  // the save is being taken back

    std::string Path() const { return Folder + FileName; }
    std::string MainPath() const { return Folder + Main; }
    // Fills the paths of Files from their names, following the links of ThroughLink files.
    void Resolve();
};

// The journal's lines up to "ready", as a save writes them before it creates any file.
std::string JournalText(const Journal& journal);

// Runs a journaled save from the state its journal tells, whether the save is under way in this
// program or was cut short in another. Holds the journal open for its lines.
class JournaledSave {
public:
    // A save under way in this program passes its journal file, open for appending; a save read
    // back from its journal (cut short in another program) passes -1, and then files it finds
    // replaced already are passed over.
    JournaledSave(Journal& journal, int journalFd, const SaveCalls& calls);
    ~JournaledSave();
    JournaledSave(const JournaledSave&) = delete;
    JournaledSave& operator=(const JournaledSave&) = delete;

    // Before "ready": removes the temporary files and the journal.
    FileStatus Discard();
    // From "ready": backs up the former files, replaces them in order, flushes the folders and
    // removes what is left over. A step that fails takes the save back (TakenBack() tells
    // whether that came through) and its error is returned.
    FileStatus GoForward();
    // Puts back every former file, removes the new ones this program made and the temporaries.
    FileStatus Undo();
    bool TakenBack() const { return WasTakenBack; }
    // Adds a line to the journal and flushes it to the disk; 0 or the system error number.
    int AppendLine(const std::string& line);

private:
    int SyncFolders();
    FileStatus BackUpFormers();
    FileStatus DropFile(JournalFile& file);
    FileStatus TakeBack(FileError error);
    FileStatus RemoveJournal();

    Journal& J;
    int Fd;
    const SaveCalls& Calls;
    bool Resumed;
    bool WasTakenBack = false;
};

// Reads the journal in the folder. False when there is none; an error when it cannot be read or
// is not one this program wrote, or names files it may not touch.
FileStatus ReadJournal(const std::string& folder, Journal& journal, bool& found);

// With the folder's lock held: finishes or takes back the save whose journal lies in the folder.
// Sets `notice` (when given) to what was done; an error (naming `shownFile` with `action`) when
// neither came through, with the journal kept for another try.
FileStatus SettleLocked(const std::string& folder, const std::string& shownFile, const char* action,
                        const SaveCalls& calls, std::string* notice);

} // namespace kalvero
