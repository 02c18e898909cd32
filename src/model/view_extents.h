#pragma once

#include "model/section.h"

#include <optional>

namespace kalvero {

// The section's extents: horizontal positions and depths over every entry and the section
// picture. Positions and the picture's X set the horizontal extent; tops (PositionFromSurface)
// and the picture's first corner the smallest depth; the deepest layer bottom or curve point
// below its entry's top and the picture's second corner the largest depth. Without any of the
// latter the largest depth is the deepest top. Each entry's depths count with its shift when the
// section is flattened on a horizon. A sum that overflowed to infinity counts for
// nothing, so the view still fits every finite value. An empty section without a picture has
// the extents (-1, 1, 0, 0).
struct SectionExtents {
    double MinX = 0, MaxX = 0;
    double MinDepth = 0, MaxDepth = 0;
};

// Two corner points of the section picture, in ascending order of X.
struct PictureCorners {
    double X1, Y1, X2, Y2;
};

SectionExtents ComputeExtents(const Section& section, const std::optional<PictureCorners>& picture);

// The vertical range handed to the renderer: the axis range itself, or widened by 1 on each side
// when it is narrower than 1e-7.
struct DrawRange {
    double Top, Bottom;
};
DrawRange RangeForDrawing(double axisMinimum, double axisMaximum);

// Half-width of an entry's strip: the depth range drawn times Percent / 100.
inline double StripHalfWidth(double viewTop, double viewBottom, double percent) {
    const double span = viewBottom > viewTop ? viewBottom - viewTop : viewTop - viewBottom;
    return span * percent / 100.0;
}

// X of prepared curve values in the band [columnLeft - w/2, columnLeft + w/2] for the range
// (lo, hi): columnLeft + w * (v - lo) / (hi - lo) - w / 2, worked out once per curve. A range
// without width puts every value in the middle of the band.
class CurveMapping {
public:
    CurveMapping(double columnLeft, double width, double lo, double hi)
        : Middle(columnLeft), Lo(lo) {
        const double range = hi - lo;
        Flat = !(range != 0) || !(range - range == 0); // no width, or not finite
        Left = columnLeft - width / 2;
        Scale = Flat ? 0 : width / range;
    }
    double X(double value) const { return Flat ? Middle : Left + (value - Lo) * Scale; }
    // The terms of X, for whoever applies the same mapping to many values at once.
    struct Terms {
        double Left, Lo, Scale, Middle;
        bool Flat;
    };
    Terms Linear() const { return {Left, Lo, Scale, Middle, Flat}; }

private:
    double Middle, Lo, Left = 0, Scale = 0;
    bool Flat = false;
};

} // namespace kalvero
