#include "model/figure_layout.h"
#include "model/figure_legend.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kalvero;

namespace {

constexpr int32_t Red = 0x0000FF, Green = 0x00FF00, Blue = 0xFF0000;

struct Layer {
    double Bottom;
    int32_t Pattern, Color;
};

carotagedata Borehole(const std::vector<Layer>& layers) {
    carotagedata e;
    e.Kind = BoreholeKind;
    for (const Layer& layer : layers) {
        e.Z.push_back(layer.Bottom);
        e.P.push_back(layer.Pattern);
        e.C.push_back(layer.Color);
    }
    return e;
}

TEST(FigureLegend, ListsTheDrawnFillsOnceInTheOrderTheyAppear) {
    Section section;
    section.Boreholes.push_back(Borehole({{5, 0, Red}, {8, 9, Green}, {12, 0, Red}}));
    // A curve's layer list is never drawn, whatever it holds.
    carotagedata curve;
    curve.Z = {10};
    curve.P = {0};
    curve.C = {0};
    curve.Points = {{0, 1}, {10, 2}};
    section.Boreholes.push_back(curve);
    // The same pattern in another colour is another fill; a layer as deep at its bottom as at its
    // top is not drawn; a layer without its fill in every list is not either.
    carotagedata second = Borehole({{3, 9, Blue}, {3, 14, Red}, {6, 9, Green}, {9, 2, Blue}});
    second.C.pop_back();
    section.Boreholes.push_back(second);
    section.Boreholes.push_back(Borehole({{-4, 7, Red}})); // upwards is still drawn
    const std::vector<Fill> expected = {{0, Red}, {9, Green}, {9, Blue}, {7, Red}};
    EXPECT_EQ(FillsInUse(section), expected);
    EXPECT_TRUE(FillsInUse(Section()).empty());

    FillNames names;
    names[{9, Green}] = "Glauconitic sand";
    EXPECT_EQ(names.at(Fill{9, Green}), "Glauconitic sand");
    EXPECT_EQ(names.count(Fill{9, Blue}), 0u);
}

carotagedata DrawnCurve(int32_t index, std::string name, double low, double high) {
    carotagedata e;
    e.Name = std::move(name);
    e.DataIndex = index;
    e.CurveMin = low;
    e.CurveMax = high;
    return e;
}

TEST(FigureLegend, CurveGroupsShareTheirMembersRange) {
    Section section;
    carotagedata first = DrawnCurve(3, "GR", 20, 60);
    first.CurveColor = Red;
    section.Boreholes.push_back(first);
    section.Boreholes.push_back(Borehole({{5, 0, Red}}));
    carotagedata log = DrawnCurve(1, "RES", std::log(2.0), std::log(50.0));
    log.Logarithmic = true;
    section.Boreholes.push_back(log);
    section.Boreholes.push_back(DrawnCurve(3, "GR", 10, 40));
    section.Boreholes.push_back(DrawnCurve(3, "GR2", 30, 80));
    // A curve without drawn values has an empty range, which leaves its group's alone.
    section.Boreholes.push_back(DrawnCurve(3, "", 1e19, -1e19));
    section.Boreholes.push_back(DrawnCurve(7, "empty", 1e19, -1e19));
    const std::vector<CurveGroup> groups = CurveGroups(section);
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].DataIndex, 3);
    EXPECT_EQ(groups[0].Color, Red);
    EXPECT_EQ(groups[0].Names, (std::vector<std::string>{"GR", "GR2", ""}));
    EXPECT_EQ(groups[0].Low, 10);
    EXPECT_EQ(groups[0].High, 80);
    EXPECT_EQ(CurveRangeText(groups[0]), "10 to 80");
    EXPECT_EQ(groups[1].DataIndex, 1);
    EXPECT_TRUE(groups[1].Logarithmic);
    EXPECT_EQ(CurveRangeText(groups[1]), "2 to 50");
    EXPECT_EQ(CurveRangeText(groups[2]), "no values");
}

