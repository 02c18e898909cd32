#include "chart/chart.h"
#include "chart/row_decimation.h"
#include "chart_support.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace kalvero {
namespace {

using charttest::Render;
using charttest::Rgb;

class LinePaint : public charttest::OnePixelChart {};

// A clNone point breaks the line: no segment leads to it or away from it, and it has no pointer.
TEST_F(LinePaint, NonePointsAreNeitherDrawnNorJoined) {
    TLineSeries line;
    line.SetParentChart(&chart);
    line.SeriesColor = Qt::blue;
    line.XValuesOrder = loNone;
    line.PointerVisible = true;
    line.AddXY(10, 10);
    line.AddXY(50, 10, {}, clNone);
    line.AddXY(90, 10);
    line.AddXY(90, 90);
    line.AddXY(50, 90, {}, Qt::red);
    const QImage image = Render(chart);
    for (int x = 14; x <= 86; ++x) {
        EXPECT_EQ(At(image, x, 10), Rgb(Qt::white)) << x;
    }
    for (int y = 14; y <= 86; ++y) {
        EXPECT_EQ(At(image, 90, y), Rgb(Qt::blue)) << y;
    }
    // A segment takes the colour of the point it leads to.
    for (int x = 54; x <= 86; ++x) {
        EXPECT_EQ(At(image, x, 90), Rgb(Qt::red)) << x;
    }
    EXPECT_EQ(At(image, 10, 10), Rgb(Qt::blue));
    EXPECT_EQ(At(image, 50, 10), Rgb(Qt::white));
}

TEST_F(LinePaint, PointerStylesAndNonePoints) {
    const struct {
        const char* Name;
        bool Visible;
        TSeriesPointerStyle Style;
        bool Drawn;
    } cases[] = {
        {"rectangle", true, psRectangle, true},
        {"nothing", true, psNothing, false},
        {"hidden", false, psRectangle, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TPointSeries points;
        points.SetParentChart(&chart);
        points.SeriesColor = Qt::green;
        points.PointerVisible = c.Visible;
        points.PointerStyle = c.Style;
        points.AddXY(30, 40);
        points.AddXY(60, 40, {}, clNone);
        const QImage image = Render(chart);
        EXPECT_EQ(At(image, 30, 40) == Rgb(Qt::green), c.Drawn);
        EXPECT_EQ(At(image, 60, 40), Rgb(Qt::white));
    }
}

int CountNot(const QImage& image, QRect area, QRgb colour) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            count += image.pixel(x, y) != colour;
        }
    }
    return count;
}

TEST_F(LinePaint, MarksShowNonEmptyLabelsBesideTheirPoints) {
    for (const bool visible : {false, true}) {
        TLineSeries line;
        line.SetParentChart(&chart);
        line.MarksVisible = visible;
        line.AddXY(40, 100, "K1");
        line.AddXY(40, 100.5);
        const QImage image = Render(chart);
        const QRect beside(x0 + 42, y0 + 70, 40, 28);
        EXPECT_EQ(CountNot(image, beside, Rgb(Qt::white)) > 20, visible);
    }
}

// A mark that would stick out of the plot turns below or to the left of its point.
TEST_F(LinePaint, MarksAtThePlotEdgesStayInside) {
    const int right = chart.BottomAxis.IEndPos() - x0;
    const struct {
        QPoint Point;
        QRect Expected; // relative to the point
    } cases[] = {{{40, 0}, {2, 2, 30, 14}}, {{right, 100}, {-32, -16, 30, 14}}};
    for (const auto& c : cases) {
        TLineSeries line;
        line.SetParentChart(&chart);
        line.MarksVisible = true;
        line.AddXY(c.Point.x(), c.Point.y(), "K1");
        const QImage image = Render(chart);
        const QRect area = c.Expected.translated(x0 + c.Point.x(), y0 + c.Point.y());
        EXPECT_GT(CountNot(image, area, Rgb(Qt::white)), 20) << c.Point.x() << "," << c.Point.y();
    }
}

