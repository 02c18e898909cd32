#include "ui/marker_picking.h"

#include <algorithm>
#include <cmath>

namespace kalvero {

namespace {

double ValueAt(const TChartAxis::TMapping& mapping, double position) {
    if (mapping.PixelsPerValue == 0)
        return mapping.Minimum;
    return mapping.Minimum + (position - mapping.StartPixel) / mapping.PixelsPerValue;
}

// Pixels between the pointer's column and the strip; 0 inside it.
double DistanceToStrip(const carotagedata& entry, const PickView& view, double column) {
    const double a = view.X.Position(entry.ColumnLeft);
    const double b = view.X.Position(entry.ColumnRight);
    const double left = std::min(a, b), right = std::max(a, b);
    return column < left ? left - column : column > right ? column - right : 0;
}

} // namespace

double DepthAtRow(const carotagedata& entry, double shift, const PickView& view, double row) {
    return ValueAt(view.Y, row) - entry.PositionFromSurface - shift;
}

std::optional<MarkerPick> PickAt(const Section& section, const PickView& view, QPointF pixel) {
    std::optional<size_t> best;
    double bestDistance = 0;
    for (size_t i = 0; i < section.Boreholes.size(); ++i) {
        const carotagedata& entry = section.Boreholes[i];
        if (entry.ColumnLeft == 0 && entry.ColumnRight == 0)
            continue;
        const double distance = DistanceToStrip(entry, view, pixel.x());
        if (!(distance <= StripTolerance))
            continue;
        const bool current = static_cast<int64_t>(i) == section.CurrentBorehole;
        if (!best || distance < bestDistance || (distance == bestDistance && current)) {
            best = i;
            bestDistance = distance;
        }
    }
    if (!best)
        return std::nullopt;
    const carotagedata& entry = section.Boreholes[*best];
    MarkerPick pick{*best, std::nullopt, DepthAtRow(entry, entry.Shift, view, pixel.y())};
    double nearest = TickTolerance;
    for (size_t m = 0; m < entry.Markers.size(); ++m) {
        const double row =
            view.Y.Position(entry.Markers[m].Depth + entry.PositionFromSurface + entry.Shift);
        const double distance = std::abs(row - pixel.y());
        if (distance <= nearest) {
            nearest = distance;
            pick.Marker = m;
        }
    }
    return pick;
}

} // namespace kalvero
