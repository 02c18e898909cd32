#pragma once

#include "files/file_error.h"
#include "model/numbers.h"

#include <string>
#include <vector>

namespace kalvero {

// LAS 2.0 export of one or more curves, one line per depth, CR LF line ends:
//   ~Version, ~Well (STRT, STOP, STEP, NULL, WELL, ...), ~Curve (DEPT, then one line per curve),
//   ~A with one row per depth of the union of the curves' depths, ascending:
//    DEPT.M                  : Depth
//    GR  .GAPI               : Gamma ray
//   ~A DEPT GR
//    100.5  12.25
// STEP is the depths' common step, or 0 when they step irregularly. A curve without a value at a
// depth, or with MissingValue there, has NULL in that row. NULL is -999.25 unless some depth or
// value written equals it; then -9999.25, -99999.25, ... so that every value reads back. A curve
// with several points at one depth gets as many rows there, so no point is lost. Numbers are
// written in the shortest form that reads back to the same double.
struct LasCurveToWrite {
    std::string Label; // the mnemonic is made from it; the description is the label itself
    std::string Unit;
    const arofcomplexM* Points = nullptr; // (depth, value)
};

struct LasToWrite {
    std::string Well; // the WELL item
    std::string DepthUnit = "M";
    std::vector<LasCurveToWrite> Curves;
};

// Mnemonics for curve labels: upper case, Cyrillic letters spelt in Latin ones, any other
// character that is no letter, digit, "_" or "-" made "_" (so no blank, point or colon remains),
// "CURVE" for a label left empty, unique without regard to case and never "DEPT": a repeated one
// gets "_2", "_3", ...
std::vector<std::string> LasMnemonics(const std::vector<std::string>& labels);

// The file's text.
std::string LasText(const LasToWrite& las);

// Writes the text through a temporary file and a rename (WriteFileAtomically).
FileStatus WriteLasFile(const std::string& path, const LasToWrite& las);

} // namespace kalvero
