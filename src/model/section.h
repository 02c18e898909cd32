#pragma once

#include "model/fill.h"
#include "model/numbers.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kalvero {

// A chart object held on an entry's behalf. The model neither knows nor needs its type: the view
// layer stores its series and image tools here, and releasing the last reference destroys them.
using ChartObjectRef = std::shared_ptr<void>;

enum class EntryKind { Borehole, Carotage };

// A picked horizon in one entry: its name and its depth below the entry's top, measured like the
// layers' bottom depths (drawn at Depth + PositionFromSurface).
struct Marker {
    std::string Name;
    double Depth = 0;
    bool operator==(const Marker&) const = default;
};

// How a horizon is drawn across the section. Horizons are kept in stratigraphic order, top first.
struct Horizon {
    std::string Name;
    int32_t LineColor = 0;    // 0x00BBGGRR
    int32_t Style = 0;        // 0 solid, 1 dashed, 2 dotted
    int32_t Width = 2;        // pixels
    int32_t FillPattern = -1; // pattern of the unit below the horizon; -1: no fill
    int32_t FillColor = 0xFFFFFF;
    bool Span = true; // the line runs across entries without the marker, else it breaks there
    bool operator==(const Horizon&) const = default;
};

// One entry of the section, borehole or carotage; every entry carries the fields of both kinds.
struct carotagedata {
    std::string DataFile;
    int32_t Kind = 0; // 0: carotage entry; any other value: borehole entry
    bool Logarithmic = false;
    double HorizontalPosition = 0;
    double PositionFromSurface = 0;
    double ColumnLeft = 0;
    double ColumnRight = 0;
    double Percent = 0;
    arofcomplexM Points; // (depth, value)
    double CurveMin = 0;
    double CurveMax = 0;
    ChartObjectRef ImageTool;
    ChartObjectRef Series;
    std::string Name;
    int32_t NormType = 0;
    int32_t DataIndex = 0;
    double CurveMean = 0;
    // The vertical shift of the entry in a view flattened on a horizon; computed, like the strip
    // edges and the curve statistics, by the renderer.
    double Shift = 0;
    arofdoubleM H; // thickness of each layer, top down
    arofdoubleM Z; // bottom depth of each layer below the entry's top
    arofintM C;    // fill colour of each layer, 0x00BBGGRR
    arofintM P;    // fill pattern code of each layer
    int32_t CurveColor = 0;
    std::vector<Marker> Markers; // each horizon at most once, in the order they were added

    bool IsCarotage() const { return Kind == 0; }
    size_t LayerCount() const { return Z.size(); }
};

inline constexpr double DefaultPercent = 3.0;
inline constexpr int32_t BoreholeKind = 2;

// The list of entries along the profile and the current one. The operations change data only;
// whoever calls them refills the table and repaints.
struct Section {
    std::vector<carotagedata> Boreholes;
    int32_t CurrentBorehole = 0;
    std::vector<Horizon> Horizons; // stratigraphic order, top first
    std::string FlattenOn;         // the horizon the view hangs on; "" when not flattened
    // What figures for reports keep: the unit of positions and depths ("m" or "ft"), the user's
    // legend names of fills, and the figure dialog's last choices as (key, value) texts.
    std::string Unit = "m";
    FillNames LegendNames;
    std::vector<std::pair<std::string, std::string>> FigureOptions;
    // Lines of the side file this program does not know, kept as read and written back after the
    // known ones.
    std::vector<std::string> UnknownSideLines;
    // The side file beside the project was there but could not be read: a save leaves it as it
    // is, unless the section has something of its own to keep there.
    bool SideFileUnread = false;

    bool Empty() const { return Boreholes.empty(); }
    carotagedata& Current() { return Boreholes[CurrentBorehole]; }
    const carotagedata& Current() const { return Boreholes[CurrentBorehole]; }
    // False while the list is empty or the index points nowhere (after NextEntry on an empty list).
    bool HasCurrent() const {
        return CurrentBorehole >= 0 && static_cast<size_t>(CurrentBorehole) < Boreholes.size();
    }

    void AppendEntry(EntryKind kind);
    // Refused while fewer than two entries remain. Returns whether an entry was removed.
    bool RemoveCurrentEntry();
    void SortByPosition();
    // The order SortByPosition gives: the entry that goes to place i is entry order[i] now.
    std::vector<size_t> SortOrder() const;
    // Puts entry order[i] at place i; order holds every index once.
    void Reorder(const std::vector<size_t>& order);
    void PreviousEntry();
    void NextEntry();
    void BottomsFromThickness(size_t entry);
    void ThicknessFromBottoms(size_t entry);
    // Refused unless 0 <= r < layer count; a borehole without layers gets a first one for any r.
    // Returns whether a layer was inserted.
    bool InsertLayer(int r);
    // Refused with fewer than two layers. Returns whether a layer was deleted.
    bool DeleteLayer(int r);
    bool SetBottomDepth(int i, double v);
};

void BottomsFromThickness(carotagedata& entry);
void ThicknessFromBottoms(carotagedata& entry);

} // namespace kalvero
