// The correlation geometry: horizon lines between neighbours along the profile, their ticks and
// labels, unit fills down to the next horizon both entries hold, and the shifts of flattening.
#include "model/correlation.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using namespace kalvero;

namespace kalvero {

void PrintTo(const ChartPoint& p, std::ostream* os) {
    *os << "(" << p.X << ", " << p.Y << ")";
}

void PrintTo(const ChartSegment& s, std::ostream* os) {
    PrintTo(s.From, os);
    *os << "-";
    PrintTo(s.To, os);
}

} // namespace kalvero

namespace {

// An entry at a position with its strip one unit to either side.
struct E {
    double X;
    std::vector<Marker> Markers;
    double Top = 0;
};

Section Build(const std::vector<E>& entries, std::vector<Horizon> horizons) {
    Section s;
    for (const E& e : entries) {
        carotagedata& c = s.Boreholes.emplace_back();
        c.HorizontalPosition = e.X;
        c.ColumnLeft = e.X - 1;
        c.ColumnRight = e.X + 1;
        c.PositionFromSurface = e.Top;
        c.Markers = e.Markers;
    }
    s.Horizons = std::move(horizons);
    return s;
}

Horizon H(std::string name, bool span = true, int32_t fill = -1) {
    Horizon h;
    h.Name = std::move(name);
    h.Span = span;
    h.FillPattern = fill;
    return h;
}

// A segment from the right edge at x1 to the left edge at x2.
ChartSegment Seg(double x1, double y1, double x2, double y2) {
    return {{x1 + 1, y1}, {x2 - 1, y2}};
}

ChartSegment Tick(double x, double y) {
    return {{x - 1, y}, {x + 1, y}};
}

struct LineCase {
    std::string Name;
    std::vector<E> Entries;
    bool Span;
    std::vector<ChartSegment> Segments;
    std::vector<ChartSegment> Ticks;
    ChartPoint Label;
};

TEST(Correlation, LinesBetweenNeighboursAlongTheProfile) {
    const std::vector<LineCase> cases = {
        {"neighbours",
         {{0, {{"T", 1}}}, {10, {{"T", 2}}}, {20, {{"T", 4}}}},
         true,
         {Seg(0, 1, 10, 2), Seg(10, 2, 20, 4)},
         {Tick(0, 1), Tick(10, 2), Tick(20, 4)},
         {21, 4}},
        // Drawn at the marker's depth below the entry's top.
        {"tops",
         {{0, {{"T", 1}}, 5}, {10, {{"T", 2}}, -1}},
         true,
         {Seg(0, 6, 10, 1)},
         {Tick(0, 6), Tick(10, 1)},
         {11, 1}},
        {"spans an entry without it",
         {{0, {{"T", 1}}}, {10, {}}, {20, {{"T", 3}}}},
         true,
         {Seg(0, 1, 20, 3)},
         {Tick(0, 1), Tick(20, 3)},
         {21, 3}},
        {"breaks at an entry without it",
         {{0, {{"T", 1}}}, {10, {}}, {20, {{"T", 3}}}},
         false,
         {},
         {Tick(0, 1), Tick(20, 3)},
         {21, 3}},
        // The name goes at the end of the last segment, not at a lone tick after a break.
        {"breaks, then goes on",
         {{0, {{"T", 1}}}, {5, {{"T", 2}}}, {10, {}}, {20, {{"T", 3}}}, {30, {{"O", 1}}}},
         false,
         {Seg(0, 1, 5, 2)},
         {Tick(0, 1), Tick(5, 2), Tick(20, 3)},
         {6, 2}},
        {"missing at both ends",
         {{0, {}}, {10, {{"T", 2}}}, {20, {{"T", 3}}}, {30, {}}},
         false,
         {Seg(10, 2, 20, 3)},
         {Tick(10, 2), Tick(20, 3)},
         {21, 3}},
        // By position, not by list order; ties keep the list's order.
        {"out of order and tied",
         {{10, {{"T", 1}}}, {0, {{"T", 2}}}, {10, {{"T", 3}}}},
         true,
         {Seg(0, 2, 10, 1), Seg(10, 1, 10, 3)},
         {Tick(0, 2), Tick(10, 1), Tick(10, 3)},
         {11, 3}},
        // An entry without the marker at the same position as one with it lies between them.
        {"tie without the marker breaks",
         {{0, {{"T", 1}}}, {0, {}}, {10, {{"T", 3}}}},
         false,
         {},
         {Tick(0, 1), Tick(10, 3)},
         {11, 3}},
        {"negative positions",
         {{3, {{"T", 1}}}, {-5, {{"T", 2}}}, {-20, {{"T", 3}}}},
         false,
         {Seg(-20, 3, -5, 2), Seg(-5, 2, 3, 1)},
         {Tick(-20, 3), Tick(-5, 2), Tick(3, 1)},
         {4, 1}},
        {"one entry", {{0, {{"O", 1}}}, {10, {{"T", 2}}}}, true, {}, {Tick(10, 2)}, {11, 2}},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const Correlation result = Correlate(Build(c.Entries, {H("O"), H("T", c.Span)}), {});
        ASSERT_FALSE(result.Lines.empty());
        const HorizonLine& line = result.Lines.back();
        EXPECT_EQ(line.Horizon, 1u);
        EXPECT_EQ(line.Segments, c.Segments);
        EXPECT_EQ(line.Ticks, c.Ticks);
        ASSERT_TRUE(line.Label);
        EXPECT_EQ(*line.Label, c.Label);
        EXPECT_TRUE(result.Fills.empty());
    }
}

TEST(Correlation, HorizonsHeldByNoEntryHaveNoLine) {
    const Correlation result = Correlate(
        Build({{0, {{"B", 1}}}, {10, {{"B", 2}}}}, {H("A"), H("B"), H("C", true, 3)}), {});
    ASSERT_EQ(result.Lines.size(), 1u);
    EXPECT_EQ(result.Lines[0].Horizon, 1u);
    EXPECT_TRUE(result.Fills.empty());
}

TEST(Correlation, ShiftsMoveEveryEntrysMarkers) {
    const Correlation result =
        Correlate(Build({{0, {{"T", 1}}}, {10, {{"T", 2}}, 1}}, {H("T")}), {0.5, -3});
    EXPECT_EQ(result.Lines[0].Segments, (std::vector<ChartSegment>{Seg(0, 1.5, 10, 0)}));
    EXPECT_EQ(result.Lines[0].Ticks, (std::vector<ChartSegment>{Tick(0, 1.5), Tick(10, 0)}));
}

// The polygon of a segment from x1 to x2: down the left strip, across, down the right strip.
ChartPolygon Unit(double x1, double top1, double bottom1, double x2, double top2, double bottom2) {
    return {{x1 - 1, top1},    {x1 + 1, top1},    {x2 - 1, top2},    {x2 + 1, top2},
            {x2 + 1, bottom2}, {x2 - 1, bottom2}, {x1 + 1, bottom1}, {x1 - 1, bottom1}};
}

TEST(Correlation, UnitFillsReachTheNextHorizonBothEntriesHold) {
    // Sand is filled; Clay is held by the first two entries only, Base by the last two.
    const Section s = Build(
        {
            {0, {{"Sand", 1}, {"Clay", 3}}},
            {10, {{"Sand", 2}, {"Clay", 4}, {"Base", 6}}},
            {20, {{"Base", 7}, {"Sand", 1}}},
            {30, {{"Sand", 2}}},
        },
        {H("Sand", true, 5), H("Clay"), H("Base", true, 2)});
    const Correlation result = Correlate(s, {});
    ASSERT_EQ(result.Fills.size(), 2u);
    EXPECT_EQ(result.Fills[0].Horizon, 0u);
    // Sand: to Clay, then past Clay to Base, then nothing below the last pair.
    EXPECT_EQ(result.Fills[0].Polygons,
              (std::vector<ChartPolygon>{Unit(0, 1, 3, 10, 2, 4), Unit(10, 2, 6, 20, 1, 7)}));
    // Base has no horizon below it.
    EXPECT_EQ(result.Fills[1].Horizon, 2u);
    EXPECT_TRUE(result.Fills[1].Polygons.empty());
    // Without Sand at 10, the unit spans from 0 to 20 (both hold Clay), but not where the line
    // breaks.
    Section without = s;
    without.Boreholes[1].Markers.erase(without.Boreholes[1].Markers.begin());
    without.Boreholes[2].Markers.push_back({"Clay", 5});
    EXPECT_EQ(Correlate(without, {}).Fills[0].Polygons,
              (std::vector<ChartPolygon>{Unit(0, 1, 3, 20, 1, 5)}));
    without.Horizons[0].Span = false;
    EXPECT_TRUE(Correlate(without, {}).Fills[0].Polygons.empty());
}

struct ShiftCase {
    std::string Name;
    std::vector<E> Entries;
    std::vector<double> Shifts;
};

TEST(Correlation, FlattenShifts) {
    const std::vector<ShiftCase> cases = {
        // The reference is the first entry along the profile holding it, here the second in the
        // list; the marker's depth counts from the entry's top.
        {"holders", {{10, {{"T", 4}}}, {0, {{"T", 2}}, 1}, {20, {{"T", 1}}, 5}}, {-1, 0, -3}},
        // Halfway between the shifts of 0 and -4; beyond the ends the nearer end's.
        {"interpolated and beyond",
         {{-10, {}}, {0, {{"T", 2}}}, {5, {}}, {7.5, {}}, {10, {{"T", 6}}}, {30, {}}},
         {0, 0, -2, -3, -4, -4}},
        {"negative positions", {{-30, {{"T", 5}}}, {-20, {}}, {-10, {{"T", 1}}}}, {0, 2, 4}},
        // An entry at the position of two holders takes the left one's.
        {"tied", {{0, {{"T", 1}}}, {10, {{"T", 3}}}, {10, {}}, {10, {{"T", 5}}}}, {0, -2, -2, -4}},
        {"nobody holds it", {{0, {{"X", 1}}}, {10, {}}}, {0, 0}},
    };
    for (const ShiftCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Section s = Build(c.Entries, {H("T"), H("X")});
        EXPECT_EQ(FlattenShifts(s, "T"), c.Shifts);
        s.FlattenOn = "T";
        EXPECT_EQ(FlattenShifts(s), c.Shifts);
        s.FlattenOn.clear();
        EXPECT_EQ(FlattenShifts(s), std::vector<double>(c.Entries.size(), 0.0));
    }
}

TEST(Correlation, FlatteningLevelsTheHorizon) {
    const Section s =
        Build({{0, {{"T", 2}}, 1}, {5, {}}, {10, {{"T", 6}}}, {25, {{"T", 0}}, 4}}, {H("T")});
    const Correlation flat = Correlate(s, FlattenShifts(s, "T"));
    for (const ChartSegment& segment : flat.Lines[0].Segments) {
        EXPECT_EQ(segment.From.Y, 3);
        EXPECT_EQ(segment.To.Y, 3);
    }
}

} // namespace
