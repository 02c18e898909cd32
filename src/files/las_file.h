#pragma once

#include "files/file_error.h"
#include "model/numbers.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kalvero {

// Well logs in the Log ASCII Standard (".las", versions 1.2, 2.0 and 3.0): header sections of
// "MNEM.UNIT  DATA : DESCRIPTION" lines, then the data, one depth per line (or wrapped over
// several lines), the depth (index) first:
//   ~Version information
//    VERS.   2.0 : CWLS log ASCII standard - version 2.0
//    WRAP.    NO : One line per depth step
//   ~Well information
//    STRT.M   1500.0 : First depth
//    NULL.   -999.25 : Null value
//    WELL.   Well 12 : Well name
//   ~Curve information
//    DEPT.M          : Depth
//    GR  .GAPI       : Gamma ray
//   ~A
//    1500.0   71.25
//    1500.1 -999.25
// The reading rules themselves open las_reader.cpp.

// The text encodings met in LAS files. A byte order mark decides UTF-8 and UTF-16; a file without
// one is UTF-8 when its bytes are, else one of the single-byte code pages, told by the bytes of
// its header (or chosen by the caller). Windows-1252 stands for Latin-1 as well.
enum class LasEncoding { Auto, Utf8, Utf16LE, Utf16BE, Windows1252, Windows1251, Cp866 };
const char* LasEncodingName(LasEncoding encoding);

// Column delimiters of the data (LAS 3.0 "DLM"; earlier versions always use blanks).
enum class LasDelimiter { Blank, Tab, Comma };

// One line of a header section, its texts in UTF-8.
struct LasItem {
    std::string Mnemonic, Unit, Data, Description;
    size_t Line = 0;
};

struct LasCurve {
    std::string Mnemonic; // unique in the file: a repeated one becomes "GR:2", "GR:3", ...
    std::string Unit;
    std::string ApiCode; // the data field of the curve's line
    std::string Description;
    std::string Format; // LAS 3.0: the "{...}" at the end of the description, without the braces
    size_t Line = 0;
    size_t PresentCount = 0; // values that are numbers and not NULL
};

struct LasWarning {
    size_t Line = 0; // 0: about the whole file
    std::string Text;
};

struct LasSectionName {
    std::string Name; // as written after the "~"
    size_t Line = 0;
};

struct LasFile {
    std::string Version; // the VERS data as written; empty without one
    double VersionNumber = 2.0;
    bool Wrap = false;
    LasDelimiter Delimiter = LasDelimiter::Blank;
    std::optional<double> Null; // none without a NULL line
    char DecimalMark = '.';
    LasEncoding Encoding = LasEncoding::Utf8;
    std::string DepthUnit; // the index curve's unit as written, or STRT's when it has none
    std::vector<LasItem> VersionItems, WellItems, Parameters;
    std::string Other;            // the ~O section's lines, joined with "\n"
    std::vector<LasCurve> Curves; // the first is the depth (index)
    // Data sections of other kinds (LAS 3.0 core, tops, ...) and sections of no standard kind:
    // listed, not read.
    std::vector<LasSectionName> UnreadSections;
    size_t RowCount = 0;
    // Over the rows with a readable depth, in the file's unit; none without such rows.
    std::optional<double> FirstDepth, LastDepth, MinDepth, MaxDepth;
    // Values[c] holds RowCount values of curve c in file order when the curve was kept (see
    // LasReadOptions), else nothing; a NULL or unreadable value is MissingValue.
    std::vector<std::vector<double>> Values;
    std::vector<LasWarning> Warnings; // in line order

    const LasItem* WellItem(std::string_view mnemonic) const; // case-insensitive
    std::optional<size_t> CurveIndex(std::string_view mnemonic) const;
    bool Kept(size_t curve) const { return curve < Values.size() && !Values[curve].empty(); }
};

// Which curves keep their values. A header read (None) still goes through the data, for the
// depth range and each curve's count of present values; with All or Chosen the depth curve is
// always kept as well.
enum class LasValues { None, All, Chosen };

struct LasReadOptions {
    LasEncoding Encoding = LasEncoding::Auto;
    LasValues Values = LasValues::All;
    std::vector<size_t> Chosen; // curve indices, with LasValues::Chosen
};

// Reads the file. A file that is no LAS log at all is refused with one error naming it: a binary
// LAS point cloud ("LASF"), bytes that are no text (a NUL in the first 64 KiB), a file with
// neither curve definitions nor a data section, and whatever is no regular file. Anything else
// is read, each trouble told in the warnings (line number and what was done). On an error `file`
// is left as it was.
FileStatus ReadLasFile(const std::string& path, const LasReadOptions& options, LasFile& file);

// Depth units, with their exact lengths in metres.
enum class LasLengthUnit { Metre, Foot, UsSurveyFoot, TenthInch };

// "M", "FT", "F", "FEET", "FT.US" (US survey foot), ".1IN" and their common spellings, in any
// case; none for other units (time, an empty unit, ...).
std::optional<LasLengthUnit> LengthUnitOf(std::string_view unit);
// value × the unit's exact length in metres (1 ft = 0.3048 m, a US survey foot 1200/3937 m,
// 0.1 in = 0.00254 m): the double nearest the exact product, not a product with a rounded factor.
double ToMetres(double value, LasLengthUnit unit);

// A kept curve as points (depth, value) in file order, for the import: the value is MissingValue
// for a gap, and rows without a readable depth are left out. With toMetres the depths are
// converted when the depth unit is known (LengthUnitOf(file.DepthUnit)); with an unknown unit
// they stay as written, so a caller that must have metres checks the unit first.
arofcomplexM CurvePoints(const LasFile& file, size_t curve, bool toMetres);

} // namespace kalvero
