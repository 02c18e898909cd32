#pragma once

#include "files/las_file.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kalvero::las {

// Occurrences of one kind of trouble: how many, and the first one in words.
struct Tally {
    size_t Count = 0, FirstLine = 0;
    std::string First;

    template <typename Describe> void Add(size_t line, Describe&& describe) {
        if (Count++ == 0) {
            FirstLine = line;
            First = describe();
        }
    }
    // One warning for them all, at the first one's line, its text (with the file's bytes in it)
    // turned from the file's encoding into UTF-8; `what` names one occurrence.
    void Report(std::vector<LasWarning>& warnings, LasEncoding from,
                const char* what = "line") const;
};

struct DataSetup {
    size_t Columns = 0;         // 0: as many as the first data line holds
    bool KeepAll = false;       // store every column's values
    std::vector<size_t> Chosen; // else these columns' values, and the depth's with them
    std::optional<double> Null; // a value equal to it is a gap
    LasDelimiter Delimiter = LasDelimiter::Blank;
    bool Wrap = false;
    uint64_t TextBytes = 0; // roughly the bytes from the data's start to the file's end
};

// The data section, line by line: each value read as a number, NULL or unreadable values kept as
// gaps (MissingValue), rows in file order.
class LasData {
public:
    explicit LasData(DataSetup setup);

    void Line(std::string_view line, size_t number); // neither blank nor a comment
    void Blank(size_t number) {
        BlankLines.Add(number, [] { return std::string("a blank line in the data, skipped"); });
    }
    void Comment(size_t number) {
        CommentLines.Add(number, [] { return std::string("a comment line in the data, skipped"); });
    }
    void Finish();

    size_t Columns() const { return Setup.Columns; }
    bool Wrapped() const { return Setup.Wrap; }
    char DecimalMark() const { return Mark ? Mark : '.'; }
    // The warnings of the data, each kind once; names gives the columns' mnemonics (in UTF-8),
    // `from` the encoding of the values quoted.
    void Report(std::vector<LasWarning>& warnings, const std::vector<std::string>& names,
                LasEncoding from) const;

    size_t Rows = 0;
    std::vector<std::vector<double>> Values;
    std::vector<size_t> Present;
    std::optional<double> FirstDepth, LastDepth, MinDepth, MaxDepth;

private:
    struct TextValue {
        size_t Column;
        std::string_view Token;
    };

    void Resize(size_t columns);
    void UnwrappedLine(std::string_view line, size_t number);
    void WrappedLine(std::string_view line, size_t number);
    double Value(std::string_view token, size_t number, bool& isNumber);
    void Commit(size_t count, size_t number);
    void Reserve();

    DataSetup Setup;
    std::vector<uint8_t> Keep; // per column: its values are stored
    char Mark = 0;             // the file's decimal mark once a number with one is read
    std::vector<double> Row;
    std::vector<TextValue> Texts; // of the line being read
    size_t WrapColumn = 0, RecordLine = 0;
    std::string PendingFirst; // WRAP NO, yet the first line holds only the depth: wait and see
    size_t PendingLine = 0;
    bool Decided = false; // whether the first data line was looked at
    uint64_t BytesSoFar = 0;
    std::optional<double> Previous;
    int Direction = 0;
    std::vector<Tally> TextPerColumn;
    Tally BlankLines, CommentLines, NoNumbers, ShortLines, LongLines, OtherMarks, NoDepth,
        StepsBack, Repeated, WrapMisplaced, WrapIncomplete, FoundWrapped;
};

// Calls visit(token) for each value of a line. Blank: runs of blanks and tabs separate values;
// Tab and Comma: each tab or comma does, and blanks around a value are no part of it. A value in
// double quotes (LAS 3.0 text) runs to the closing quote, delimiters and all.
template <typename Visit>
void ForEachToken(std::string_view line, LasDelimiter delimiter, Visit&& visit) {
    const char* p = line.data();
    const char* const end = p + line.size();
    const char separator = delimiter == LasDelimiter::Tab ? '\t' : ',';
    const auto blank = [&](char c) {
        return c == ' ' || (c == '\t' && delimiter != LasDelimiter::Tab);
    };
    while (p < end) {
        while (p < end && blank(*p))
            ++p;
        if (p == end)
            break;
        const char* start = p;
        if (*p == '"') {
            const char* close = static_cast<const char*>(std::memchr(p + 1, '"', end - p - 1));
            p = close ? close + 1 : end;
        }
        if (delimiter == LasDelimiter::Blank) {
            while (p < end && !blank(*p))
                ++p;
            visit(std::string_view(start, p - start));
            continue;
        }
        while (p < end && *p != separator)
            ++p;
        const char* stop = p;
        while (stop > start && blank(stop[-1]))
            --stop;
        visit(std::string_view(start, stop - start));
        if (p < end && ++p == end)
            break; // a delimiter at the line's end closes its last value
    }
}

} // namespace kalvero::las
