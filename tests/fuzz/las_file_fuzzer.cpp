// The LAS reader on any bytes: it refuses with a message naming the file or reads, and what it
// reads holds together (one value per row in every kept curve, counts that match the values,
// unique mnemonics, UTF-8 texts, few warnings). A header read and a read of one chosen curve
// agree with the full read. What it read, written with the LAS writer, reads back to the same
// points. The input's size picks the encoding asked for, so the code pages are tried as well.
#include "files/las_file.h"
#include "files/las_text.h"
#include "files/las_writer.h"
#include "fuzz_support.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace {

using namespace kalvero;

bool Utf8Texts(const LasFile& file) {
    std::vector<const std::string*> texts = {&file.Version, &file.Other, &file.DepthUnit};
    for (const auto* items : {&file.VersionItems, &file.WellItems, &file.Parameters})
        for (const LasItem& item : *items)
            texts.insert(texts.end(), {&item.Mnemonic, &item.Unit, &item.Data, &item.Description});
    for (const LasCurve& curve : file.Curves)
        texts.insert(texts.end(), {&curve.Mnemonic, &curve.Unit, &curve.ApiCode, &curve.Description,
                                   &curve.Format});
    for (const LasWarning& warning : file.Warnings)
        texts.push_back(&warning.Text);
    return std::all_of(texts.begin(), texts.end(),
                       [](const std::string* text) { return las::IsUtf8(*text); });
}

void CheckShape(const LasFile& file) {
    FuzzCheck(file.Values.size() == file.Curves.size(), "a value list per curve");
    std::set<std::string> names;
    for (size_t c = 0; c < file.Curves.size(); ++c) {
        std::string upper = file.Curves[c].Mnemonic;
        for (char& ch : upper)
            ch = static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch);
        FuzzCheck(!upper.empty() && names.insert(upper).second, "mnemonics unique, none empty");
        const auto& values = file.Values[c];
        if (values.empty())
            continue;
        FuzzCheck(values.size() == file.RowCount, "a kept curve holds a value per row");
        const size_t present =
            static_cast<size_t>(std::count_if(values.begin(), values.end(), [](double v) {
                return v != MissingValue && std::isfinite(v);
            }));
        FuzzCheck(present == file.Curves[c].PresentCount, "present values counted");
        FuzzCheck(
            std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); }),
            "every value finite");
    }
    FuzzCheck(file.Warnings.size() <= 240, "warnings stay few");
    FuzzCheck(
        std::is_sorted(file.Warnings.begin(), file.Warnings.end(),
                       [](const LasWarning& a, const LasWarning& b) { return a.Line < b.Line; }),
        "warnings in line order");
    FuzzCheck(Utf8Texts(file), "texts in UTF-8");
}

// The points of every curve but the depth, its gaps left out, sorted by depth as the writer
// sorts them.
std::vector<arofcomplexM> Points(const LasFile& file) {
    std::vector<arofcomplexM> curves;
    for (size_t c = 1; c < file.Curves.size(); ++c) {
        arofcomplexM points = CurvePoints(file, c, false);
        points.erase(std::remove_if(points.begin(), points.end(),
                                    [](const auto& p) { return p.second == MissingValue; }),
                     points.end());
        std::stable_sort(points.begin(), points.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        curves.push_back(std::move(points));
    }
    return curves;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string folder = FreshFuzzFolder("las");
    const std::string path = folder + "log.las";
    WriteFuzzFile(path, AsText(data, size));
    LasReadOptions options;
    options.Encoding = static_cast<LasEncoding>(size % 7);
    LasFile file;
    if (const FileStatus error = ReadLasFile(path, options, file)) {
        FuzzCheck(error->Path == path && !error->Reason.empty(), "a refusal names the file");
        return 0;
    }
    CheckShape(file);

    LasFile header;
    options.Values = LasValues::None;
    FuzzCheck(!ReadLasFile(path, options, header), "a header read reads too");
    CheckShape(header);
    FuzzCheck(header.Curves.size() == file.Curves.size() && header.RowCount == file.RowCount,
              "a header read finds the same curves and rows");
    for (size_t c = 0; c < file.Curves.size(); ++c)
        FuzzCheck(header.Curves[c].PresentCount == file.Curves[c].PresentCount && !header.Kept(c),
                  "a header read counts the same values and keeps none");
    if (file.Curves.size() > 1) {
        LasFile chosen;
        options.Values = LasValues::Chosen;
        options.Chosen = {file.Curves.size() - 1};
        FuzzCheck(!ReadLasFile(path, options, chosen), "a read of chosen curves reads too");
        FuzzCheck(chosen.Values.back() == file.Values.back() &&
                      chosen.Values.front() == file.Values.front(),
                  "a chosen curve reads as in the full read");
    }

    if (file.Curves.size() < 2)
        return 0;
    const std::vector<arofcomplexM> written = Points(file);
    LasToWrite las{"W", "M", {}};
    for (const arofcomplexM& points : written)
        las.Curves.push_back({"C", "", &points});
    FuzzCheck(!WriteLasFile(folder + "out.las", las), "the export writes");
    LasFile again;
    FuzzCheck(!ReadLasFile(folder + "out.las", {}, again), "the export reads");
    FuzzCheck(again.Curves.size() == file.Curves.size(), "the export has every curve");
    FuzzCheck(Points(again) == written, "the export reads back to the same points");
    return 0;
}
