#pragma once

// Sections for the tests of the section document's undo steps: a builder, one profile of several
// boreholes and curves, and the section's data to compare, without what drawing computes.
#include "model/carotage_settings.h"
#include "model/section.h"
#include "view/section_document.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace kalvero {

inline void PrintTo(const Marker& m, std::ostream* os) {
    *os << m.Name << "@" << m.Depth;
}

} // namespace kalvero

// Generic names of the tests, kept apart from the program's own.
namespace kalvero::undotest {

constexpr int32_t Red = 0x0000FF, Green = 0x00FF00, Blue = 0xFF0000, Yellow = 0x00FFFF;

struct Layer {
    double H;
    int32_t Color;
    int32_t Pattern;
};

class SectionBuilder {
public:
    SectionBuilder& Borehole(std::string name, double position, double fromSurface,
                             const std::vector<Layer>& layers) {
        carotagedata& e = Add(std::move(name), position, fromSurface);
        e.Kind = BoreholeKind;
        for (const Layer& layer : layers) {
            e.H.push_back(layer.H);
            e.C.push_back(layer.Color);
            e.P.push_back(layer.Pattern);
        }
        BottomsFromThickness(e);
        return *this;
    }
    SectionBuilder& Curve(std::string name, double position, double fromSurface,
                          arofcomplexM points, const CarotageSettings& settings) {
        carotagedata& e = Add(std::move(name), position, fromSurface);
        e.Points = std::move(points);
        e.Logarithmic = settings.Logarithmic;
        e.NormType = settings.NormType;
        e.CurveColor = settings.CurveColor;
        e.DataIndex = settings.DataIndex;
        // A curve carries the one empty layer a new entry gets.
        e.H = e.Z = {0};
        e.C = e.P = {0};
        return *this;
    }
    SectionBuilder& Current(int32_t entry) {
        Built.CurrentBorehole = entry;
        return *this;
    }
    Section Build() const { return Built; }

private:
    carotagedata& Add(std::string name, double position, double fromSurface) {
        carotagedata& e = Built.Boreholes.emplace_back();
        e.Name = std::move(name);
        e.HorizontalPosition = position;
        e.PositionFromSurface = fromSurface;
        e.Percent = DefaultPercent;
        return e;
    }
    Section Built;
};

// Two boreholes and three curves, out of order along the profile (sorting them is no swap of
// pairs, so that an undo that sorts the same way again shows); the source fill of the
// exchanges ({1, Red}) lies in both boreholes, and pattern 1 also with another colour. Curves
// GK and PS form group 1, KS group 2.
inline Section Profile(int32_t current) {
    return SectionBuilder()
        .Borehole("B1", 10, 2, {{2, Red, 1}, {3, Green, 1}, {5, Red, 2}})
        .Borehole("B2", 30, 0, {{4, Red, 1}, {6, Blue, 3}})
        .Curve("GK", 20, 1, {{0, 5}, {1, 7}, {2, 6}}, {false, 0, 255, 1})
        .Curve("PS", 25, 1, {{0, 50}, {2, 70}}, {false, 1, 255, 1})
        .Curve("KS", 35, 0, {{0, 1}, {1, 2}}, {true, 2, Green, 2})
        .Current(current)
        .Build();
}

template <typename Edit> inline Section With(Section section, Edit edit) {
    edit(section);
    return section;
}

// The entries in[order[0]], in[order[1]], ... with the given current entry.
inline Section Pick(const Section& in, const std::vector<size_t>& order, int32_t current) {
    Section out = in;
    out.Boreholes.clear();
    for (size_t index : order)
        out.Boreholes.push_back(in.Boreholes[index]);
    out.CurrentBorehole = current;
    return out;
}

// What the section holds as data, leaving out what drawing computes and the chart objects.
struct EntryData {
    std::string Name;
    int32_t Kind;
    bool Logarithmic;
    double HorizontalPosition, PositionFromSurface, Percent;
    int32_t NormType, DataIndex, CurveColor;
    arofdoubleM H, Z;
    arofintM C, P;
    arofcomplexM Points;
    std::vector<Marker> Markers;
    bool operator==(const EntryData&) const = default;
};

struct SectionData {
    std::vector<EntryData> Entries;
    int32_t CurrentBorehole;
    std::vector<Horizon> Horizons;
    std::string FlattenOn;
    bool operator==(const SectionData&) const = default;
};

inline SectionData DataOf(const Section& s) {
    SectionData data{{}, s.CurrentBorehole, s.Horizons, s.FlattenOn};
    for (const carotagedata& e : s.Boreholes)
        data.Entries.push_back({e.Name, e.Kind, e.Logarithmic, e.HorizontalPosition,
                                e.PositionFromSurface, e.Percent, e.NormType, e.DataIndex,
                                e.CurveColor, e.H, e.Z, e.C, e.P, e.Points, e.Markers});
    return data;
}

inline void PrintTo(const SectionData& s, std::ostream* os) {
    using testing::PrintToString;
    *os << "current " << s.CurrentBorehole;
    for (const EntryData& e : s.Entries)
        *os << "\n  " << e.Name << " kind " << e.Kind << " log " << e.Logarithmic << " x "
            << e.HorizontalPosition << " top " << e.PositionFromSurface << " percent " << e.Percent
            << " norm " << e.NormType << " group " << e.DataIndex << " colour " << e.CurveColor
            << " H " << PrintToString(e.H) << " Z " << PrintToString(e.Z) << " C "
            << PrintToString(e.C) << " P " << PrintToString(e.P) << " points "
            << PrintToString(e.Points) << " markers" << PrintToString(e.Markers);
    *os << "\n  flatten on \"" << s.FlattenOn << "\", horizons";
    for (const Horizon& h : s.Horizons)
        *os << "\n    " << h.Name << " line " << h.LineColor << " style " << h.Style << " width "
            << h.Width << " fill " << h.FillPattern << "/" << h.FillColor << " span " << h.Span;
}

inline std::pair<int32_t, int> SelectionOf(const SectionDocument& doc) {
    return {doc.Model().CurrentBorehole, doc.CurrentRow()};
}

// The flags of every Changed signal since the last Take.
class ChangedLog {
public:
    explicit ChangedLog(SectionDocument& doc)
        : Connection(QObject::connect(&doc, &SectionDocument::Changed,
                                      [this](unsigned refresh) { Flags.push_back(refresh); })) {}
    ~ChangedLog() { QObject::disconnect(Connection); }
    std::vector<unsigned> Take() { return std::exchange(Flags, {}); }

private:
    QMetaObject::Connection Connection;
    std::vector<unsigned> Flags;
};

} // namespace kalvero::undotest
