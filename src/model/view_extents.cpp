#include "model/view_extents.h"

#include "model/correlation.h"

#include <algorithm>
#include <cmath>

namespace kalvero {

namespace {

// The smallest and the largest of the finite values taken; nothing until the first one, so the
// extents start from the section's own values and no start value can stand in for them.
struct Span {
    std::optional<double> Low, High;
    void Lower(double v) {
        if (std::isfinite(v) && (!Low || v < *Low))
            Low = v;
    }
    void Raise(double v) {
        if (std::isfinite(v) && (!High || v > *High))
            High = v;
    }
};

} // namespace

SectionExtents ComputeExtents(const Section& section,
                              const std::optional<PictureCorners>& picture) {
    Span x, tops, bottoms;
    if (picture) {
        x.Lower(picture->X1);
        x.Raise(picture->X2);
        tops.Lower(picture->Y1);
        bottoms.Raise(picture->Y2);
    }
    const std::vector<double> shifts = FlattenShifts(section);
    const bool flattened = !section.FlattenOn.empty();
    for (size_t i = 0; i < section.Boreholes.size(); ++i) {
        const carotagedata& entry = section.Boreholes[i];
        const double top = entry.PositionFromSurface + shifts[i];
        x.Lower(entry.HorizontalPosition);
        x.Raise(entry.HorizontalPosition);
        tops.Lower(top);
        tops.Raise(top);
        if (!entry.Z.empty())
            bottoms.Raise(entry.Z.back() + top);
        if (!entry.Points.empty())
            bottoms.Raise(entry.Points.back().first + top);
        // A curve is drawn at its own depths plus its shift, so a flattened view that lifts it
        // above the others must still show all of it.
        if (flattened && !entry.Points.empty()) {
            tops.Lower(entry.Points.front().first + shifts[i]);
            bottoms.Raise(entry.Points.back().first + shifts[i]);
        }
    }
    SectionExtents e;
    e.MinX = x.Low.value_or(x.High.value_or(0));
    e.MaxX = x.High.value_or(e.MinX);
    e.MinDepth = tops.Low.value_or(bottoms.High.value_or(0));
    e.MaxDepth = bottoms.High.value_or(tops.High.value_or(e.MinDepth));
    if (e.MaxX == e.MinX) {
        e.MaxX += 1.0;
        e.MinX -= 1.0;
    }
    return e;
}

DrawRange RangeForDrawing(double axisMinimum, double axisMaximum) {
    if (std::fabs(axisMaximum - axisMinimum) >= 1e-7)
        return {axisMinimum, axisMaximum};
    return {axisMinimum - 1.0, axisMaximum + 1.0};
}

} // namespace kalvero
