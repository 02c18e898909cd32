#include "model/figure_legend.h"

#include "model/figure_page.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace kalvero {

namespace {

// Three significant digits: enough to read a log's scale, short enough for a legend row.
constexpr int RangeDigits = 3;

std::string Signed(double value) {
    const std::string text = ShortNumberText(value, RangeDigits);
    return text.front() == '-' || text == "0" ? text : "+" + text;
}

} // namespace

std::vector<Fill> FillsInUse(const Section& section) {
    std::vector<Fill> fills;
    std::set<Fill, FillOrder> seen;
    for (const carotagedata& e : section.Boreholes) {
        if (e.IsCarotage())
            continue;
        const size_t layers = std::min({e.Z.size(), e.C.size(), e.P.size()});
        double top = 0;
        for (size_t k = 0; k < layers; ++k) {
            const double bottom = e.Z[k];
            const Fill fill{e.P[k], e.C[k]};
            if (bottom != top && seen.insert(fill).second)
                fills.push_back(fill);
            top = bottom;
        }
    }
    return fills;
}

StripExtent DrawnStrip(const carotagedata& e) {
    return StripWithEdges(e, e.ColumnLeft, e.ColumnRight);
}

StripExtent StripWithEdges(const carotagedata& e, double columnLeft, double columnRight) {
    const double left = std::min(columnLeft, columnRight);
    const double right = std::max(columnLeft, columnRight);
    if (!e.IsCarotage())
        return {left, right};
    // A curve's band is as wide as its strip and centred on the strip's first edge.
    const double half = (right - left) / 2;
    return {columnLeft - half, columnLeft + half};
}

std::vector<CurveGroup> CurveGroups(const Section& section) {
    std::vector<CurveGroup> groups;
    for (const carotagedata& e : section.Boreholes) {
        if (!e.IsCarotage())
            continue;
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&](const CurveGroup& g) { return g.DataIndex == e.DataIndex; });
        if (group == groups.end()) {
            CurveGroup fresh;
            fresh.DataIndex = e.DataIndex;
            fresh.Color = e.CurveColor;
            fresh.Logarithmic = e.Logarithmic;
            fresh.NormType = e.NormType;
            fresh.Low = e.CurveMin;
            fresh.High = e.CurveMax;
            groups.push_back(std::move(fresh));
            group = groups.end() - 1;
        }
        // The renderer leaves a curve without values at an empty range (min above max), which
        // these take in without a trace.
        group->Low = std::min(group->Low, e.CurveMin);
        group->High = std::max(group->High, e.CurveMax);
        if (std::find(group->Names.begin(), group->Names.end(), e.Name) == group->Names.end())
            group->Names.push_back(e.Name);
    }
    return groups;
}

std::string CurveRangeText(const CurveGroup& g) {
    if (!(g.Low <= g.High))
        return "no values";
    if (g.NormType == 0) {
        const double low = g.Logarithmic ? std::exp(g.Low) : g.Low;
        const double high = g.Logarithmic ? std::exp(g.High) : g.High;
        return ShortNumberText(low, RangeDigits) + " to " + ShortNumberText(high, RangeDigits);
    }
    if (g.NormType == 1) {
        if (g.Logarithmic)
            return "mean x" + ShortNumberText(std::exp(g.Low), RangeDigits) + " to mean x" +
                   ShortNumberText(std::exp(g.High), RangeDigits);
        return "mean " + Signed(g.Low) + " to mean " + Signed(g.High);
    }
    return "own range per curve";
}

} // namespace kalvero