// Every segment of the line drawn on its own, over the chart without the line.
QImage EverySegment(TChart& chart, TLineSeries& line) {
    line.Active = false;
    QImage image = Render(chart);
    line.Active = true;
    QPainter painter(&image);
    painter.setClipRect(chart.PlotRect());
    for (int i = 1; i < line.Count(); ++i) {
        if (line.IsNone(i - 1) || line.IsNone(i)) {
            continue;
        }
        QPen pen(line.PointColor(i), 1);
        pen.setCosmetic(true);
        painter.setPen(pen);
        painter.drawLine(line.CalcXPos(i - 1), line.CalcYPos(i - 1), line.CalcXPos(i),
                         line.CalcYPos(i));
    }
    return image;
}

int CountDifferent(const QImage& a, const QImage& b) {
    int different = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            different += a.pixel(x, y) != b.pixel(x, y);
        }
    }
    return different;
}

// The decimated line must cover exactly the pixels that drawing every segment covers: in the
// whole view, zoomed in (most of the line above, below and beside the plot), zoomed out (many
// points on each row), on an upright depth axis, and with the X values kept through a map.
TEST_F(LinePaint, DecimatedLineMatchesEverySegment) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> unit(0, 1);
    const struct {
        const char* Name;
        int Count;
        std::function<QPointF(int, int)> Point;
        int NoneEvery;
        int ColourEvery;
    } curves[] = {
        {"dense log, depth down the rows", 20000,
         [&](int i, int n) { return QPointF(20 + 60 * unit(random), 160.0 * i / n); }, 0, 0},
        {"random walk with breaks and colours", 20000,
         [&, x = 80.0](int i, int n) mutable {
             x = std::clamp(x + 6 * (unit(random) - 0.5), -20.0, 200.0);
             return QPointF(x, -10 + 180.0 * i / n);
         },
         97, 1500},
        {"scatter over the whole plot and beyond", 3000,
         [&](int, int) { return QPointF(-30 + 260 * unit(random), -20 + 200 * unit(random)); }, 0,
         0},
        {"few rows, wide swings", 5000,
         [&](int i, int) { return QPointF(200 * unit(random), 40 + (i / 700) * 9); }, 0, 0},
        {"depth up the rows, repeated depths, many gaps", 12000,
         [&](int i, int) { return QPointF(60 + 50 * unit(random), 170 - (i / 3) * 0.04); }, 13,
         4000},
        {"gaps in long stretches, one colour run each", 8000,
         [&](int i, int) { return QPointF(100 + 30 * std::sin(i / 40.0), i * 0.02); }, 0, 0},
    };
    const struct {
        const char* Name;
        double Zoom;    // the axes show 1 / Zoom of the one-pixel ranges
        QPointF Centre; // of the view, in values
        bool Upright;   // depth grows upwards
        bool Mapped;    // X kept as values through a map
    } views[] = {
        {"whole", 1, {120, 90}, false, false},
        {"zoomed in", 6, {70, 100}, false, false},
        {"zoomed in, mapped", 4.5, {95, 60}, false, true},
        {"zoomed out", 0.2, {120, 90}, false, false},
        {"zoomed out, mapped, upright", 0.3, {100, 80}, true, true},
        {"zoomed in, upright", 3, {120, 140}, true, false},
    };
    const double width = chart.BottomAxis.Maximum(), height = chart.LeftAxis.Maximum();
    for (const auto& curve : curves) {
        std::vector<QPointF> points;
        for (int i = 0; i < curve.Count; ++i) {
            points.push_back(curve.Point(i, curve.Count));
        }
        for (const auto& view : views) {
            SCOPED_TRACE(std::string(curve.Name) + ", " + view.Name);
            // The map X = 20 + (u - 5) * 4 where u = (x - 20) / 4 + 5 is kept.
            const TChartSeries::TXMap map{20, 5, 4, false, 0, -7};
            TLineSeries line;
            line.SetParentChart(&chart);
            line.SeriesColor = Qt::blue;
            line.XValuesOrder = loNone;
            for (int i = 0; i < curve.Count; ++i) {
                QColor colour = clSeriesColor;
                if (curve.NoneEvery && i % curve.NoneEvery == 0) {
                    colour = clNone;
                } else if (curve.ColourEvery && (i / curve.ColourEvery) % 2) {
                    colour = Qt::red;
                }
                const double x = view.Mapped ? (points[i].x() - 20) / 4 + 5 : points[i].x();
                line.AddXY(x, points[i].y(), {}, colour);
            }
            if (view.Mapped) {
                line.SetXMap(map);
            }
            chart.LeftAxis.Inverted = !view.Upright;
            chart.BottomAxis.SetMinMax(view.Centre.x() - width / 2 / view.Zoom,
                                       view.Centre.x() + width / 2 / view.Zoom);
            chart.LeftAxis.SetMinMax(view.Centre.y() - height / 2 / view.Zoom,
                                     view.Centre.y() + height / 2 / view.Zoom);
            const QImage decimated = Render(chart);
            const QImage everySegment = EverySegment(chart, line);
            EXPECT_GT(CountNot(everySegment, chart.PlotRect(), Rgb(Qt::white)), 100);
            EXPECT_EQ(CountDifferent(decimated, everySegment), 0);
        }
    }
}