TEST(FigureLegend, RangeTextsByNormType) {
    struct Case {
        int32_t NormType;
        bool Logarithmic;
        double Low, High;
        const char* Text;
    };
    const Case cases[] = {
        {0, false, -1.5, 123.456, "-1.5 to 123"},
        {0, true, std::log(0.1), std::log(1000.0), "0.1 to 1000"},
        {1, false, -12.34, 15.06, "mean -12.3 to mean +15.1"},
        {1, false, 0, 4, "mean 0 to mean +4"},
        {1, true, std::log(0.5), std::log(2.0), "mean x0.5 to mean x2"},
        {2, false, -3, 3, "own range per curve"},
        {5, true, -3, 3, "own range per curve"},
        {0, false, 5, 4, "no values"},
    };
    for (const Case& c : cases) {
        CurveGroup group;
        group.NormType = c.NormType;
        group.Logarithmic = c.Logarithmic;
        group.Low = c.Low;
        group.High = c.High;
        EXPECT_EQ(CurveRangeText(group), c.Text) << c.Text;
    }
}

TEST(FigureLegend, StripsOfColumnsAndCurves) {
    carotagedata column = Borehole({{5, 0, Red}});
    column.ColumnLeft = 97;
    column.ColumnRight = 103;
    EXPECT_EQ(DrawnStrip(column).Left, 97);
    EXPECT_EQ(DrawnStrip(column).Right, 103);
    EXPECT_EQ(DrawnStrip(column).Middle(), 100);
    // A curve's band is centred on the strip's first edge, as the renderer maps its values.
    carotagedata curve;
    curve.ColumnLeft = 97;
    curve.ColumnRight = 103;
    EXPECT_EQ(DrawnStrip(curve).Left, 94);
    EXPECT_EQ(DrawnStrip(curve).Right, 100);
    // A negative percent swaps the edges.
    curve.ColumnLeft = 103;
    curve.ColumnRight = 97;
    EXPECT_EQ(DrawnStrip(curve).Left, 100);
    EXPECT_EQ(DrawnStrip(curve).Right, 106);
}

TEST(FigureLayout, LabelsTurnUprightWhereTheyWouldMeetANeighbour) {
    struct Case {
        std::vector<LabelSpan> Labels;
        std::vector<bool> Upright;
    };
    const Case cases[] = {
        {{}, {}},
        {{{50, 200}}, {false}},                                 // alone: never
        {{{0, 10}, {20, 10}, {40, 10}}, {false, false, false}}, // 10 apart with a gap of 1
        {{{0, 10}, {10.5, 10}, {40, 10}}, {true, true, false}}, // 0.5 apart
        {{{0, 10}, {11, 10}}, {false, false}},                  // exactly the gap
        {{{40, 10}, {0, 10}, {10.5, 10}}, {false, true, true}}, // in any order
        {{{0, 30}, {16, 4}, {40, 4}}, {true, true, false}},     // a wide label meets a narrow one
        {{{5, 2}, {5, 2}}, {true, true}},                       // two at one place
    };
    for (const Case& c : cases)
        EXPECT_EQ(UprightLabels(c.Labels, 1), c.Upright);
}

TEST(FigureLayout, BoxesFlowIntoRows) {
    const std::vector<SizeMm> boxes = {{40, 30}, {50, 10}, {60, 20}, {200, 5}, {10, 10}};
    const Flow flow = FlowBoxes(boxes, 120, 3);
    const std::vector<std::pair<double, double>> places = {
        {0, 0}, {43, 0}, {0, 33}, {0, 56}, {0, 64}};
    ASSERT_EQ(flow.Places.size(), places.size());
    for (size_t k = 0; k < places.size(); ++k) {
        EXPECT_DOUBLE_EQ(flow.Places[k].X, places[k].first) << k;
        EXPECT_DOUBLE_EQ(flow.Places[k].Y, places[k].second) << k;
    }
    EXPECT_DOUBLE_EQ(flow.Size.Width, 200); // the box wider than the rows has one of its own
    EXPECT_DOUBLE_EQ(flow.Size.Height, 74);
    const Flow wide = FlowBoxes(boxes, 1000, 3);
    EXPECT_DOUBLE_EQ(wide.Size.Width, 40 + 50 + 60 + 200 + 10 + 4 * 3);
    EXPECT_DOUBLE_EQ(wide.Size.Height, 30);
    EXPECT_DOUBLE_EQ(FlowBoxes({}, 100, 3).Size.Height, 0);
}

} // namespace
