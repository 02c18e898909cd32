#pragma once

#include <QLine>
#include <QPoint>
#include <QRect>
#include <algorithm>
#include <cstddef>
#include <span>
#include <utility>
#include <vector>

namespace kalvero {

// Replaces lines by separate lines that cover the same pixels as the segments between
// consecutive points, each drawn on its own with a 1-pixel aliased pen, but whose number follows
// the pixel rows rather than the points. For each run of consecutive points on one pixel row:
// the segment entering the run from the point before it, unchanged, and one horizontal line from
// the run's leftmost to its rightmost point, which covers exactly what the segments inside the
// run cover. Separate lines rather than a polyline, because an aliased polyline adds a pixel
// where it turns back on itself, so its pixels would depend on the order inside a run. Lines
// wholly beside the visible rectangle are left out: zoomed in, most of a curve is.
void DecimateRows(std::span<const QPoint> points, const QRect& visible, std::vector<QLine>& lines);

// Adds the line unless it lies wholly beside the visible rectangle.
inline void AddUnlessBeside(std::vector<QLine>& lines, const QLine& line, const QRect& visible) {
    const bool beside = std::max(line.x1(), line.x2()) < visible.left() ||
                        std::min(line.x1(), line.x2()) > visible.right() ||
                        std::max(line.y1(), line.y2()) < visible.top() ||
                        std::min(line.y1(), line.y2()) > visible.bottom();
    if (!beside) {
        lines.push_back(line);
    }
}

// The first point after `first` (up to count) on another row than `row`, the row of point first,
// for rows that never turn back: a galloping search, then a binary one.
template <typename RowOf> size_t RowEnd(size_t count, RowOf rowOf, size_t first, int row) {
    size_t step = 1;
    while (first + step < count && rowOf(first + step) == row) {
        step *= 2;
    }
    // The run ends in (first + step / 2, min(first + step, count)].
    size_t inside = first + step / 2, outside = std::min(first + step, count);
    while (outside - inside > 1) {
        const size_t middle = inside + (outside - inside) / 2;
        if (rowOf(middle) == row) {
            inside = middle;
        } else {
            outside = middle;
        }
    }
    return outside;
}

// The lines DecimateRows gives for `count` points whose pixel rows never turn back (rowOf(i)
// grows with i for a positive direction, shrinks for a negative one), found without converting
// every point: only the rows that reach the visible rectangle are visited, rowEnd(first, row)
// finds where the run of a row ends (as RowEnd does), and its span comes from spanOf(first, end),
// the leftmost and rightmost pixel column of the points first to end - 1. pointAt(i) is the pixel
// of point i. The work follows the visible rows, not the points.
template <typename RowOf, typename RowEndOf, typename PointAt, typename SpanOf>
void DecimateMonotoneRows(size_t count, int direction, const QRect& visible, RowOf rowOf,
                          RowEndOf rowEnd, PointAt pointAt, SpanOf spanOf,
                          std::vector<QLine>& lines) {
    lines.clear();
    const auto before = [&](int row) {
        return direction > 0 ? row < visible.top() : row > visible.bottom();
    };
    const auto after = [&](int row) {
        return direction > 0 ? row > visible.bottom() : row < visible.top();
    };
    // Every line between points whose rows all come before the visible ones lies beside it; the
    // first point past them starts a run, or is the first point.
    size_t lo = 0, hi = count;
    while (lo < hi) {
        const size_t middle = lo + (hi - lo) / 2;
        if (before(rowOf(middle))) {
            lo = middle + 1;
        } else {
            hi = middle;
        }
    }
    for (size_t first = lo; first < count;) {
        const int row = rowOf(first);
        const size_t outside = rowEnd(first, row);
        if (first > 0) {
            AddUnlessBeside(lines, QLine(pointAt(first - 1), pointAt(first)), visible);
        }
        if (outside - first > 1) {
            const std::pair<int, int> span = spanOf(first, outside);
            AddUnlessBeside(lines, QLine(span.first, row, span.second, row), visible);
        }
        // Every later line lies past the visible rows.
        if (after(row)) {
            break;
        }
        first = outside;
    }
}

// The smallest and largest of any range of a list of values, from a pyramid of block extremes:
// level 0 holds those of each block of BlockSize values, each next level those of pairs of
// blocks below. A range costs a walk up the levels plus the values at its two ends outside whole
// blocks; the pyramid takes about half the values' memory. It holds no reference to the values,
// which each query is given again.
class TRangeExtremes {
public:
    static constexpr size_t BlockSize = 8;

    void Build(std::span<const double> values);
    void Clear();
    // Over values[first] to values[end - 1] (first < end), of the values the pyramid was built
    // from.
    std::pair<double, double> Extremes(std::span<const double> values, size_t first,
                                       size_t end) const;
    size_t Bytes() const;

private:
    struct Level {
        std::vector<double> Min, Max;
    };
    std::vector<Level> levels_;
};

} // namespace kalvero
