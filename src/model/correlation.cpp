#include "model/correlation.h"

#include "model/markers.h"

#include <cmath>

namespace kalvero {

namespace {

// The entry's marker of the horizon, drawn at this depth, or none when it holds no such marker
// or its depth is no finite number.
std::optional<double> MarkerDepth(const carotagedata& e, std::string_view horizon, double shift) {
    const std::optional<size_t> index = FindMarker(e, horizon);
    if (!index)
        return std::nullopt;
    const double depth = e.Markers[*index].Depth + e.PositionFromSurface + shift;
    if (!std::isfinite(depth))
        return std::nullopt;
    return depth;
}

double ShiftOf(const std::vector<double>& shifts, size_t entry) {
    return entry < shifts.size() ? shifts[entry] : 0;
}

// An entry holding a horizon: its rank along the profile, its index and its marker's depth.
struct Holder {
    size_t Rank, Entry;
    double Depth;
};

std::vector<Holder> Holders(const Section& section, const std::vector<size_t>& order,
                            std::string_view horizon, const std::vector<double>& shifts) {
    std::vector<Holder> holders;
    for (size_t rank = 0; rank < order.size(); ++rank) {
        const size_t entry = order[rank];
        if (const auto depth =
                MarkerDepth(section.Boreholes[entry], horizon, ShiftOf(shifts, entry)))
            holders.push_back({rank, entry, *depth});
    }
    return holders;
}

} // namespace

std::vector<double> FlattenShifts(const Section& section, std::string_view horizon) {
    std::vector<double> shifts(section.Boreholes.size(), 0.0);
    if (horizon.empty())
        return shifts;
    const std::vector<size_t> order = section.SortOrder();
    const std::vector<Holder> holders = Holders(section, order, horizon, {});
    if (holders.empty())
        return shifts;
    const double reference = holders.front().Depth;
    const auto position = [&](size_t entry) { return section.Boreholes[entry].HorizontalPosition; };
    const auto shiftOf = [&](const Holder& h) { return reference - h.Depth; };
    size_t next = 0; // the first holder at this rank or after
    for (size_t rank = 0; rank < order.size(); ++rank) {
        const size_t entry = order[rank];
        if (next < holders.size() && holders[next].Rank == rank) {
            shifts[entry] = shiftOf(holders[next++]);
        } else if (next == 0) {
            shifts[entry] = shiftOf(holders.front());
        } else if (next == holders.size()) {
            shifts[entry] = shiftOf(holders.back());
        } else {
            const Holder& left = holders[next - 1];
            const Holder& right = holders[next];
            const double x0 = position(left.Entry), x1 = position(right.Entry);
            const double t = x1 > x0 ? (position(entry) - x0) / (x1 - x0) : 0;
            shifts[entry] = shiftOf(left) + t * (shiftOf(right) - shiftOf(left));
        }
    }
    return shifts;
}

Correlation Correlate(const Section& section, const std::vector<double>& shifts) {
    Correlation result;
    const std::vector<size_t> order = section.SortOrder();
    std::vector<std::vector<Holder>> holders;
    for (const Horizon& horizon : section.Horizons)
        holders.push_back(Holders(section, order, horizon.Name, shifts));
    const auto& entries = section.Boreholes;
    for (size_t h = 0; h < section.Horizons.size(); ++h) {
        const std::vector<Holder>& held = holders[h];
        if (held.empty())
            continue;
        HorizonLine line;
        line.Horizon = h;
        UnitFill fill;
        fill.Horizon = h;
        for (const Holder& holder : held) {
            const carotagedata& e = entries[holder.Entry];
            line.Ticks.push_back({{e.ColumnLeft, holder.Depth}, {e.ColumnRight, holder.Depth}});
        }
        size_t labelAt = held.size() - 1; // the holder whose tick ends the line on the right
        for (size_t k = 0; k + 1 < held.size(); ++k) {
            const Holder& a = held[k];
            const Holder& b = held[k + 1];
            if (!section.Horizons[h].Span && b.Rank != a.Rank + 1)
                continue;
            const carotagedata& left = entries[a.Entry];
            const carotagedata& right = entries[b.Entry];
            line.Segments.push_back({{left.ColumnRight, a.Depth}, {right.ColumnLeft, b.Depth}});
            labelAt = k + 1;
            if (section.Horizons[h].FillPattern < 0)
                continue;
            // The unit reaches down to the first later horizon both entries hold.
            for (size_t lower = h + 1; lower < section.Horizons.size(); ++lower) {
                const auto bottomA =
                    MarkerDepth(left, section.Horizons[lower].Name, ShiftOf(shifts, a.Entry));
                const auto bottomB =
                    MarkerDepth(right, section.Horizons[lower].Name, ShiftOf(shifts, b.Entry));
                if (!bottomA || !bottomB)
                    continue;
                fill.Polygons.push_back({{left.ColumnLeft, a.Depth},
                                         {left.ColumnRight, a.Depth},
                                         {right.ColumnLeft, b.Depth},
                                         {right.ColumnRight, b.Depth},
                                         {right.ColumnRight, *bottomB},
                                         {right.ColumnLeft, *bottomB},
                                         {left.ColumnRight, *bottomA},
                                         {left.ColumnLeft, *bottomA}});
                break;
            }
        }
        line.Label = line.Ticks[labelAt].To;
        if (section.Horizons[h].FillPattern >= 0)
            result.Fills.push_back(std::move(fill));
        result.Lines.push_back(std::move(line));
    }
    return result;
}

} // namespace kalvero
