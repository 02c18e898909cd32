#include "chart/chart.h"
#include "chart/line_painter.h"
#include "chart/painting.h"
#include "chart/row_decimation.h"
#include "chart/series.h"

#include <QFontMetrics>
#include <QPainter>
#include <cmath>
#include <span>

namespace kalvero {

namespace {

// Half the side of a rectangular pointer: pointers are 7 by 7 pixels.
constexpr int PointerHalfSize = 3;
// Distance of a mark's box from its point, and the padding around the mark's text.
constexpr int MarkOffset = 4;
constexpr int MarkPadding = 2;
const QColor MarkFill(255, 255, 225);

} // namespace

void TChartSeries::PaintPointers(QPainter& p) const {
    if (!PointerVisible || PointerStyle == psNothing) {
        return;
    }
    const std::vector<QPoint> pixels = PixelPoints();
    p.setPen(LinePen(Qt::black));
    for (int i = 0; i < int(pixels.size()); ++i) {
        if (!Drawable(i)) {
            continue;
        }
        const QRect box(pixels[i] - QPoint(PointerHalfSize, PointerHalfSize),
                        QSize(2 * PointerHalfSize + 1, 2 * PointerHalfSize + 1));
        p.fillRect(box, PointColor(i));
        // An aliased outline of a QRect reaches one pixel beyond its right and bottom edges.
        p.drawRect(box.adjusted(0, 0, -1, -1));
    }
}

void TChartSeries::PaintMarks(QPainter& p) const {
    if (!MarksVisible || labels_.empty() || !chart_) {
        return;
    }
    const QFontMetrics metrics(chart_->Font);
    p.setFont(chart_->Font);
    p.setPen(LinePen(Qt::black));
    const TChartAxis::TMapping x = chart_->BottomAxis.Mapping();
    const TChartAxis::TMapping y = chart_->LeftAxis.Mapping();
    for (int i = 0; i < int(labels_.size()); ++i) {
        if (labels_[i].isEmpty() || !Drawable(i)) {
            continue;
        }
        const QPoint pixel(x.Pixel(XValue(i)), y.Pixel(yValues_[i]));
        const QSize text(metrics.horizontalAdvance(labels_[i]), metrics.height());
        const QSize boxSize = text + QSize(2 * MarkPadding, 2 * MarkPadding);
        // Above and to the right of the point, or turned below and to the left where the plot
        // ends, so that a mark on a curve's first point at the top of the view stays visible.
        const QRect plot = chart_->PlotRect();
        const bool below = pixel.y() - MarkOffset - boxSize.height() + 1 < plot.top();
        const bool left = pixel.x() + MarkOffset + boxSize.width() - 1 > plot.right();
        const QPoint corner =
            pixel + QPoint(left ? -MarkOffset : MarkOffset, below ? MarkOffset : -MarkOffset);
        const QRect box(QPoint(left ? corner.x() - boxSize.width() + 1 : corner.x(),
                               below ? corner.y() : corner.y() - boxSize.height() + 1),
                        boxSize);
        p.drawLine(pixel, corner);
        p.fillRect(box, MarkFill);
        p.drawRect(box.adjusted(0, 0, -1, -1));
        p.drawText(box, Qt::AlignCenter, labels_[i]);
    }
}

bool TLineSeries::PaintByRows(TLinePainter& p, const QRect& visible) const {
    const TPaintIndex& index = PaintIndex();
    if (index.YDirection == 0 || index.NanX) {
        return false;
    }
    const TChartAxis::TMapping xAxis = ParentChart()->BottomAxis.Mapping();
    const TChartAxis::TMapping yAxis = ParentChart()->LeftAxis.Mapping();
    const std::optional<TXMap>& map = XMap();
    const auto position = [&](double kept) {
        if (!map) {
            return xAxis.Position(kept);
        }
        return xAxis.Position(map->Flat ? map->Middle
                                        : map->Left + (kept - map->Origin) * map->Scale);
    };
    // Both ends of the kept values finite on the way to pixels: then so is every value between,
    // and pixel columns follow kept values one way or the other, so that the extremes of a
    // range's values give the extremes of its columns.
    if (index.SmallestX <= index.LargestX &&
        !(std::isfinite(position(index.SmallestX)) && std::isfinite(position(index.LargestX)))) {
        return false;
    }
    const std::vector<double>& xs = KeptXValues();
    const std::vector<double>& ys = KeptYValues();
    const int direction = index.YDirection * (yAxis.PixelsPerValue < 0 ? -1 : 1);
    std::vector<QLine> lines;
    const auto paintRun = [&](int first, int last, const QColor& color) {
        const size_t count = size_t(last - first + 1);
        const auto rowOf = [&](size_t k) { return yAxis.Pixel(ys[first + k]); };
        // Where a row's run ends, guessed from the depth at the row's far edge by comparing depths
        // alone, then checked on the pixel rows either side (floating point may place the edge a
        // point off), else searched on the rows themselves. Rows mostly hold as many points as
        // the row before, so the first point past the edge is looked for there first.
        size_t lastLength = 0;
        const auto rowEnd = [&](size_t from, int row) {
            const double edge = direction > 0 ? row + 0.5 : row - 0.5;
            const double depth = yAxis.Minimum + (edge - yAxis.StartPixel) / yAxis.PixelsPerValue;
            if (std::isfinite(depth)) {
                const auto past = [&](size_t k) {
                    return index.YDirection > 0 ? ys[first + k] >= depth : ys[first + k] <= depth;
                };
                // The first point after `from` past the edge, or count: depths run one way, so
                // past() turns true once and stays so.
                const auto firstPast = [&] {
                    const size_t guess = from + lastLength;
                    if (lastLength > 0 && guess < count && past(guess) && !past(guess - 1)) {
                        return guess;
                    }
                    size_t step = 1;
                    while (from + step < count && !past(from + step)) {
                        step *= 2;
                    }
                    size_t inside = from + step / 2, outside = std::min(from + step, count);
                    while (outside - inside > 1) {
                        const size_t middle = inside + (outside - inside) / 2;
                        (past(middle) ? outside : inside) = middle;
                    }
                    return outside;
                };
                const size_t outside = firstPast();
                lastLength = outside - from;
                if (rowOf(outside - 1) == row && (outside == count || rowOf(outside) != row)) {
                    return outside;
                }
            }
            return RowEnd(count, rowOf, from, row);
        };
        const auto pointAt = [&](size_t k) {
            return QPoint(RoundPixel(position(xs[first + k])), rowOf(k));
        };
        const auto spanOf = [&](size_t from, size_t to) {
            const auto [lo, hi] = index.XExtremes.Extremes(xs, first + from, first + to);
            const int a = RoundPixel(position(lo)), b = RoundPixel(position(hi));
            return std::pair(std::min(a, b), std::max(a, b));
        };
        const auto whole = spanOf(0, count);
        if (whole.second < visible.left() || whole.first > visible.right()) {
            lines.clear();
        } else {
            DecimateMonotoneRows(count, direction, visible, rowOf, rowEnd, pointAt, spanOf, lines);
        }
        p.Draw(lines, color);
    };
    // Runs of one drawn colour, as LineRuns joins them.
    for (size_t r = 0; r < index.Runs.size();) {
        const QColor color = ResolvedColor(index.Runs[r].Color);
        size_t next = r + 1;
        while (next < index.Runs.size() && index.Runs[next].First == index.Runs[next - 1].Last &&
               ResolvedColor(index.Runs[next].Color) == color) {
            ++next;
        }
        paintRun(index.Runs[r].First, index.Runs[next - 1].Last, color);
        r = next;
    }
    return true;
}

void TLineSeries::Paint(QPainter& p) const {
    if (!ParentChart()) {
        return;
    }
    const QRect visible = VisibleArea(p);
    TLinePainter lines(p);
    if (!PaintByRows(lines, visible)) {
        const std::vector<QPoint> pixels = PixelPoints();
        std::vector<QLine> decimated;
        for (const TLineRun& run : LineRuns()) {
            DecimateRows(std::span(pixels).subspan(run.First, run.Last - run.First + 1), visible,
                         decimated);
            lines.Draw(decimated, run.Color);
        }
    }
    PaintPointers(p);
    PaintMarks(p);
}

void TPointSeries::Paint(QPainter& p) const {
    PaintPointers(p);
    PaintMarks(p);
}

} // namespace kalvero
