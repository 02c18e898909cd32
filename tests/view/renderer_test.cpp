#include "view/chart_objects.h"
#include "view/fills.h"
#include "view/renderer.h"
#include "view/tiles.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

using namespace kalvero;

namespace {

// A document on a chart whose axes show x 0..100 and depth 0..100 unless a test sets them.
struct Fixture {
    TChart Chart1;
    Section Model; // after the chart, so that the entries' chart objects go first
    Fixture() {
        Model.Boreholes.reserve(16); // tests keep references to the entries they add
        Chart1.SetSize(QSize(400, 300));
        Chart1.BottomAxis.SetMinMax(0, 100);
        Chart1.LeftAxis.SetMinMax(0, 100);
        Chart1.UpdateLayout();
    }
    carotagedata& Append(EntryKind kind) {
        Model.AppendEntry(kind);
        CreateChartObjects(Model.Current());
        return Model.Current();
    }
    carotagedata& Curve(double position, const arofcomplexM& points, int32_t normType = 2,
                        int32_t group = 0) {
        carotagedata& e = Append(EntryKind::Carotage);
        e.HorizontalPosition = position;
        e.Points = points;
        e.NormType = normType;
        e.DataIndex = group;
        return e;
    }
    carotagedata& Borehole(double position, const arofdoubleM& bottoms, double fromSurface = 0) {
        carotagedata& e = Append(EntryKind::Borehole);
        e.HorizontalPosition = position;
        e.PositionFromSurface = fromSurface;
        e.Z = bottoms;
        e.C.assign(bottoms.size(), 255);
        e.P.assign(bottoms.size(), 0);
        ThicknessFromBottoms(e);
        return e;
    }
    DrawOutcome Draw(double top = 0, double bottom = 100) {
        return DrawSection(Model, Chart1, top, bottom);
    }
    static std::vector<QPointF> Points(const carotagedata& e) {
        std::vector<QPointF> points;
        const TLineSeries* s = SeriesOf(e);
        for (int i = 0; i < s->Count(); ++i)
            points.emplace_back(s->XValue(i), s->YValue(i));
        return points;
    }
};

void ExpectXs(const carotagedata& e, std::vector<double> xs) {
    const auto points = Fixture::Points(e);
    ASSERT_EQ(points.size(), xs.size());
    for (size_t i = 0; i < xs.size(); ++i)
        EXPECT_NEAR(points[i].x(), xs[i], 1e-9) << "point " << i;
}

TEST(DrawSection, StripEdgesFollowTheDepthRange) {
    for (auto [top, bottom] : {std::pair{0.0, 100.0}, std::pair{100.0, 0.0}}) {
        Fixture f;
        f.Curve(50, {{1, 1}, {2, 2}});
        f.Borehole(50, {10});
        f.Draw(top, bottom);
        for (const carotagedata& e : f.Model.Boreholes) {
            EXPECT_DOUBLE_EQ(e.ColumnLeft, 47);
            EXPECT_DOUBLE_EQ(e.ColumnRight, 53);
        }
    }
}

TEST(DrawSection, CurvePointsPerNormTypeAndLogarithm) {
    Fixture f;
    carotagedata& plain = f.Curve(50, {{1, 10}, {2, 20}, {3, 30}});
    f.Draw();
    ExpectXs(plain, {44, 47, 50});
    EXPECT_EQ(Fixture::Points(plain)[1].y(), 2);
    EXPECT_DOUBLE_EQ(plain.CurveMean, 20);

    Fixture g;
    carotagedata& log = g.Curve(50, {{1, 1}, {2, std::exp(1.0)}, {3, std::exp(2.0)}});
    log.Logarithmic = true;
    g.Draw();
    ExpectXs(log, {44, 47, 50});

    Fixture h;
    carotagedata& uncentred = h.Curve(50, {{1, 10}, {2, 20}, {3, 30}}, 0);
    h.Draw();
    EXPECT_EQ(uncentred.CurveMean, 0);
    EXPECT_EQ(uncentred.CurveMin, 10);
    EXPECT_EQ(uncentred.CurveMax, 30);
    ExpectXs(uncentred, {44, 47, 50});
}

TEST(DrawSection, GroupsShareTheirRange) {
    Fixture f;
    carotagedata& narrow = f.Curve(30, {{0, 0}, {1, 10}}, 0, 4);
    carotagedata& wide = f.Curve(70, {{0, 0}, {1, 20}}, 0, 4);
    f.Borehole(60, {5}).DataIndex = 4; // a borehole never joins a curve group
    carotagedata& alone = f.Curve(80, {{0, 0}, {1, 5}}, 0, 9);
    f.Model.Boreholes[2].CurveMin = -1000; // stale statistics of a borehole are ignored
    f.Draw();
    ExpectXs(narrow, {24, 27}); // its largest value lands in the middle of its band
    ExpectXs(wide, {64, 70});
    ExpectXs(alone, {74, 80});

    // An empty member leaves the range alone; a member off the view does not join.
    Fixture g;
    carotagedata& a = g.Curve(30, {{0, 0}, {1, 10}}, 1, 2);
    carotagedata& empty = g.Curve(50, {}, 1, 2);
    g.Curve(500, {{0, -100}, {1, 100}}, 1, 2);
    g.Draw();
    EXPECT_EQ(empty.CurveMin, 1e19);
    EXPECT_EQ(empty.CurveMax, -1e19);
    EXPECT_TRUE(Fixture::Points(empty).empty());
    ExpectXs(a, {24, 30});
}

TEST(DrawSection, GroupResultDoesNotDependOnListOrder) {
    std::vector<double> first, second;
    for (bool reversed : {false, true}) {
        Fixture f;
        const arofcomplexM a = {{0, 0}, {1, 10}}, b = {{0, 0}, {1, 40}};
        f.Curve(reversed ? 70 : 30, reversed ? b : a, 0, 1);
        f.Curve(reversed ? 30 : 70, reversed ? a : b, 0, 1);
        f.Draw();
        for (const auto& e : f.Model.Boreholes)
            for (const QPointF& p : Fixture::Points(e))
                (reversed ? second : first).push_back(p.x());
    }
    std::sort(first.begin(), first.end());
    std::sort(second.begin(), second.end());
    EXPECT_EQ(first, second);
}

TEST(DrawSection, MarkOnTheCurrentCurveOnly) {
    Fixture f;
    f.Curve(20, {{0, 1}, {1, 2}}).Name = "K0";
    carotagedata& current = f.Curve(50, {{0, 1}, {1, 2}});
    current.Name = "K1";
    f.Draw();
    const TLineSeries* series = SeriesOf(current);
    EXPECT_EQ(series->Label(0), "K1");
    EXPECT_EQ(series->Label(1), "");
    EXPECT_EQ(SeriesOf(f.Model.Boreholes[0])->Label(0), "");
}

TEST(DrawSection, CurvesWithoutWidthAndBadLogarithmsStillDraw) {
    Fixture f;
    carotagedata& flat = f.Curve(50, {{0, 7}, {1, 7}, {2, 7}});
    carotagedata& single = f.Curve(20, {{0, 3}});
    carotagedata& log = f.Curve(80, {{0, 1}, {1, 0}, {2, -5}, {3, std::exp(2.0)}});
    log.Logarithmic = true;
    const DrawOutcome outcome = f.Draw();
    EXPECT_FALSE(outcome.Error);
    ExpectXs(flat, {47, 47, 47});
    ExpectXs(single, {17});
    EXPECT_EQ(outcome.LeftOutPoints, 2);
    const TLineSeries* series = SeriesOf(log);
    ASSERT_EQ(series->Count(), 4);
    EXPECT_FALSE(series->IsNone(0));
    EXPECT_TRUE(series->IsNone(1));
    EXPECT_TRUE(series->IsNone(2));
    EXPECT_NEAR(series->XValue(0), 74, 1e-9);
    EXPECT_NEAR(series->XValue(3), 80, 1e-9);
    EXPECT_DOUBLE_EQ(log.CurveMax - log.CurveMin, 2.0); // the left-out values are no statistics
}

TEST(DrawSection, MissingValuesAreGaps) {
    constexpr double M = MissingValue;
    const double E2 = std::exp(2.0);
    const double none = std::nan("");
    struct Case {
        const char* Name;
        arofcomplexM Points;
        bool Logarithmic;
        int32_t NormType;
        std::vector<double> Xs; // nan: a gap
        double Mean, Min, Max;
    };
    const Case cases[] = {
        {"centred", {{1, 10}, {2, M}, {3, 30}}, false, 2, {44, none, 50}, 20, -10, 10},
        {"logarithmic", {{1, 1}, {2, M}, {3, E2}}, true, 2, {44, none, 50}, 1, -1, 1},
        {"not centred, gap first", {{1, M}, {2, 10}, {3, 20}}, false, 0, {none, 44, 50}, 0, 10, 20},
        {"only gaps", {{1, M}, {2, M}}, false, 1, {none, none}, 0, 1e19, -1e19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Fixture f;
        carotagedata& e = f.Curve(50, c.Points, c.NormType);
        e.Logarithmic = c.Logarithmic;
        const DrawOutcome outcome = f.Draw();
        EXPECT_FALSE(outcome.Error);
        EXPECT_EQ(outcome.LeftOutPoints, 0) << "a missing value is no value of 0 or below";
        EXPECT_NEAR(e.CurveMean, c.Mean, 1e-12);
        EXPECT_NEAR(e.CurveMin, c.Min, 1e-12);
        EXPECT_NEAR(e.CurveMax, c.Max, 1e-12);
        const TLineSeries* series = SeriesOf(e);
        ASSERT_EQ(series->Count(), static_cast<int>(c.Xs.size()));
        for (int k = 0; k < series->Count(); ++k) {
            EXPECT_EQ(series->IsNone(k), std::isnan(c.Xs[k])) << "point " << k;
            if (!std::isnan(c.Xs[k])) {
                EXPECT_NEAR(series->XValue(k), c.Xs[k], 1e-9) << "point " << k;
            }
            EXPECT_EQ(series->YValue(k), c.Points[k].first);
        }
        EXPECT_EQ(e.Points, c.Points) << "the points keep their values for saving";
    }

    // A member with a gap widens its group by its real values only.
    Fixture g;
    carotagedata& a = g.Curve(30, {{0, 0}, {1, 10}}, 0, 1);
    g.Curve(70, {{0, 0}, {1, M}, {2, 20}}, 0, 1);
    g.Draw();
    ExpectXs(a, {24, 27});
}

TEST(DrawSection, NameOnTheFirstDrawnPointOfTheCurrentCurve) {
    constexpr double M = MissingValue;
    struct Case {
        const char* Name;
        arofcomplexM Points;
        bool Logarithmic;
        std::vector<QString> Labels;
    };
    const Case cases[] = {
        {"first point drawn", {{0, 1}, {1, 2}, {2, 3}}, false, {"K1", "", ""}},
        {"first point missing", {{0, M}, {1, 2}, {2, 3}}, false, {"", "K1", ""}},
        {"two gaps", {{0, M}, {1, -1}, {2, 3}, {3, 4}}, true, {"", "", "K1", ""}},
        {"nothing drawn", {{0, M}, {1, 0}}, true, {"", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Fixture f;
        carotagedata& e = f.Curve(50, c.Points);
        e.Name = "K1";
        e.Logarithmic = c.Logarithmic;
        f.Draw();
        std::vector<QString> labels;
        for (int k = 0; k < SeriesOf(e)->Count(); ++k)
            labels.push_back(SeriesOf(e)->Label(k));
        EXPECT_EQ(labels, c.Labels);
    }
}

TEST(DrawSection, NegativePercentStripsJoinTheirGroupInAFittedView) {
    // The view is fitted to the two positions; a negative Percent swaps each strip's edges.
    for (const auto& [percent, firstXs] : {std::pair{3.0, std::vector<double>{24, 27}},
                                           std::pair{-3.0, std::vector<double>{30, 33}}}) {
        SCOPED_TRACE(percent);
        Fixture f;
        f.Chart1.BottomAxis.SetMinMax(30, 70);
        carotagedata& a = f.Curve(30, {{0, 0}, {1, 10}}, 0, 1);
        carotagedata& b = f.Curve(70, {{0, 0}, {1, 20}}, 0, 1);
        a.Percent = b.Percent = percent;
        f.Draw();
        EXPECT_EQ(a.ColumnLeft > a.ColumnRight, percent < 0);
        ExpectXs(a, firstXs); // the range 0..20 of the group, not 0..10 of its own
        EXPECT_NEAR(Fixture::Points(b)[1].x() - Fixture::Points(b)[0].x(), 6, 1e-9);
    }
}

TEST(DrawSection, ColumnBoxAndPicture) {
    Fixture f;
    f.Chart1.LeftAxis.SetMinMax(0, 30);
    f.Chart1.UpdateLayout();
    carotagedata& other = f.Borehole(20, {3, 7}, 2);
    carotagedata& current = f.Borehole(60, {3, 7}, 2);
    current.P = {0, 0};
    current.C = {65280, 255};
    EXPECT_FALSE(f.Draw(0, 30).Error);
    const auto box = Fixture::Points(current);
    ASSERT_EQ(box.size(), 2u);
    EXPECT_EQ(box[0], QPointF(current.ColumnLeft, 2));
    EXPECT_EQ(box[1], QPointF(current.ColumnRight, 9));
    EXPECT_TRUE(SeriesOf(current)->IsNone(0));

    const TChartAxis& axis = f.Chart1.LeftAxis;
    const QImage& picture = ImageToolOf(current)->Shown();
    const int top = axis.CalcPosValue(2), middle = axis.CalcPosValue(5) - top;
    ASSERT_EQ(picture.height(), axis.CalcPosValue(9) - top);
    const int x = picture.width() / 2;
    const QRgb red = qRgb(255, 0, 0), green = qRgb(0, 255, 0), black = qRgb(0, 0, 0);
    EXPECT_EQ(picture.pixel(x, 0), red); // the current entry's outline
    EXPECT_EQ(picture.pixel(x, 1), green);
    EXPECT_EQ(picture.pixel(x, middle - 1), red); // the first layer's bottom edge
    EXPECT_EQ(picture.pixel(x, middle), red);     // the second layer's top edge
    EXPECT_EQ(picture.pixel(x, middle + 1), red); // its fill is red
    EXPECT_EQ(picture.pixel(0, middle + 3), red);
    EXPECT_EQ(picture.pixel(x, picture.height() - 1), red);
    const QImage& plain = ImageToolOf(other)->Shown();
    EXPECT_EQ(plain.pixel(0, 2), black);
    EXPECT_EQ(plain.pixel(plain.width() / 2, 2), red);
}

// A column picture shows the pixels a figure paints for the column (the layers drawn as outlined
// rectangles) with the column's box at the device's origin: every fill, outlines current and
// not, layers of one to a few rows and many, and columns one to a few pixels wide and wide.
TEST(DrawSection, ColumnPicturesAreTheLayersAFigurePaints) {
    Fixture f;
    f.Chart1.SetSize(QSize(700, 2400));
    f.Chart1.UpdateLayout();
    std::vector<int32_t> codes;
    for (int32_t code = 0; code < FirstTileCode + TileCount(); ++code)
        codes.push_back(code);
    codes.push_back(FirstTileCode + TileCount() + 7); // no such tile: the fallback checker
    codes.push_back(-3);                              // nor here
    const std::vector<double> thicknesses = {0.04, 0.09, 0.13, 1.5, 4.0, 0.2};
    constexpr size_t LayersPerColumn = 24;
    struct Column {
        double Percent;
        int Width; // in pixels, roughly: 0 for wide
    };
    size_t next = 0, column = 0;
    for (const Column kind : {Column{3, 0}, Column{0.16, 2}, Column{0.09, 1}, Column{0.24, 3}}) {
        for (size_t first = 0; first < codes.size(); first += LayersPerColumn) {
            arofdoubleM bottoms;
            arofintM patterns, colours;
            double depth = 0;
            for (size_t k = first; k < std::min(codes.size(), first + LayersPerColumn); ++k) {
                depth += thicknesses[next++ % thicknesses.size()];
                bottoms.push_back(depth);
                patterns.push_back(codes[k]);
                colours.push_back(int32_t(0x123456 * (k + 1)) & 0xFFFFFF);
            }
            ++column;
            carotagedata& e = f.Borehole(7.0 * double(column) - 3, bottoms, 0.37 * double(column));
            e.Percent = kind.Percent;
            e.P = patterns;
            e.C = colours;
        }
    }
    // Bottoms out of order: layers reach above the column's top and below its last bottom.
    carotagedata& jumbled = f.Borehole(95, {1.5, 0.4, 4.0, 2.5, 3.0}, 1);
    jumbled.P = {10, 4, 0, 15, 2};
    ASSERT_LT(column, 15u);
    for (const int32_t current : {0, 3}) {
        f.Model.CurrentBorehole = current;
        ASSERT_FALSE(f.Draw().Error);
        for (size_t i = 0; i < f.Model.Boreholes.size(); ++i) {
            SCOPED_TRACE(i);
            const TChartImageTool* tool = ImageToolOf(f.Model.Boreholes[i]);
            const QImage picture = tool->Shown();
            const QRect box = tool->CalcRect();
            ASSERT_FALSE(picture.isNull()) << box.width() - 1 << " pixels wide";
            QImage figure(picture.size(), QImage::Format_RGB32);
            figure.fill(Qt::white);
            QPainter painter(&figure);
            painter.translate(-box.left(), -box.top());
            PaintColumns(f.Model, f.Chart1, painter, true);
            painter.end();
            EXPECT_TRUE(figure == picture) << picture.width() << " pixels wide";
        }
    }
}

TEST(DrawSection, ColumnsWithoutLayersOrTooBig) {
    Fixture f;
    carotagedata& none = f.Borehole(50, {});
    carotagedata& huge = f.Borehole(50, {5e6, 1e7});
    huge.C = {0x0000FF, 0x00FF00};
    const DrawOutcome outcome = f.Draw();
    EXPECT_FALSE(outcome.Error);
    EXPECT_TRUE(ImageToolOf(none)->Shown().isNull());
    EXPECT_TRUE(Fixture::Points(none).empty());
    // The box is millions of rows tall: the picture keeps 10000 and the edge between the two
    // layers stays halfway down it, where the stretched picture shows it.
    const QImage& capped = ImageToolOf(huge)->Shown();
    ASSERT_EQ(capped.height(), 10000);
    const int x = capped.width() / 2;
    EXPECT_EQ(capped.pixel(x, 4990), qRgb(255, 0, 0));
    EXPECT_EQ(capped.pixel(x, 5010), qRgb(0, 255, 0));
}

} // namespace
