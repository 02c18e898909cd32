#pragma once

#include "files/file_error.h"
#include "files/save_steps.h"

#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace kalvero {

// The text of a file being written, handed on in blocks so that no file sits in memory whole: a
// writer appends to Block and calls Spill() now and then.
class FileText {
public:
    static constexpr size_t BlockBytes = size_t(1) << 18;
    using Sink = std::function<void(std::string_view)>;

    explicit FileText(Sink sink) : Out(std::move(sink)) {}

    std::string Block;
    void Spill() {
        if (Block.size() >= BlockBytes)
            Drain();
    }
    void Drain() {
        if (!Block.empty())
            Out(Block);
        Block.clear();
    }

private:
    Sink Out;
};

using FileTextWriter = std::function<void(FileText&)>;

// What a target that is a symbolic link gets: replaced by the new file (for files the program
// names itself), or written through, the file the link leads to replaced (for a name the user
// gave, as editors do).
enum class LinkUse { Replace, WriteThrough };

// Writes a set of files into one folder so that the set is replaced whole or not at all, whatever
// happens: each text goes into a temporary file beside its target, and only when all of them are
// on the disk do they replace their targets, in the order given (a project file staged last is
// replaced last). A journal in the folder lists the files before any is made; a save cut short by
// a crash or a kill is finished or undone by the next save or opening of the folder (see
// SettleInterruptedSave). A lock in the folder keeps other saves out meanwhile. The files the set
// replaces are kept until it is whole; should any step fail, they are put back. New files get the
// permissions of the files they replace, never a set-user-id or set-group-id bit.
class AtomicFileSet {
public:
    AtomicFileSet() = default;
    explicit AtomicFileSet(SaveOptions options) : Options(std::move(options)) {}

    // Adds a file to the set; nothing is written before Commit. Every target lies in the folder
    // of the first, and the last one staged names the set in messages about the whole.
    FileStatus Stage(const std::string& target, std::string text, LinkUse links = LinkUse::Replace);
    // The text comes from `write` while the file is written, in blocks.
    FileStatus Stage(const std::string& target, FileTextWriter write,
                     LinkUse links = LinkUse::Replace);
    // Adds the removal of a file to the set: it goes when the others replace theirs, and comes
    // back when the set is taken back.
    FileStatus StageRemoval(const std::string& target);
    // Writes and replaces the staged files; an error names the file that failed.
    FileStatus Commit();
    // After Commit: what was done to an interrupted save found in the folder first, or empty.
    const std::string& Notice() const { return SettledNotice; }

private:
    struct Pending {
        std::string Target;
        FileTextWriter Write;
        LinkUse Links;
        bool Remove = false;
    };
    FileStatus Check(const std::string& target);
    FileStatus CommitLocked(std::vector<Pending>& files, const SaveCalls& calls);

    SaveOptions Options;
    std::vector<Pending> Files;
    std::unordered_set<std::string> Names;
    std::string SettledNotice;
};

// One file, written the same safe way.
FileStatus WriteFileAtomically(const std::string& target, const std::string& text,
                               LinkUse links = LinkUse::Replace);

// Finishes or undoes a save into the folder of `file` that was cut short, when its journal is
// there, and removes what that save left. Opening a project runs it first. `notice` (when given)
// tells the user what was done, or is left empty; an error when another program is saving into
// the folder right now or the interrupted save can be neither finished nor undone.
FileStatus SettleInterruptedSave(const std::string& file, std::string* notice,
                                 const SaveOptions& options = {});

// The reason given when memory runs out while a file is read or written.
inline constexpr const char* NotEnoughMemory = "not enough memory";

} // namespace kalvero
