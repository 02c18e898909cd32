#pragma once

#include <optional>
#include <string_view>

// The pieces of a LAS file's header: section titles, header lines and the numbers they hold.
namespace kalvero::las {

inline bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
std::string_view Trim(std::string_view text);
bool EqualNoCase(std::string_view a, std::string_view b);
bool StartsNoCase(std::string_view text, std::string_view start);

enum class SectionKind { Version, Well, Curves, Parameters, Other, Data, UnreadData, Custom };

// The kind of a section by its title (the text after "~"): LAS 3.0 names first
// ("Log_Definition", "Log_Data", "Log_Parameter", other "*_Definition", "*_Data",
// "*_Parameter"), then the first letter (V, W, C, P, O, A), in any case.
SectionKind KindOfSection(std::string_view title);

// A header line cut into its fields, as views into the line.
struct HeaderLine {
    std::string_view Mnemonic, Unit, Data, Description;
    bool NoPoint = false;       // no point before the first colon
    bool NoColon = false;       // no colon after the point
    bool UnitWithBlank = false; // a curve's unit of two words, such as "1000 lbf"
    bool PointAsUnit = false;   // "." as the whole unit, read as no unit
    bool NotHeader = false;     // several words without point or colon
};

// The mnemonic runs to the first point and the unit from right after it to the first blank. The
// description starts after the last colon that has a blank before it; a line without such a
// colon takes the first colon with a blank (or the line's end) after it, as in
// "TIML.hh:mm 23:15 23-JAN-2001:   Time Logger: At Bottom", and else its last colon. A data field
// may thus hold points and colons ("1.5 M", "12:30:00").
// A line whose first colon comes before any point has no unit: its mnemonic is the text before
// that colon and the rest its data (of a curve line: its description).
HeaderLine SplitHeaderLine(std::string_view line, bool curveLine);

// The number at the start of a header's data field ("-999.25", "1500,5", "+12", "100 M"), with
// either decimal mark; none when the field does not start with one.
std::optional<double> HeaderNumber(std::string_view data);

enum class ValueKind { Number, OtherMark, Text };

// One value of the data: an optional sign, digits with at most one decimal mark, an optional
// exponent, and nothing else ("N/A", "1.#IND", "INF", "NaN" and numbers beyond the range of a
// double are Text). OtherMark is a number whose decimal mark is not the file's `mark`; while the
// file's mark is unknown (0) the first mark met decides it.
ValueKind ReadValue(std::string_view token, char& mark, double& value);

} // namespace kalvero::las
