#pragma once

#include "model/fill.h"
#include "model/section.h"

#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace kalvero {

// What the legends of a figure list, from the section as drawn last.

// The fills of the borehole layers that are drawn (a layer with as much depth at its bottom as at
// its top is not), each once, in the order they first appear: entries in list order, layers from
// the top. A curve's layer list is never drawn and counts for nothing.
std::vector<Fill> FillsInUse(const Section& section);

// The part of the profile an entry takes as drawn last: a borehole's column, a curve's band.
struct StripExtent {
    double Left = 0, Right = 0;
    double Middle() const { return (Left + Right) / 2; }
};
StripExtent DrawnStrip(const carotagedata& entry);
// The same for an entry whose strip edges are columnLeft and columnRight.
StripExtent StripWithEdges(const carotagedata& entry, double columnLeft, double columnRight);

// A group of curves (entries sharing a data index) as the drawing scales it.
struct CurveGroup {
    int32_t DataIndex = 0;
    // The settings of its first member; the carotage settings give every member the same.
    int32_t Color = 0;
    bool Logarithmic = false;
    int32_t NormType = 0;
    std::vector<std::string> Names; // the members' names, each once, in list order
    // The values at the left and right ends of the band as drawn last: logarithms for a
    // logarithmic group, less each curve's mean where the norm type takes it off. Low > High when
    // no member has a value to draw.
    double Low = 0, High = 0;
};

// One group per data index in use, in the order their first members appear.
std::vector<CurveGroup> CurveGroups(const Section& section);

// The group's range as the legend writes it, in the curves' own units: "20.5 to 80.2" when the
// group shares one range; "mean -12.3 to mean +15.1" when each curve's mean is taken off first
// ("mean x0.5 to mean x2" for logarithms); "own range per curve" where each curve has its own;
// "no values" when nothing is drawn.
std::string CurveRangeText(const CurveGroup& group);

} // namespace kalvero
