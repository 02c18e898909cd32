#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kalvero {

// The arithmetic of a figure on paper: page sizes, scales, tiling and scale bars. Lengths on
// paper are in millimetres; lengths of the section are in its own unit (metres or feet).

struct SizeMm {
    double Width = 0, Height = 0;
};

enum class PaperSize { A4, A3, A2, A1, A0, Letter, Tabloid };

// "A4", "letter", "TABLOID", ... in any case.
std::optional<PaperSize> PaperSizeFromName(std::string_view name);
std::string_view PaperSizeName(PaperSize paper);
// Portrait (the shorter side across), or landscape (the longer side across).
SizeMm PaperDimensions(PaperSize paper, bool landscape);

// The margin of every page, and the strip two neighbouring pages of a tiled figure both show.
inline constexpr double PageMarginMm = 10;
inline constexpr double TileOverlapMm = 10;

enum class LengthUnit { Metre, Foot };
// "m" or "ft".
std::optional<LengthUnit> LengthUnitFromSymbol(std::string_view symbol);
std::string_view LengthUnitSymbol(LengthUnit unit);
double MillimetresPerUnit(LengthUnit unit);

// A length of the section drawn at 1:scale, in millimetres of paper; and the length of the
// section that paperMm of paper stands for.
double PaperLength(double length, double scale, LengthUnit unit);
double SectionLength(double paperMm, double scale, LengthUnit unit);

// Round scales are 1, 1.25, 1.5, 2, 2.5, 3, 4, 5, 6 and 7.5 times a power of ten, as on
// engineers' rulers, close enough together that a fitted figure fills most of its page. The
// smallest round scale at which `length` takes at most availableMm of paper; nothing when the
// length is not a positive finite number or there is no room.
std::optional<double> FitScale(double length, double availableMm, LengthUnit unit);

// A number with up to `significant` significant digits, trailing zeros dropped: 5, 2.5, 0.333,
// 1000, -12.3; from 1e15 up and below 1e-6 with an exponent (1.25e+20), so that it stays short.
std::string ShortNumberText(double value, int significant);
// "1:1000", "1:2500", "1:333.33": a scale as given, with at most two decimals (or six significant
// digits and an exponent from 1e15 up).
std::string ScaleText(double scale);
// The vertical exaggeration of a section drawn at 1:horizontalScale across and 1:verticalScale
// down: how much more a metre down takes on paper than a metre across.
inline double VerticalExaggeration(double horizontalScale, double verticalScale) {
    return horizontalScale / verticalScale;
}

// One page of a tiled figure: its place in the grid of pages, and where the part of the figure
// it shows begins, measured from the figure's top left corner.
struct PageTile {
    int Row = 0, Column = 0;
    double X = 0, Y = 0;
};

struct Tiling {
    int Rows = 0, Columns = 0;
    std::vector<PageTile> Pages; // in reading order: rows from the top, each from the left
};

// Counts of rows or columns stop here, far beyond any number of pages worth printing.
inline constexpr int MaxTilesAlong = 1000000;

// The pages a figure needs when each page shows `area` of it and neighbouring pages show the same
// `overlap` of it: one page when it fits. TileGrid counts the rows and columns (0 when the overlap
// leaves a page nothing new to show), so that a caller can refuse a figure that would need too
// many pages; ListTiles then lists them.
Tiling TileGrid(SizeMm figure, SizeMm area, double overlap);
void ListTiles(Tiling& tiling, SizeMm area, double overlap);

// A scale bar: Length section units, PaperMm long on paper, in Divisions equal parts.
struct ScaleBar {
    double Length = 0;
    double PaperMm = 0;
    int Divisions = 0;
};

// The longest round length (1, 2 or 5 times a power of ten) that takes at most maxMm of paper at
// 1:scale, divided into parts of round lengths too (5 parts of 1 and 5, 4 parts of 2).
ScaleBar ChooseScaleBar(double scale, LengthUnit unit, double maxMm);

struct ValueSpan {
    double Low = 0, High = 0;
};

// The range of an axis of a figure: low to high, widened on each side by `pad` times its width
// and rounded outward to a multiple of a round step of about a twentieth of the width, so that the
// frame falls on round values. A range without width is widened by 1 on each side first.
ValueSpan RoundedSpan(double low, double high, double pad);

} // namespace kalvero