// A map moves the points without touching them: X values, extents, pixels and pictures follow
// the map in force, and a clNone point lies at the map's NoneX.
TEST_F(LinePaint, XMapMovesThePointsAsAWhole) {
    TLineSeries line;
    line.SetParentChart(&chart);
    line.SeriesColor = Qt::blue;
    line.XValuesOrder = loNone;
    line.AssignXY({1, 2, 3, 4}, {10, 20, 30, 40});
    line.SetPointColor(2, clNone);
    line.SetXMap(TChartSeries::TXMap{50, 1, 10, false, 0, 7});
    EXPECT_EQ(line.XValue(0), 50);
    EXPECT_EQ(line.XValue(1), 60);
    EXPECT_EQ(line.XValue(2), 7);
    EXPECT_EQ(line.MinXValue(), 7);
    EXPECT_EQ(line.MaxXValue(), 80);
    EXPECT_EQ(line.CalcXPos(3), x0 + 80);
    const QImage image = Render(chart);
    EXPECT_EQ(At(image, 55, 15), Rgb(Qt::blue));
    EXPECT_EQ(At(image, 70, 30), Rgb(Qt::white)); // the segments to and from the gap
    line.SetXMap(TChartSeries::TXMap{0, 0, 0, true, 100, 7});
    EXPECT_EQ(line.XValue(3), 100);
    const QImage flat = Render(chart);
    EXPECT_EQ(At(flat, 100, 15), Rgb(Qt::blue));
    EXPECT_EQ(At(flat, 55, 15), Rgb(Qt::white));
    line.SetXMap(std::nullopt);
    EXPECT_EQ(line.XValue(2), 3);
}

