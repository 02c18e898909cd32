#pragma once

#include "model/section.h"

#include <optional>
#include <string_view>
#include <vector>

namespace kalvero {

// The geometry of the horizons across the section, in the chart's values (position across,
// depth down). A marker lies at Depth + PositionFromSurface + the entry's shift; a strip runs
// from ColumnLeft to ColumnRight as the last repaint placed it.

struct ChartPoint {
    double X = 0, Y = 0;
    bool operator==(const ChartPoint&) const = default;
};

struct ChartSegment {
    ChartPoint From, To;
    bool operator==(const ChartSegment&) const = default;
};

using ChartPolygon = std::vector<ChartPoint>;

// Vertical shifts of the entries when the view hangs on a horizon: an entry holding its marker
// moves by the reference depth less its marker's depth, the reference being the marker of the
// first entry along the profile (by HorizontalPosition, ties in list order) that holds it. An
// entry without it takes the shift interpolated linearly by position between the nearest entries
// that hold it (the left one's where both stand at its position), beyond them the nearer end's.
// All 0 when no entry holds the horizon, and for "" (no flattening).
std::vector<double> FlattenShifts(const Section& section, std::string_view horizon);
// The shifts of the horizon the section is flattened on.
inline std::vector<double> FlattenShifts(const Section& section) {
    return FlattenShifts(section, section.FlattenOn);
}

// One horizon across the section.
struct HorizonLine {
    size_t Horizon = 0; // index in Section::Horizons
    // From the right edge of an entry's strip to the left edge of the next one's along the
    // profile among the entries holding the horizon; when it does not span, only between
    // entries with no other entry between them.
    std::vector<ChartSegment> Segments;
    std::vector<ChartSegment> Ticks; // across the strip of each entry holding it, along the profile
    // Where its name goes: the right end of the line, where the tick of the entry that ends its
    // last segment ends (of the last tick when it has no segment).
    std::optional<ChartPoint> Label;
};

// The unit below a horizon with a fill: one polygon for each of its segments, the strip of the
// segment's left entry, the band between the two strips and the strip of its right entry, from
// the horizon down to the next horizon in the section's order that both entries hold. A segment
// with no later horizon held by both has no polygon.
struct UnitFill {
    size_t Horizon = 0;
    std::vector<ChartPolygon> Polygons;
};

struct Correlation {
    std::vector<HorizonLine> Lines; // every horizon held by some entry, in the section's order
    std::vector<UnitFill> Fills;    // every such horizon with a fill
};

// shifts: one per entry (FlattenShifts), or empty for none.
Correlation Correlate(const Section& section, const std::vector<double>& shifts);

} // namespace kalvero
