#include "files/las_data.h"

#include "files/las_header.h"
#include "files/las_text.h"
#include "model/numbers.h"

#include <algorithm>
#include <charconv>

namespace kalvero::las {

namespace {

std::string Quoted(std::string_view token) {
    constexpr size_t Longest = 40;
    if (token.empty())
        return "an empty value";
    const std::string text(token.substr(0, Longest));
    const char* more = token.size() > Longest ? "..." : "";
    return token.front() == '"' ? text + more : "\"" + text + more + "\"";
}

std::string NumberText(double value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

bool StartsNumber(const char* p, const char* end) {
    const char* digits = p + (*p == '-');
    return digits < end &&
           ((*digits >= '0' && *digits <= '9') ||
            (*digits == '.' && digits + 1 < end && digits[1] >= '0' && digits[1] <= '9'));
}

} // namespace

void Tally::Report(std::vector<LasWarning>& warnings, LasEncoding from, const char* what) const {
    if (Count == 0)
        return;
    std::string text = ToUtf8(First, from);
    if (Count == 2)
        text += " (and 1 more " + std::string(what) + ")";
    else if (Count > 2)
        text += " (and " + std::to_string(Count - 1) + " more " + what + "s)";
    warnings.push_back({FirstLine, std::move(text)});
}

LasData::LasData(DataSetup setup) : Setup(std::move(setup)) {
    if (Setup.Delimiter == LasDelimiter::Comma)
        Mark = '.'; // a comma delimits values, so it cannot be the decimal mark
    if (Setup.Columns > 0)
        Resize(Setup.Columns);
}

void LasData::Resize(size_t columns) {
    Setup.Columns = columns;
    Keep.assign(columns, Setup.KeepAll);
    for (size_t chosen : Setup.Chosen)
        if (chosen < columns)
            Keep[0] = Keep[chosen] = 1;
    Values.resize(columns);
    Present.resize(columns);
    TextPerColumn.resize(columns);
    Row.assign(columns, MissingValue);
}

double LasData::Value(std::string_view token, size_t number, bool& isNumber) {
    double value = 0;
    const ValueKind kind = ReadValue(token, Mark, value);
    isNumber = kind != ValueKind::Text;
    if (kind == ValueKind::OtherMark)
        OtherMarks.Add(number, [&] {
            return "a value with a decimal " + std::string(Mark == '.' ? "comma" : "point") +
                   " where the file's numbers have a decimal " + (Mark == '.' ? "point" : "comma") +
                   ": " + Quoted(token) + " read as " + NumberText(value);
        });
    if (!isNumber)
        return MissingValue;
    return Setup.Null && value == *Setup.Null ? MissingValue : value;
}

void LasData::Line(std::string_view line, size_t number) {
    if (!Decided) {
        Decided = true;
        if (Setup.Columns == 0) {
            size_t count = 0;
            ForEachToken(line, Setup.Delimiter, [&](std::string_view) { ++count; });
            Resize(count);
        } else if (!Setup.Wrap && Setup.Columns > 1) {
            size_t count = 0;
            ForEachToken(line, Setup.Delimiter, [&](std::string_view) { ++count; });
            if (count == 1) {
                PendingFirst = line;
                PendingLine = number;
                return;
            }
        }
    }
    if (PendingLine) {
        // The first line held the depth alone: when this one does not hold a whole row either,
        // the file is wrapped whatever its WRAP line says.
        size_t count = 0;
        ForEachToken(line, Setup.Delimiter, [&](std::string_view) { ++count; });
        const std::string first = std::move(PendingFirst);
        const size_t firstLine = PendingLine;
        PendingLine = 0;
        if (count < Setup.Columns) {
            Setup.Wrap = true;
            FoundWrapped.Add(firstLine, [] {
                return std::string("WRAP NO, but the depth stands alone on its line: the data is "
                                   "read as wrapped");
            });
        }
        Line(first, firstLine);
    }
    BytesSoFar += line.size() + 1;
    if (Setup.Wrap)
        WrappedLine(line, number);
    else
        UnwrappedLine(line, number);
}

void LasData::UnwrappedLine(std::string_view line, size_t number) {
    Texts.clear();
    size_t count = 0, numbers = 0;
    const auto put = [&](double value) {
        if (count < Row.size())
            Row[count] = value;
        ++count;
    };
    if (Setup.Delimiter == LasDelimiter::Blank && Mark != ',') {
        // The common case, parsed straight from the line: plain numbers ending at a blank.
        const char* p = line.data();
        const char* const end = p + line.size();
        for (;;) {
            while (p < end && (*p == ' ' || *p == '\t'))
                ++p;
            if (p == end)
                break;
            if (StartsNumber(p, end)) {
                double value;
                const auto result = std::from_chars(p, end, value);
                if (result.ec == std::errc() &&
                    (result.ptr == end || *result.ptr == ' ' || *result.ptr == '\t')) {
                    if (!Mark && std::find(p, result.ptr, '.') != result.ptr)
                        Mark = '.';
                    p = result.ptr;
                    ++numbers;
                    put(Setup.Null && value == *Setup.Null ? MissingValue : value);
                    continue;
                }
            }
            const char* start = p;
            if (*p == '"')
                if (const void* close = std::memchr(p + 1, '"', end - p - 1))
                    p = static_cast<const char*>(close);
            while (p < end && *p != ' ' && *p != '\t')
                ++p;
            const std::string_view token(start, p - start);
            bool isNumber;
            const double value = Value(token, number, isNumber);
            numbers += isNumber;
            if (!isNumber && count < Row.size())
                Texts.push_back({count, token});
            put(value);
        }
    } else {
        ForEachToken(line, Setup.Delimiter, [&](std::string_view token) {
            bool isNumber;
            const double value = Value(token, number, isNumber);
            numbers += isNumber;
            if (!isNumber && count < Row.size())
                Texts.push_back({count, token});
            put(value);
        });
    }
    if (numbers == 0) {
        NoNumbers.Add(number, [&] {
            return "a data line without any number, skipped: " + Quoted(Trim(line));
        });
        return;
    }
    if (count < Row.size())
        ShortLines.Add(number, [&] {
            return "the line holds " + std::to_string(count) + " values for " +
                   std::to_string(Row.size()) + " curves: the missing ones are gaps";
        });
    else if (count > Row.size())
        LongLines.Add(number, [&] {
            return "the line holds " + std::to_string(count) + " values for " +
                   std::to_string(Row.size()) + " curves: the values beyond are left out";
        });
    for (const TextValue& text : Texts)
        TextPerColumn[text.Column].Add(number, [&] { return Quoted(text.Token); });
    Commit(count, number);
}

void LasData::WrappedLine(std::string_view line, size_t number) {
    size_t onLine = 0, numbers = 0;
    Texts.clear();
    ForEachToken(line, Setup.Delimiter, [&](std::string_view) { ++onLine; });
    if (WrapColumn == 0) {
        ForEachToken(line, Setup.Delimiter, [&](std::string_view token) {
            char mark = Mark ? Mark : '.';
            double value;
            numbers += ReadValue(token, mark, value) != ValueKind::Text;
        });
        if (numbers == 0) {
            NoNumbers.Add(number, [&] {
                return "a data line without any number, skipped: " + Quoted(Trim(line));
            });
            return;
        }
        if (onLine > 1)
            WrapMisplaced.Add(number, [] {
                return std::string("in wrapped data the depth stands alone on its line, but "
                                   "this line holds more values; they are read in turn");
            });
        RecordLine = number;
    }
    size_t index = 0;
    ForEachToken(line, Setup.Delimiter, [&](std::string_view token) {
        bool isNumber;
        Row[WrapColumn] = Value(token, number, isNumber);
        if (!isNumber)
            TextPerColumn[WrapColumn].Add(number, [&] { return Quoted(token); });
        ++index;
        if (++WrapColumn == Row.size()) {
            Commit(Row.size(), RecordLine);
            WrapColumn = 0;
            RecordLine = number;
            if (index < onLine)
                WrapMisplaced.Add(number, [] {
                    return std::string("a wrapped row ends inside this line: the next row starts "
                                       "with the values after it");
                });
        }
    });
}

void LasData::Reserve() {
    // The rows still to come, estimated from the first row's bytes; memory then stays near the
    // values themselves instead of doubling as vectors grow.
    const uint64_t perRow = std::max<uint64_t>(BytesSoFar, 1);
    const uint64_t most = Setup.TextBytes / (2 * std::max<size_t>(Row.size(), 1)) + 1;
    const uint64_t rows = std::min(most, Setup.TextBytes / perRow * 33 / 32 + 16);
    for (size_t c = 0; c < Values.size(); ++c)
        if (Keep[c])
            Values[c].reserve(static_cast<size_t>(rows));
}

void LasData::Commit(size_t count, size_t number) {
    if (Rows == 0)
        Reserve();
    for (size_t c = count; c < Row.size(); ++c)
        Row[c] = MissingValue;
    for (size_t c = 0; c < Row.size(); ++c) {
        const double value = Row[c];
        if (Keep[c])
            Values[c].push_back(value);
        Present[c] += value != MissingValue;
    }
    ++Rows;
    const double depth = Row.empty() ? MissingValue : Row[0];
    if (depth == MissingValue) {
        NoDepth.Add(number, [] {
            return std::string("a row without a readable depth: kept in the data, left out of "
                               "the curves' points");
        });
        return;
    }
    if (!FirstDepth)
        FirstDepth = MinDepth = MaxDepth = depth;
    LastDepth = depth;
    MinDepth = std::min(*MinDepth, depth);
    MaxDepth = std::max(*MaxDepth, depth);
    if (Previous) {
        const int sign = depth > *Previous ? 1 : depth < *Previous ? -1 : 0;
        if (sign == 0)
            Repeated.Add(number, [&] {
                return "the depth " + NumberText(depth) + " repeats the row before, kept";
            });
        else if (Direction == 0)
            Direction = sign;
        else if (sign != Direction)
            StepsBack.Add(number, [&] {
                return "the depth " + NumberText(depth) + " steps back from " +
                       NumberText(*Previous) + ": kept in file order";
            });
    }
    Previous = depth;
}

void LasData::Finish() {
    if (PendingLine) {
        const std::string first = std::move(PendingFirst);
        const size_t firstLine = PendingLine;
        PendingLine = 0;
        UnwrappedLine(first, firstLine);
    }
    if (Setup.Wrap && WrapColumn > 0) {
        const size_t have = WrapColumn;
        WrapIncomplete.Add(RecordLine, [&] {
            return "the last wrapped row holds " + std::to_string(have) + " values for " +
                   std::to_string(Row.size()) + " curves: the missing ones are gaps";
        });
        Commit(have, RecordLine);
        WrapColumn = 0;
    }
    for (size_t c = 0; c < Values.size(); ++c)
        if (Values[c].capacity() > Values[c].size() + Values[c].size() / 32 + 64)
            Values[c].shrink_to_fit();
}

void LasData::Report(std::vector<LasWarning>& warnings, const std::vector<std::string>& names,
                     LasEncoding from) const {
    for (const Tally* tally :
         {&FoundWrapped, &BlankLines, &CommentLines, &NoNumbers, &ShortLines, &LongLines,
          &WrapMisplaced, &WrapIncomplete, &NoDepth, &Repeated, &StepsBack})
        tally->Report(warnings, from);
    OtherMarks.Report(warnings, from, "value");
    for (size_t c = 0; c < TextPerColumn.size(); ++c) {
        const Tally& text = TextPerColumn[c];
        if (text.Count == 0)
            continue;
        const std::string name = c < names.size() ? names[c] : std::to_string(c + 1);
        const std::string first = ToUtf8(text.First, from);
        warnings.push_back(
            {text.FirstLine,
             text.Count == 1
                 ? name + ": 1 value is no readable number (" + first + "), read as a gap"
                 : name + ": " + std::to_string(text.Count) +
                       " values are no readable numbers (the first " + first + "), read as gaps"});
    }
}

} // namespace kalvero::las
