#include "view/las_transfer.h"

namespace kalvero {

std::vector<SectionDocument::NewCurve> CurvesFromLas(const LasFile& file,
                                                     const std::vector<size_t>& curves,
                                                     bool keepUnits, bool* unknownUnit) {
    const bool convert = !keepUnits && LengthUnitOf(file.DepthUnit).has_value();
    if (unknownUnit)
        *unknownUnit = !keepUnits && !convert;
    std::vector<SectionDocument::NewCurve> made;
    for (size_t curve : curves) {
        if (curve == 0 || !file.Kept(curve))
            continue;
        made.push_back({file.Curves[curve].Mnemonic, CurvePoints(file, curve, convert)});
    }
    return made;
}

FileStatus ImportLas(SectionDocument& doc, const std::string& path, const LasImportChoice& choice,
                     bool* unknownUnit) {
    LasReadOptions options;
    options.Values = LasValues::Chosen;
    options.Chosen = choice.Curves;
    LasFile file;
    if (FileStatus error = ReadLasFile(path, options, file))
        return error;
    doc.AddCurves(CurvesFromLas(file, choice.Curves, choice.KeepUnits, unknownUnit),
                  choice.Position, choice.OneGroup);
    return std::nullopt;
}

std::vector<size_t> LasExportEntries(const Section& section, size_t entry, bool wholeGroup) {
    if (entry >= section.Boreholes.size() || !section.Boreholes[entry].IsCarotage())
        return {};
    if (!wholeGroup)
        return {entry};
    std::vector<size_t> group;
    const int32_t index = section.Boreholes[entry].DataIndex;
    for (size_t i = 0; i < section.Boreholes.size(); ++i) {
        const carotagedata& e = section.Boreholes[i];
        if (e.IsCarotage() && e.DataIndex == index)
            group.push_back(i);
    }
    return group;
}

LasToWrite LasOfEntries(const Section& section, const std::vector<size_t>& entries) {
    LasToWrite las;
    for (size_t i : entries) {
        const carotagedata& e = section.Boreholes.at(i);
        las.Curves.push_back({e.Name, std::string(), &e.Points});
    }
    if (!entries.empty())
        las.Well = section.Boreholes[entries.front()].Name;
    return las;
}

} // namespace kalvero
