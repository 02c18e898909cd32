#pragma once

#include "model/section.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kalvero {

// Operations on markers and horizons. They keep two rules: an entry holds each horizon at most
// once, and every marker's name has a horizon line. Each returns whether it changed anything.

// A name a horizon may take: not empty and without control characters (tabs and line ends would
// break the line of the side file that holds it).
bool IsHorizonName(std::string_view name);

// The index of the horizon of that name in the section's order, or none.
std::optional<size_t> FindHorizon(const std::vector<Horizon>& horizons, std::string_view name);
// The index of the entry's marker of that horizon, or none.
std::optional<size_t> FindMarker(const carotagedata& entry, std::string_view name);

// A new horizon's drawing: a solid line 2 pixels wide without a fill, in the first of the curve
// colours no horizon line has yet (the colours over again once every one is taken).
Horizon DefaultHorizon(const std::vector<Horizon>& existing, std::string name);
// Appends a default horizon for a name without a line. False when it has one.
bool EnsureHorizon(Section& section, const std::string& name);
// Gives every marker's name without a horizon line a default one, in the order of the entries.
bool AddMissingHorizons(Section& section);

// Sets the entry's marker of the horizon to the depth, appending it when the entry has none.
bool PlaceMarker(carotagedata& entry, const std::string& name, double depth);
bool RemoveMarker(carotagedata& entry, std::string_view name);

// Renames the horizon line and every marker of it, and the flattening on it. Refused for a
// name that is no horizon name or that another horizon has.
bool RenameHorizon(Section& section, size_t index, const std::string& name);
// Removes the horizon line, every marker of it and the flattening on it.
bool DeleteHorizon(Section& section, size_t index);
// Moves the horizon line by delta places; refused when it would leave the list.
bool MoveHorizon(Section& section, size_t index, int delta);

} // namespace kalvero
