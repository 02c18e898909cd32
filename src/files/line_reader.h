#pragma once

#include "files/file_error.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kalvero {

// Reads a text file line by line, in binary. The end of the first line decides how lines end:
// when it is a lone CR (a file from an old Mac), a CR, a CR LF or a LF ends every line; otherwise
// a line ends at LF, a CR just before it (or just before the end of the file) is dropped, and any
// other CR is an ordinary character, so that a stray CR inside a label does not split its line.
// The last line may lack its end. A UTF-8 byte order mark at the start is skipped. Memory stays
// bounded whatever the file holds: the file is read in blocks, and a line longer than
// MaxLineLength keeps only its first MaxLineLength bytes, less the item (a run of characters
// other than blank and tab) that the cut would split, so that no number is read cut in two. No
// line of the program's formats comes near that length.
class LineReader {
public:
    static constexpr size_t MaxLineLength = 1 << 20;

    // Opens the file; check Status() before reading.
    explicit LineReader(const std::string& path);
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    // The next line without its end, valid until the next call. False at the end of the file or
    // after a read error (see Status()).
    bool Next(std::string_view& line);
    // True when the first TextProbeLength bytes of the file hold a NUL byte, as pictures and
    // archives do and text does not. False for an empty file and after a read error.
    bool HoldsNoText();
    // True when the first TextProbeLength bytes hold no line end (CR or LF): the first line is
    // longer than any line of the program's formats. False for a shorter file.
    bool EndsNoLineEarly();
    static constexpr size_t TextProbeLength = 64 << 10;
    // The bytes of the file taken by the lines given so far, their ends included.
    uint64_t Offset() const { return BytesRead - (End - Begin); }
    const FileStatus& Status() const { return Error; }

private:
    enum class LineEnds { Undecided, LineFeed, AnyEnd };

    bool Fill();
    void Append(const char* bytes, size_t count);
    std::string_view WholeItems(std::string_view kept) const;

    std::string Path;
    std::FILE* File = nullptr;
    FileStatus Error;
    std::unique_ptr<char[]> Buffer;
    size_t Begin = 0, End = 0;
    size_t NextLineFeed = 1; // position of the next LF in the block, End when none, > End unknown
    bool AtEof = false;
    bool AtStart = true;
    bool NoText = false;
    bool NoLineEnd = false;
    uint64_t BytesRead = 0;
    LineEnds Ends = LineEnds::Undecided;
    bool SkipLineFeed = false; // the previous line ended with CR: a LF right after it belongs to it
    bool HeldReturn = false;   // a CR at the end of a block, which a LF after it would drop
    bool Cut = false;          // the line being read is longer than MaxLineLength
    char FirstDropped = 0;     // then the first byte cut off
    std::string Long;          // a line that crosses a block boundary
};

// Opens a regular file for reading in binary. Anything else is refused at once, without waiting
// or reading: a folder ("Is a directory"), a pipe or a device ("Not a regular file"). Null, with
// the error set, when the file cannot be opened.
std::FILE* OpenRegularFile(const std::string& path, FileStatus& error);

// Whole-file convenience for small files (section and palette files): the first `count` lines.
FileStatus ReadLines(const std::string& path, size_t count, std::vector<std::string>& lines);

} // namespace kalvero
