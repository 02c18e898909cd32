#pragma once

#include "files/atomic_write.h"
#include "files/file_error.h"
#include "model/section.h"

#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace kalvero {

// How far a read has come: the bytes of the project file read so far and its size (0 when the
// system does not tell, as for files under /proc). Returning false stops the read.
using ReadProgress = std::function<bool(size_t done, size_t total)>;

// Replaces the section's entries by the project stored in projectFile and makes entry 0 current.
// When a file fails part-way the section holds the entries read completely before the failure;
// when not one entry was read (the project cannot be opened, its first data file fails, or it has
// text but no line naming an existing data file) the section is left as it was. Either way the
// error is returned. The read entries have no chart objects. A save into the project's folder that
// was cut short is finished or undone first (see SettleInterruptedSave, which a caller runs itself
// before to tell the user).
//
// progress, when given, is told as the read reaches each data-file line of the project file (or
// a line it passes over), now and then within a long data file, and at the end. A read it stops
// leaves the section as it was and returns an error.
//
// With the entries, the section takes what the side file beside the project keeps (see
// ReadSideFile); `sideWarning` (when given) tells of its lines that were skipped.
FileStatus ReadProject(Section& section, const std::string& projectFile,
                       const ReadProgress& progress = {}, std::string* sideWarning = nullptr);

// How a project is read. The data files are read on `Helpers` threads beside the caller's (by
// default one per core beyond the caller's, at most three); whatever the number, the
// entries, the error and the calls of the progress are those of a read on the caller's thread
// alone (Helpers 0), in the same order.
struct ProjectReadOptions {
    ReadProgress Progress;
    int Helpers = -1;
    // For tests: asked as the read of each data file begins; an error it returns fails that read
    // as an error of the file would.
    std::function<FileStatus(const std::string& dataFile)> Fault;
};
FileStatus ReadProjectWith(Section& section, const std::string& projectFile,
                           const ProjectReadOptions& options, std::string* sideWarning = nullptr);

// Writes the project file, one data file per entry and the side file beside it, all or nothing
// (see AtomicFileSet); a side file with nothing to keep is removed instead; a project file name
// that is a link is written through. Refuses a project file name that one of the data files takes.
// The section is not changed. `notice` (when given) tells of an interrupted save in the folder that
// was settled first.
FileStatus WriteProject(const Section& section, const std::string& projectFile,
                        std::string* notice = nullptr, const SaveOptions& options = {});

// The data-file names WriteProject gives the entries, in list order: the name derived from the
// position, or for a later entry whose position gives a name already taken, that name with
// "_2", "_3", ... before ".txt" (a derived name never holds two underscores, so these never
// collide with another entry's derived name).
std::vector<std::string> DataFileNames(const Section& section);

// Gives out file names base + extension, or when that is taken, base + "_2" + extension,
// base + "_3" + extension, ...
class UniqueNames {
public:
    std::string Take(const std::string& base, const std::string& extension);

private:
    std::unordered_set<std::string> Taken;
    // Where the search for a free suffix of a name goes on, so that thousands of entries at one
    // position are named in linear time.
    std::unordered_map<std::string, unsigned long long> NextSuffix;
};

// The name derived from a position: its text with every "." replaced by "_", without extension;
// for a position whose text would make too long a file name, its exponent form the same way
// ("1_00000000000000E+0300").
std::string BaseNameForPosition(double horizontalPosition);

// One entry's data file and numbers line, as written.
void WriteDataFile(const carotagedata& entry, FileText& out);
std::string NumbersLine(const carotagedata& entry);

} // namespace kalvero
