#include "model/markers.h"

#include "model/carotage_settings.h"

#include <algorithm>
#include <iterator>

namespace kalvero {

bool IsHorizonName(std::string_view name) {
    return !name.empty() && std::none_of(name.begin(), name.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
    });
}

std::optional<size_t> FindHorizon(const std::vector<Horizon>& horizons, std::string_view name) {
    for (size_t i = 0; i < horizons.size(); ++i)
        if (horizons[i].Name == name)
            return i;
    return std::nullopt;
}

std::optional<size_t> FindMarker(const carotagedata& entry, std::string_view name) {
    for (size_t i = 0; i < entry.Markers.size(); ++i)
        if (entry.Markers[i].Name == name)
            return i;
    return std::nullopt;
}

Horizon DefaultHorizon(const std::vector<Horizon>& existing, std::string name) {
    Horizon horizon;
    horizon.Name = std::move(name);
    const auto taken = [&](int32_t colour) {
        return std::any_of(existing.begin(), existing.end(),
                           [colour](const Horizon& h) { return h.LineColor == colour; });
    };
    const auto free = std::find_if_not(std::begin(CurveColors), std::end(CurveColors), taken);
    horizon.LineColor = free != std::end(CurveColors)
                            ? *free
                            : CurveColors[existing.size() % std::size(CurveColors)];
    return horizon;
}

bool EnsureHorizon(Section& section, const std::string& name) {
    if (FindHorizon(section.Horizons, name))
        return false;
    section.Horizons.push_back(DefaultHorizon(section.Horizons, name));
    return true;
}

bool AddMissingHorizons(Section& section) {
    bool added = false;
    for (const carotagedata& entry : section.Boreholes)
        for (const Marker& marker : entry.Markers)
            added = EnsureHorizon(section, marker.Name) || added;
    return added;
}

bool PlaceMarker(carotagedata& entry, const std::string& name, double depth) {
    if (const std::optional<size_t> index = FindMarker(entry, name)) {
        Marker& marker = entry.Markers[*index];
        if (marker.Depth == depth)
            return false;
        marker.Depth = depth;
        return true;
    }
    entry.Markers.push_back({name, depth});
    return true;
}

bool RemoveMarker(carotagedata& entry, std::string_view name) {
    return std::erase_if(entry.Markers, [name](const Marker& m) { return m.Name == name; }) > 0;
}

bool RenameHorizon(Section& section, size_t index, const std::string& name) {
    if (index >= section.Horizons.size() || !IsHorizonName(name) ||
        FindHorizon(section.Horizons, name))
        return false;
    std::string& old = section.Horizons[index].Name;
    for (carotagedata& entry : section.Boreholes)
        for (Marker& marker : entry.Markers)
            if (marker.Name == old)
                marker.Name = name;
    if (section.FlattenOn == old)
        section.FlattenOn = name;
    old = name;
    return true;
}

bool DeleteHorizon(Section& section, size_t index) {
    if (index >= section.Horizons.size())
        return false;
    const std::string name = section.Horizons[index].Name;
    for (carotagedata& entry : section.Boreholes)
        RemoveMarker(entry, name);
    if (section.FlattenOn == name)
        section.FlattenOn.clear();
    section.Horizons.erase(section.Horizons.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

bool MoveHorizon(Section& section, size_t index, int delta) {
    const auto count = static_cast<long long>(section.Horizons.size());
    const long long target = static_cast<long long>(index) + delta;
    if (index >= section.Horizons.size() || delta == 0 || target < 0 || target >= count)
        return false;
    auto first = section.Horizons.begin();
    if (delta > 0)
        std::rotate(first + static_cast<std::ptrdiff_t>(index),
                    first + static_cast<std::ptrdiff_t>(index) + 1,
                    first + static_cast<std::ptrdiff_t>(target) + 1);
    else
        std::rotate(first + static_cast<std::ptrdiff_t>(target),
                    first + static_cast<std::ptrdiff_t>(index),
                    first + static_cast<std::ptrdiff_t>(index) + 1);
    return true;
}

} // namespace kalvero
