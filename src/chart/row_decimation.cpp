#include "chart/row_decimation.h"

#include <algorithm>
#include <limits>

namespace kalvero {

void DecimateRows(std::span<const QPoint> points, const QRect& visible, std::vector<QLine>& lines) {
    lines.clear();
    const size_t count = points.size();
    size_t first = 0;
    while (first < count) {
        const int row = points[first].y();
        int leftmost = points[first].x();
        int rightmost = leftmost;
        size_t end = first + 1;
        for (; end < count && points[end].y() == row; ++end) {
            leftmost = std::min(leftmost, points[end].x());
            rightmost = std::max(rightmost, points[end].x());
        }
        if (first > 0) {
            AddUnlessBeside(lines, QLine(points[first - 1], points[first]), visible);
        }
        if (end - first > 1) {
            AddUnlessBeside(lines, QLine(leftmost, row, rightmost, row), visible);
        }
        first = end;
    }
}

void TRangeExtremes::Clear() {
    levels_.clear();
}

void TRangeExtremes::Build(std::span<const double> values) {
    levels_.clear();
    if (values.size() < 2 * BlockSize) {
        return;
    }
    Level bottom;
    const size_t blocks = (values.size() + BlockSize - 1) / BlockSize;
    bottom.Min.resize(blocks);
    bottom.Max.resize(blocks);
    for (size_t b = 0; b < blocks; ++b) {
        const auto [lo, hi] =
            std::minmax_element(values.begin() + b * BlockSize,
                                values.begin() + std::min(values.size(), (b + 1) * BlockSize));
        bottom.Min[b] = *lo;
        bottom.Max[b] = *hi;
    }
    levels_.push_back(std::move(bottom));
    while (levels_.back().Min.size() > 1) {
        const Level& below = levels_.back();
        const size_t count = (below.Min.size() + 1) / 2;
        Level level;
        level.Min.resize(count);
        level.Max.resize(count);
        for (size_t b = 0; b < count; ++b) {
            const size_t last = std::min(2 * b + 1, below.Min.size() - 1);
            level.Min[b] = std::min(below.Min[2 * b], below.Min[last]);
            level.Max[b] = std::max(below.Max[2 * b], below.Max[last]);
        }
        levels_.push_back(std::move(level));
    }
}

std::pair<double, double> TRangeExtremes::Extremes(std::span<const double> values, size_t first,
                                                   size_t end) const {
    double lo = std::numeric_limits<double>::infinity();
    double hi = -lo;
    const auto scan = [&](size_t from, size_t to) {
        for (size_t k = from; k < to; ++k) {
            lo = std::min(lo, values[k]);
            hi = std::max(hi, values[k]);
        }
    };
    // Whole blocks [a, b): a block is whole when it lies inside the range; the last block of the
    // values may be short.
    size_t a = (first + BlockSize - 1) / BlockSize;
    size_t b = end == values.size() ? (end + BlockSize - 1) / BlockSize : end / BlockSize;
    if (levels_.empty() || a >= b) {
        scan(first, end);
        return {lo, hi};
    }
    scan(first, a * BlockSize);
    scan(std::min(end, b * BlockSize), end);
    for (const Level& level : levels_) {
        if (a >= b) {
            break;
        }
        if (a & 1) {
            lo = std::min(lo, level.Min[a]);
            hi = std::max(hi, level.Max[a]);
            ++a;
        }
        if (b & 1) {
            --b;
            lo = std::min(lo, level.Min[b]);
            hi = std::max(hi, level.Max[b]);
        }
        a /= 2;
        b /= 2;
    }
    return {lo, hi};
}

size_t TRangeExtremes::Bytes() const {
    size_t bytes = 0;
    for (const Level& level : levels_) {
        bytes += (level.Min.capacity() + level.Max.capacity()) * sizeof(double);
    }
    return bytes;
}

} // namespace kalvero
