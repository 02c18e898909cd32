#include "files/las_writer.h"

#include "files/atomic_write.h"
#include "files/las_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <set>

namespace kalvero {

namespace {

constexpr const char* LineEnd = "\r\n";

// Latin spellings of the Russian letters А..Я, as mnemonics are commonly spelt ("ГК" is "GK").
constexpr const char* Cyrillic[32] = {"A",  "B",  "V",  "G",   "D", "E", "ZH", "Z", "I",  "Y", "K",
                                      "L",  "M",  "N",  "O",   "P", "R", "S",  "T", "U",  "F", "KH",
                                      "TS", "CH", "SH", "SCH", "",  "Y", "",   "E", "YU", "YA"};

uint32_t CodePoint(std::string_view text, size_t at, size_t length) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[at + k]) & 0x3Fu; };
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    switch (length) {
    case 2:
        return (lead & 0x1Fu) << 6 | byte(1);
    case 3:
        return (lead & 0x0Fu) << 12 | byte(1) << 6 | byte(2);
    case 4:
        return (lead & 0x07u) << 18 | byte(1) << 12 | byte(2) << 6 | byte(3);
    default:
        return lead;
    }
}

std::string SafeMnemonic(std::string_view label) {
    std::string name;
    for (size_t i = 0; i < label.size();) {
        const size_t length = std::max<size_t>(las::Utf8SequenceLength(label, i), 1);
        const uint32_t code = CodePoint(label, i, length);
        i += length;
        if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9') || code == '-' ||
            code == '_')
            name += static_cast<char>(code);
        else if (code >= 'a' && code <= 'z')
            name += static_cast<char>(code - 'a' + 'A');
        else if (code >= 0x410 && code <= 0x44F)
            name += Cyrillic[(code - 0x410) % 32];
        else if (code == 0x401 || code == 0x451)
            name += 'E';
        else if (code == 0x406 || code == 0x456)
            name += 'I';
        else if (name.empty() || name.back() != '_')
            name += '_';
    }
    const size_t first = name.find_first_not_of('_');
    if (first == std::string::npos)
        return "CURVE";
    return name.substr(first, name.find_last_not_of('_') - first + 1);
}

// Free text for a field of a header line: one line, and no colon to be taken for the one before
// the description.
std::string OneLine(std::string_view text, bool noColon) {
    std::string line;
    for (char c : text)
        line += static_cast<unsigned char>(c) < 0x20 ? ' ' : noColon && c == ':' ? ';' : c;
    const size_t first = line.find_first_not_of(' ');
    return first == std::string::npos ? ""
                                      : line.substr(first, line.find_last_not_of(' ') - first + 1);
}

std::string SafeUnit(std::string_view unit) {
    std::string safe = OneLine(unit, true);
    std::replace(safe.begin(), safe.end(), ' ', '_');
    return safe;
}

std::string Shortest(double value) {
    char buffer[32];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

// The step in the fewest digits that still places every depth, within a millionth of the step,
// at first + index × step; none when the depths are not evenly spaced.
std::optional<std::string> EvenStep(const std::vector<double>& depths) {
    if (depths.size() < 2)
        return std::nullopt;
    const double step = (depths.back() - depths.front()) / static_cast<double>(depths.size() - 1);
    if (!(step > 0) || !std::isfinite(step))
        return std::nullopt;
    for (size_t i = 0; i < depths.size(); ++i)
        if (std::abs(depths[i] - (depths.front() + static_cast<double>(i) * step)) > step * 1e-6)
            return std::nullopt;
    char buffer[64];
    for (int precision = 1; precision <= 17; ++precision) {
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, step,
                                       std::chars_format::general, precision)
                             .ptr;
        double read = 0;
        std::from_chars(buffer, end, read);
        if (std::abs(read - step) <= step * 1e-9)
            return std::string(buffer, end);
    }
    return Shortest(step);
}

