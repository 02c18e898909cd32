// The end of a LAS reading: the texts turned into UTF-8, the curves named, and the checks that
// need the whole file (depth unit, STRT and STOP against the data).
#include "files/las_parser.h"

#include "files/las_text.h"

#include <algorithm>
#include <charconv>
#include <unordered_set>

namespace kalvero::las {

namespace {

std::string NumberText(double value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string UpperCase(std::string_view text) {
    std::string upper(text);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

// LAS 1.2 puts a ~W item's information after the colon and a label before it
// ("WELL.   WELL:  ANY ET AL 12-34"); these are its labels.
bool IsLas12Label(std::string_view data, std::string_view mnemonic) {
    static const char* const Labels[] = {
        "COMPANY",        "WELL",           "WELL NAME",      "FIELD",      "LOCATION",
        "PROVINCE",       "COUNTY",         "STATE",          "COUNTRY",    "SERVICE COMPANY",
        "DATE",           "LOG DATE",       "UNIQUE WELL ID", "API NUMBER", "LICENCE NUMBER",
        "LICENSE NUMBER", "SERVICE ORDER #"};
    if (EqualNoCase(data, mnemonic))
        return true;
    return std::any_of(std::begin(Labels), std::end(Labels),
                       [&](const char* label) { return EqualNoCase(data, label); });
}

} // namespace

std::optional<std::string> LasParser::Finish(LasEncoding transport, LasFile& file) {
    if (Data)
        Data->Finish();
    if (!DataStarted && File.Curves.empty())
        return "neither curve definitions nor a data section (~A): no LAS log";
    if (SecondPass) {
        // Only the header matters: the data is read again with it.
        file = std::move(File);
        return std::nullopt;
    }
    if (!SeenVersion)
        Warn(FirstSection, "no ~V section: read as LAS 2.0, one line per depth");
    for (size_t i = 0; i < OtherLines.size(); ++i)
        File.Other += (i ? "\n" : "") + OtherLines[i];
    while (!File.Other.empty() && File.Other.back() == '\n')
        File.Other.pop_back();
    if (Data) {
        const size_t columns = Data->Columns();
        if (File.Curves.size() < columns) {
            Warn(FirstSection, "no curve definitions for " +
                                   std::to_string(columns - File.Curves.size()) +
                                   " columns of the data: they are named by their place");
            while (File.Curves.size() < columns) {
                const size_t place = File.Curves.size();
                File.Curves.push_back(
                    {place == 0 ? "DEPT" : "CURVE" + std::to_string(place + 1), {}, {}, {}, {}, 0});
            }
        }
        File.RowCount = Data->Rows;
        File.Values = std::move(Data->Values);
        for (size_t c = 0; c < columns; ++c)
            File.Curves[c].PresentCount = Data->Present[c];
        File.FirstDepth = Data->FirstDepth;
        File.LastDepth = Data->LastDepth;
        File.MinDepth = Data->MinDepth;
        File.MaxDepth = Data->MaxDepth;
        File.DecimalMark = Data->DecimalMark();
        File.Wrap = Data->Wrapped();
    }
    File.Values.resize(File.Curves.size());
    // From here on every text is UTF-8, so that names are told apart as the program sees them.
    const LasEncoding from = ChooseEncoding(transport);
    NameCurves();
    TakeLas3Formats();
    SwapLas12WellItems();
    CheckDepths();
    for (const Tally* tally : {&BeforeSections, &HeaderBlanks, &ControlZ, &CutLines})
        tally->Report(Warnings, from);
    if (Data) {
        std::vector<std::string> names;
        for (const LasCurve& curve : File.Curves)
            names.push_back(curve.Mnemonic);
        Data->Report(Warnings, names, from);
    }
    if (WarningsLeftOut)
        Warnings.push_back({0, std::to_string(WarningsLeftOut) + " more warnings, not listed"});
    std::stable_sort(Warnings.begin(), Warnings.end(),
                     [](const LasWarning& a, const LasWarning& b) { return a.Line < b.Line; });
    File.Warnings = std::move(Warnings);
    file = std::move(File);
    return std::nullopt;
}

LasEncoding LasParser::ChooseEncoding(LasEncoding transport) {
    LasEncoding encoding = transport;
    if (transport == LasEncoding::Auto) {
        if (Options.Encoding != LasEncoding::Auto && Options.Encoding != LasEncoding::Utf16LE &&
            Options.Encoding != LasEncoding::Utf16BE)
            encoding = Options.Encoding;
        else
            encoding = IsUtf8(HeaderSample) ? LasEncoding::Utf8 : GuessSingleByte(HeaderSample);
    }
    File.Encoding = encoding;
    // UTF-16 was decoded into UTF-8 as it was read.
    const LasEncoding from = encoding == LasEncoding::Utf16LE || encoding == LasEncoding::Utf16BE
                                 ? LasEncoding::Utf8
                                 : encoding;
    const auto convert = [&](std::string& text) {
        for (char c : text)
            if (static_cast<unsigned char>(c) >= 0x80) {
                text = ToUtf8(text, from);
                return;
            }
    };
    convert(File.Version);
    convert(File.Other);
    convert(StartUnit);
    for (auto* items : {&File.VersionItems, &File.WellItems, &File.Parameters})
        for (LasItem& item : *items)
            for (std::string* text : {&item.Mnemonic, &item.Unit, &item.Data, &item.Description})
                convert(*text);
    for (LasCurve& curve : File.Curves)
        for (std::string* text :
             {&curve.Mnemonic, &curve.Unit, &curve.ApiCode, &curve.Description, &curve.Format})
            convert(*text);
    for (LasSectionName& section : File.UnreadSections)
        convert(section.Name);
    for (LasWarning& warning : Warnings)
        convert(warning.Text);
    return from;
}

void LasParser::NameCurves() {
    std::unordered_set<std::string> taken;
    for (size_t i = 0; i < File.Curves.size(); ++i) {
        LasCurve& curve = File.Curves[i];
        if (curve.Mnemonic.empty()) {
            curve.Mnemonic = "CURVE" + std::to_string(i + 1);
            Warn(curve.Line, "a curve without a mnemonic, named " + curve.Mnemonic);
        }
        if (taken.insert(UpperCase(curve.Mnemonic)).second)
            continue;
        const std::string first = curve.Mnemonic;
        for (size_t k = 2;; ++k) {
            const std::string name = first + ":" + std::to_string(k);
            if (taken.insert(UpperCase(name)).second) {
                curve.Mnemonic = name;
                break;
            }
        }
        Warn(curve.Line,
             "the mnemonic " + first + " is taken by an earlier curve: named " + curve.Mnemonic);
    }
}

void LasParser::TakeLas3Formats() {
    if (File.VersionNumber < 3)
        return;
    // "Description {format} | association": the format and the association are no part of the
    // description.
    const auto take = [](std::string& description, std::string* format) {
        const size_t bar = description.find('|');
        std::string_view text = Trim(std::string_view(description).substr(0, bar));
        const size_t open = text.rfind('{');
        if (!text.empty() && text.back() == '}' && open != std::string_view::npos) {
            if (format)
                *format = std::string(Trim(text.substr(open + 1, text.size() - open - 2)));
            text = Trim(text.substr(0, open));
        }
        description = std::string(text);
    };
    for (LasCurve& curve : File.Curves)
        take(curve.Description, &curve.Format);
    for (auto* items : {&File.VersionItems, &File.WellItems, &File.Parameters})
        for (LasItem& item : *items)
            take(item.Description, nullptr);
}

void LasParser::SwapLas12WellItems() {
    if (File.VersionNumber >= 2 || File.Version.empty())
        return;
    for (LasItem& item : File.WellItems) {
        const bool numeric =
            EqualNoCase(item.Mnemonic, "STRT") || EqualNoCase(item.Mnemonic, "STOP") ||
            EqualNoCase(item.Mnemonic, "STEP") || EqualNoCase(item.Mnemonic, "NULL");
        const bool label =
            item.Data.empty() ? !item.Description.empty() : IsLas12Label(item.Data, item.Mnemonic);
        if (!numeric && label)
            std::swap(item.Data, item.Description);
    }
}

void LasParser::CheckDepths() {
    if (!File.Curves.empty()) {
        const LasCurve& index = File.Curves[0];
        File.DepthUnit = index.Unit.empty() ? StartUnit : index.Unit;
        if (!index.Unit.empty() && !StartUnit.empty() && !EqualNoCase(index.Unit, StartUnit))
            Warn(StartLine, "STRT is in " + StartUnit + ", the depth curve " + index.Mnemonic +
                                " in " + index.Unit + ": the depth curve's unit is taken");
    }
    if (!DataStarted) {
        Warn(FirstSection, "no data section (~A): the curves have no values");
        return;
    }
    if (File.RowCount == 0) {
        Warn(FirstSection, "the data section holds no values");
        return;
    }
    if (Start && File.FirstDepth && *Start != *File.FirstDepth)
        Warn(StartLine, "STRT " + NumberText(*Start) + " differs from the first depth " +
                            NumberText(*File.FirstDepth) + ": the depths are the data's own");
    if (Stop && File.LastDepth && *Stop != *File.LastDepth)
        Warn(StopLine, "STOP " + NumberText(*Stop) + " differs from the last depth " +
                           NumberText(*File.LastDepth) + ": the depths are the data's own");
}

} // namespace kalvero::las
