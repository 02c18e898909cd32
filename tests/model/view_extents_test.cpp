#include "model/view_extents.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <optional>

using namespace kalvero;

namespace {

struct Entry {
    double Position, FromSurface;
    arofdoubleM Bottoms;
    arofcomplexM Points = {};
};

Section SectionOf(const std::vector<Entry>& entries) {
    Section s;
    for (const Entry& e : entries) {
        s.AppendEntry(e.Points.empty() ? EntryKind::Borehole : EntryKind::Carotage);
        carotagedata& entry = s.Current();
        entry.HorizontalPosition = e.Position;
        entry.PositionFromSurface = e.FromSurface;
        entry.Z = e.Bottoms;
        entry.Points = e.Points;
    }
    return s;
}

using Extents = std::array<double, 4>; // smallest and largest X, smallest and largest depth

Extents ArrayOf(const SectionExtents& e) {
    return {e.MinX, e.MaxX, e.MinDepth, e.MaxDepth};
}

TEST(ComputeExtents, FromTheSectionsOwnValues) {
    constexpr double huge = std::numeric_limits<double>::max();
    struct Case {
        const char* Name;
        std::vector<Entry> Entries;
        std::optional<PictureCorners> Picture;
        Extents Expected;
    };
    const Case cases[] = {
        {"two boreholes", {{10, 0, {20}}, {30, 5, {40}}}, {}, {10, 30, 0, 45}},
        {"a curve's last point counts below its top",
         {{0, 5, {}, {{0, 1}, {100, 2}}}},
         {},
         {-1, 1, 5, 105}},
        {"positions and tops beyond 123456789",
         {{2e8, 2e8, {10}}, {3e8, 3e8, {10}}},
         {},
         {2e8, 3e8, 2e8, 3e8 + 10}},
        {"bottoms above -123456789",
         {{-3e8, -3e8, {10}}, {-2e8, -2e8, {10}}},
         {},
         {-3e8, -2e8, -3e8, -2e8 + 10}},
        {"no layers or points: the tops", {{5, 2, {}}, {9, 7, {}}}, {}, {5, 9, 2, 7}},
        {"one new borehole", {{0, 0, {0}}}, {}, {-1, 1, 0, 0}},
        {"a bottom that overflows counts for nothing",
         {{10, 0, {20}}, {30, 1e308, {huge}}},
         {},
         {10, 30, 0, 20}},
        {"only overflowing bottoms: the tops",
         {{10, 1e308, {huge}}, {30, 5e307, {}, {{huge, 1}}}},
         {},
         {10, 30, 5e307, 1e308}},
        {"the picture", {{40, 0, {20}}}, PictureCorners{0, 0, 100, 50}, {0, 100, 0, 50}},
        {"the picture alone", {}, PictureCorners{-5, 1e9, 5, 2e9}, {-5, 5, 1e9, 2e9}},
        {"nothing at all", {}, {}, {-1, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(ArrayOf(ComputeExtents(SectionOf(c.Entries), c.Picture)), c.Expected);
    }
}

// Flattened, a curve lifted above every top by its shift is still seen whole: its points are drawn
// at their own depths plus the shift.
TEST(ComputeExtents, FlattenedTakesTheShiftedCurves) {
    Section s = SectionOf({{0, 0, {50}}, {10, 30, {}, {{0, 1}, {40, 2}}}});
    s.Horizons.push_back({.Name = "T"});
    s.Boreholes[0].Markers.push_back({"T", 10});
    s.Boreholes[1].Markers.push_back({"T", 5}); // at 35, so its shift is 10 - 35
    EXPECT_EQ(ArrayOf(ComputeExtents(s, {})), (Extents{0, 10, 0, 70}));
    s.FlattenOn = "T";
    // Tops 0 and 30 - 25 = 5, bottoms 50 and 40 + 30 - 25 = 45; the curve drawn from -25 to 15.
    EXPECT_EQ(ArrayOf(ComputeExtents(s, {})), (Extents{0, 10, -25, 50}));
}

} // namespace