// Characters of UTF-8 text, for alignment.
size_t Width(const std::string& text) {
    return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

std::string PadLeft(const std::string& text, size_t width) {
    const size_t has = Width(text);
    return has >= width ? text : std::string(width - has, ' ') + text;
}

std::string PadRight(const std::string& text, size_t width) {
    const size_t has = Width(text);
    return has >= width ? text : text + std::string(width - has, ' ');
}

struct HeaderRow {
    std::string Mnemonic, Unit, Data, Description;
};

void AppendSection(std::string& out, const char* title, const std::vector<HeaderRow>& rows) {
    size_t mnemonic = 4, unit = 0, data = 0;
    for (const HeaderRow& row : rows) {
        mnemonic = std::max(mnemonic, Width(row.Mnemonic));
        unit = std::max(unit, Width(row.Unit));
        data = std::max(data, Width(row.Data));
    }
    out += title;
    out += LineEnd;
    for (const HeaderRow& row : rows) {
        out += ' ' + PadRight(row.Mnemonic, mnemonic) + '.' + PadRight(row.Unit, unit) + ' ' +
               PadLeft(row.Data, data) + " : " + row.Description;
        while (out.back() == ' ')
            out.pop_back();
        out += LineEnd;
    }
}

// The rows of ~A: the union of the curves' depths, ascending; a depth that a curve holds k times
// takes k rows. Values[c][row] is curve c's value there, or none.
struct Table {
    std::vector<double> Depths;
    std::vector<std::vector<std::optional<double>>> Values;
};

Table Union(const LasToWrite& las) {
    std::vector<arofcomplexM> sorted;
    for (const LasCurveToWrite& curve : las.Curves) {
        arofcomplexM points;
        if (curve.Points)
            for (const auto& point : *curve.Points)
                if (std::isfinite(point.first) && point.first != MissingValue)
                    points.push_back(point);
        std::stable_sort(points.begin(), points.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        sorted.push_back(std::move(points));
    }
    Table table;
    table.Values.resize(sorted.size());
    std::vector<size_t> next(sorted.size(), 0);
    for (;;) {
        std::optional<double> depth;
        for (size_t c = 0; c < sorted.size(); ++c)
            if (next[c] < sorted[c].size() && (!depth || sorted[c][next[c]].first < *depth))
                depth = sorted[c][next[c]].first;
        if (!depth)
            return table;
        std::vector<size_t> runs(sorted.size(), 0);
        size_t rows = 0;
        for (size_t c = 0; c < sorted.size(); ++c) {
            while (next[c] + runs[c] < sorted[c].size() &&
                   sorted[c][next[c] + runs[c]].first == *depth)
                ++runs[c];
            rows = std::max(rows, runs[c]);
        }
        for (size_t r = 0; r < rows; ++r) {
            table.Depths.push_back(*depth);
            for (size_t c = 0; c < sorted.size(); ++c) {
                std::optional<double> value;
                if (r < runs[c]) {
                    const double v = sorted[c][next[c] + r].second;
                    if (std::isfinite(v) && v != MissingValue)
                        value = v;
                }
                table.Values[c].push_back(value);
            }
        }
        for (size_t c = 0; c < sorted.size(); ++c)
            next[c] += runs[c];
    }
}

double ChooseNull(const Table& table) {
    std::set<double> written(table.Depths.begin(), table.Depths.end());
    for (const auto& column : table.Values)
        for (const auto& value : column)
            if (value)
                written.insert(*value);
    double power = 1000;
    while (written.count(0.75 - power)) // -999.25, -9999.25, -99999.25, ...
        power *= 10;
    return 0.75 - power;
}

} // namespace

std::vector<std::string> LasMnemonics(const std::vector<std::string>& labels) {
    std::set<std::string> taken = {"DEPT"};
    std::vector<std::string> names;
    for (const std::string& label : labels) {
        const std::string base = SafeMnemonic(label);
        std::string name = base;
        for (int k = 2; !taken.insert(name).second; ++k)
            name = base + "_" + std::to_string(k);
        names.push_back(name);
    }
    return names;
}

std::string LasText(const LasToWrite& las) {
    const Table table = Union(las);
    const double null = ChooseNull(table);
    const std::string depthUnit = SafeUnit(las.DepthUnit);
    const std::string first = table.Depths.empty() ? "0" : Shortest(table.Depths.front());
    const std::string last = table.Depths.empty() ? "0" : Shortest(table.Depths.back());
    std::string out;
    AppendSection(out, "~VERSION INFORMATION",
                  {{"VERS", "", "2.0", "CWLS LOG ASCII STANDARD - VERSION 2.0"},
                   {"WRAP", "", "NO", "ONE LINE PER DEPTH STEP"}});
    AppendSection(out, "~WELL INFORMATION",
                  {{"STRT", depthUnit, first, "START DEPTH"},
                   {"STOP", depthUnit, last, "STOP DEPTH"},
                   {"STEP", depthUnit, EvenStep(table.Depths).value_or("0"), "STEP"},
                   {"NULL", "", Shortest(null), "NULL VALUE"},
                   {"COMP", "", "", "COMPANY"},
                   {"WELL", "", OneLine(las.Well, false), "WELL"},
                   {"FLD", "", "", "FIELD"},
                   {"LOC", "", "", "LOCATION"},
                   {"SRVC", "", "", "SERVICE COMPANY"},
                   {"DATE", "", "", "LOG DATE"},
                   {"UWI", "", "", "UNIQUE WELL ID"}});
    std::vector<std::string> labels;
    for (const LasCurveToWrite& curve : las.Curves)
        labels.push_back(curve.Label);
    const std::vector<std::string> mnemonics = LasMnemonics(labels);
    std::vector<HeaderRow> curves = {{"DEPT", depthUnit, "", "DEPTH"}};
    for (size_t c = 0; c < las.Curves.size(); ++c)
        curves.push_back(
            {mnemonics[c], SafeUnit(las.Curves[c].Unit), "", OneLine(las.Curves[c].Label, true)});
    AppendSection(out, "~CURVE INFORMATION", curves);

    out += "~A DEPT";
    for (const std::string& mnemonic : mnemonics)
        out += ' ' + mnemonic;
    out += LineEnd;
    // Each column right-aligned to its widest number.
    const std::string nullText = Shortest(null);
    const auto text = [&](const std::optional<double>& value) {
        return value ? Shortest(*value) : nullText;
    };
    std::vector<size_t> widths(table.Values.size() + 1, 0);
    for (double depth : table.Depths)
        widths[0] = std::max(widths[0], Shortest(depth).size());
    for (size_t c = 0; c < table.Values.size(); ++c)
        for (const auto& value : table.Values[c])
            widths[c + 1] = std::max(widths[c + 1], text(value).size());
    for (size_t row = 0; row < table.Depths.size(); ++row) {
        out += ' ' + PadLeft(Shortest(table.Depths[row]), widths[0]);
        for (size_t c = 0; c < table.Values.size(); ++c)
            out += ' ' + PadLeft(text(table.Values[c][row]), widths[c + 1]);
        out += LineEnd;
    }
    return out;
}

FileStatus WriteLasFile(const std::string& path, const LasToWrite& las) {
    return WriteFileAtomically(path, LasText(las));
}

} // namespace kalvero
