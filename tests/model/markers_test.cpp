// Markers and horizons on the model: names, default lines, and renaming, deleting and moving
// horizons across every entry.
#include "model/carotage_settings.h"
#include "model/markers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kalvero;

namespace {

Horizon Named(std::string name, int32_t colour = 0) {
    Horizon h;
    h.Name = std::move(name);
    h.LineColor = colour;
    return h;
}

std::vector<std::string> Names(const Section& s) {
    std::vector<std::string> names;
    for (const Horizon& h : s.Horizons)
        names.push_back(h.Name);
    return names;
}

// Three entries: A holds Top and Base, B holds Base, C none; flattened on Base.
Section ThreeEntries() {
    Section s;
    s.Boreholes.resize(3);
    s.Boreholes[0].Markers = {{"Top", 1}, {"Base", 5}};
    s.Boreholes[1].Markers = {{"Base", 6}};
    s.Horizons = {Named("Top"), Named("Base"), Named("Coal")};
    s.FlattenOn = "Base";
    return s;
}

TEST(Markers, HorizonNames) {
    for (const char* good : {"Top", "Top of sand", "Ü-Basis", " x "})
        EXPECT_TRUE(IsHorizonName(good)) << good;
    for (const char* bad : {"", "a\tb", "a\r", "a\nb", "\x7F"})
        EXPECT_FALSE(IsHorizonName(bad)) << bad;
}

TEST(Markers, NewHorizonsTakeTheCurveColoursNotYetTaken) {
    std::vector<Horizon> lines;
    for (size_t i = 0; i < std::size(CurveColors); ++i)
        lines.push_back(DefaultHorizon(lines, "H" + std::to_string(i)));
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].LineColor, CurveColors[i]);
        EXPECT_EQ(lines[i].FillPattern, -1);
        EXPECT_TRUE(lines[i].Span);
    }
    // A colour freed by the user is taken again first; once all are taken they repeat.
    lines[2].LineColor = 0x123456;
    EXPECT_EQ(DefaultHorizon(lines, "X").LineColor, CurveColors[2]);
    lines[2].LineColor = CurveColors[2];
    EXPECT_EQ(DefaultHorizon(lines, "X").LineColor, CurveColors[0]);
}

TEST(Markers, PlacingKeepsEachHorizonOnce) {
    carotagedata e;
    EXPECT_TRUE(PlaceMarker(e, "Top", 3));
    EXPECT_TRUE(PlaceMarker(e, "Base", 7));
    EXPECT_TRUE(PlaceMarker(e, "Top", 4));
    EXPECT_FALSE(PlaceMarker(e, "Top", 4));
    EXPECT_EQ(e.Markers, (std::vector<Marker>{{"Top", 4}, {"Base", 7}}));
    EXPECT_TRUE(RemoveMarker(e, "Top"));
    EXPECT_FALSE(RemoveMarker(e, "Top"));
    EXPECT_EQ(e.Markers, (std::vector<Marker>{{"Base", 7}}));

    Section s;
    s.Boreholes.resize(2);
    s.Boreholes[0].Markers = {{"B", 1}, {"A", 2}};
    s.Boreholes[1].Markers = {{"A", 1}, {"C", 2}};
    s.Horizons = {Named("C")};
    EXPECT_TRUE(AddMissingHorizons(s));
    EXPECT_EQ(Names(s), (std::vector<std::string>{"C", "B", "A"}));
    EXPECT_FALSE(AddMissingHorizons(s));
}

TEST(Markers, RenameReachesEveryMarkerAndTheFlattening) {
    Section s = ThreeEntries();
    EXPECT_TRUE(RenameHorizon(s, 1, "Base 2"));
    EXPECT_EQ(Names(s), (std::vector<std::string>{"Top", "Base 2", "Coal"}));
    EXPECT_EQ(s.Boreholes[0].Markers, (std::vector<Marker>{{"Top", 1}, {"Base 2", 5}}));
    EXPECT_EQ(s.Boreholes[1].Markers, (std::vector<Marker>{{"Base 2", 6}}));
    EXPECT_EQ(s.FlattenOn, "Base 2");
    // Refused: taken, its own, empty, with a tab, no such horizon.
    for (const auto& [index, name] : std::vector<std::pair<size_t, std::string>>{
             {0, "Coal"}, {0, "Top"}, {0, ""}, {0, "a\tb"}, {3, "New"}}) {
        Section before = s;
        EXPECT_FALSE(RenameHorizon(s, index, name)) << name;
        EXPECT_EQ(Names(s), Names(before));
    }
}

TEST(Markers, DeleteRemovesEveryMarkerAndTheFlattening) {
    Section s = ThreeEntries();
    EXPECT_TRUE(DeleteHorizon(s, 1));
    EXPECT_EQ(Names(s), (std::vector<std::string>{"Top", "Coal"}));
    EXPECT_EQ(s.Boreholes[0].Markers, (std::vector<Marker>{{"Top", 1}}));
    EXPECT_TRUE(s.Boreholes[1].Markers.empty());
    EXPECT_EQ(s.FlattenOn, "");
    EXPECT_TRUE(DeleteHorizon(s, 1)); // a horizon without markers; the flattening stays none
    EXPECT_FALSE(DeleteHorizon(s, 1));
    EXPECT_EQ(Names(s), (std::vector<std::string>{"Top"}));
}

TEST(Markers, Moves) {
    struct Case {
        size_t Index;
        int Delta;
        std::vector<std::string> Expected; // empty: refused
    };
    for (const Case& c : std::vector<Case>{
             {0, 1, {"Base", "Top", "Coal"}},
             {0, 2, {"Base", "Coal", "Top"}},
             {2, -2, {"Coal", "Top", "Base"}},
             {1, -1, {"Base", "Top", "Coal"}},
             {0, -1, {}},
             {2, 1, {}},
             {1, 0, {}},
             {3, -1, {}},
             {0, -2147483647 - 1, {}},
             {2, 2147483647, {}},
         }) {
        SCOPED_TRACE(std::to_string(c.Index) + " by " + std::to_string(c.Delta));
        Section s = ThreeEntries();
        EXPECT_EQ(MoveHorizon(s, c.Index, c.Delta), !c.Expected.empty());
        EXPECT_EQ(Names(s), c.Expected.empty() ? Names(ThreeEntries()) : c.Expected);
    }
}

} // namespace
