#pragma once

#include "chart/axis.h"
#include "model/section.h"

#include <QPoint>

#include <optional>

namespace kalvero {

// How near the pointer must come, in pixels: to an entry's strip for a marker to be placed in
// it, and to a tick for the tick to be taken.
inline constexpr double StripTolerance = 5;
inline constexpr double TickTolerance = 4;

// What lies under the pointer: an entry whose strip it is in or beside, the entry's marker whose
// tick it is on (if any), and the depth below the entry's top at the pointer.
struct MarkerPick {
    size_t Entry = 0;
    std::optional<size_t> Marker;
    double Depth = 0;
};

// The chart's two mappings as the last layout left them.
struct PickView {
    TChartAxis::TMapping X, Y;
};

// The depth below the entry's top at a pixel row: the pointer's depth less the entry's position
// from surface and its shift in a flattened view.
double DepthAtRow(const carotagedata& entry, double shift, const PickView& view, double row);

// The entry under the pixel, each entry shifted as the last repaint drew it: of the strips within
// StripTolerance, the nearest, the current entry among equally near ones; then its tick nearest to
// the pointer, within TickTolerance. An entry not drawn yet (a strip of no width at 0) is passed
// over.
std::optional<MarkerPick> PickAt(const Section& section, const PickView& view, QPointF pixel);

} // namespace kalvero