TEST(RowDecimation, EnteringSegmentAndSpanOfEachRow) {
    const QRect everywhere(-1000, -1000, 2000, 2000);
    const struct {
        const char* Name;
        std::vector<QPoint> Points;
        QRect Visible;
        std::vector<QLine> Expected;
    } cases[] = {
        {"one row", {{5, 0}, {0, 0}, {3, 0}, {9, 0}, {4, 0}}, everywhere, {QLine(0, 0, 9, 0)}},
        {"entering segments kept as they were",
         {{5, 0}, {9, 0}, {2, 1}, {7, 1}, {1, 1}, {4, 3}},
         everywhere,
         {QLine(5, 0, 9, 0), QLine(9, 0, 2, 1), QLine(1, 1, 7, 1), QLine(1, 1, 4, 3)}},
        {"one point per row stays every segment",
         {{1, 0}, {8, 1}, {2, 2}},
         everywhere,
         {QLine(1, 0, 8, 1), QLine(8, 1, 2, 2)}},
        {"a row visited twice is two runs",
         {{0, 0}, {2, 0}, {5, 1}, {3, 0}, {9, 0}},
         everywhere,
         {QLine(0, 0, 2, 0), QLine(2, 0, 5, 1), QLine(5, 1, 3, 0), QLine(3, 0, 9, 0)}},
        {"repeats of one point stay one line", {{4, 4}, {4, 4}}, everywhere, {QLine(4, 4, 4, 4)}},
        {"a lone point draws nothing", {{4, 4}}, everywhere, {}},
        {"lines wholly beside the visible part go",
         {{0, 0}, {9, 0}, {2, 1}, {3, 5}, {30, 5}, {31, 6}},
         QRect(QPoint(5, 1), QPoint(20, 5)),
         {QLine(9, 0, 2, 1), QLine(3, 5, 30, 5)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<QLine> lines{QLine(9, 9, 9, 9)};
        DecimateRows(c.Points, c.Visible, lines);
        EXPECT_EQ(lines, c.Expected);
    }
}

// Walking the visible rows gives the very lines of DecimateRows, for rows running either way and
// views that cut the points anywhere.
TEST(RowDecimation, WalkOfVisibleRowsGivesTheSameLines) {
    std::mt19937 random(11);
    std::uniform_int_distribution<int> column(-40, 140), stay(0, 9);
    const QRect views[] = {QRect(-1000, -1000, 2000, 2000), QRect(0, 20, 100, 30),
                           QRect(10, -5, 30, 8), QRect(50, 300, 20, 20), QRect(0, 119, 100, 1)};
    for (const int direction : {1, -1}) {
        for (const int perRow : {1, 3, 40}) {
            std::vector<QPoint> points;
            int row = direction > 0 ? -10 : 130;
            for (int i = 0; i < 4000; ++i) {
                if (stay(random) * perRow < 9) {
                    row += direction * (1 + stay(random) / 8);
                }
                points.emplace_back(column(random), row);
            }
            for (const QRect& visible : views) {
                SCOPED_TRACE(testing::Message()
                             << direction << " " << perRow << " " << visible.y());
                std::vector<QLine> expected, walked;
                DecimateRows(points, visible, expected);
                const auto rowOf = [&](size_t k) { return points[k].y(); };
                DecimateMonotoneRows(
                    points.size(), direction, visible, rowOf,
                    [&](size_t first, int row) { return RowEnd(points.size(), rowOf, first, row); },
                    [&](size_t k) { return points[k]; },
                    [&](size_t from, size_t to) {
                        const auto [lo, hi] =
                            std::minmax_element(points.begin() + from, points.begin() + to,
                                                [](QPoint a, QPoint b) { return a.x() < b.x(); });
                        return std::pair(lo->x(), hi->x());
                    },
                    walked);
                EXPECT_EQ(walked, expected);
            }
        }
    }
}

TEST(RangeExtremes, EveryRangeAsAScanGivesIt) {
    std::mt19937 random(5);
    std::uniform_real_distribution<double> value(-1e6, 1e6);
    for (const size_t count : {1, 15, 16, 17, 64, 203, 1000}) {
        std::vector<double> values(count);
        for (double& v : values) {
            v = value(random);
        }
        TRangeExtremes extremes;
        extremes.Build(values);
        const size_t step = count > 200 ? 7 : 1;
        for (size_t first = 0; first < count; first += step) {
            for (size_t end = first + 1; end <= count; ++end) {
                const auto [lo, hi] =
                    std::minmax_element(values.begin() + first, values.begin() + end);
                ASSERT_EQ(extremes.Extremes(values, first, end), std::pair(*lo, *hi))
                    << count << " " << first << " " << end;
            }
        }
    }
}

} // namespace
} // namespace kalvero
