#include "files/side_file.h"

#include "files/atomic_write.h"
#include "files/line_reader.h"
#include "files/save_steps.h"
#include "model/markers.h"
#include "model/numbers.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <new>
#include <set>
#include <unordered_set>
#include <vector>

namespace kalvero {

namespace {

constexpr std::string_view FirstLine = "Kalvero 1";
constexpr std::string_view Header = "Kalvero ";

// A tab or a line end inside a name would split its line: written as a blank.
std::string Field(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c == '\t' || c == '\r' || c == '\n')
            c = ' ';
    return out;
}

std::string Number(double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::vector<std::string_view> Split(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t start = 0;
    for (size_t tab; (tab = line.find('\t', start)) != std::string_view::npos; start = tab + 1)
        fields.push_back(line.substr(start, tab - start));
    fields.push_back(line.substr(start));
    return fields;
}

template <typename T> bool ReadWhole(std::string_view text, T& value) {
    if (text.empty())
        return false;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return result.ec == std::errc() && result.ptr == end;
}

bool ReadDepth(std::string_view text, double& value) {
    return ReadWhole(text, value) && std::isfinite(value);
}

// An entry's name that the project file cannot keep: its label line holds the position, and
// reading takes that as the name. Names that read as a number are such position labels, and an
// entry made in the window has none.
bool KeepsOwnName(const carotagedata& entry) {
    double number = 0;
    return !entry.Name.empty() && entry.Name != NumberToText(0, 1, entry.HorizontalPosition) &&
           !ConvertItem(entry.Name, number);
}

class Reader {
public:
    explicit Reader(Section& section) : S(section) {}

    void Line(std::string_view line, size_t number) {
        if (line.empty())
            return;
        const std::vector<std::string_view> f = Split(line);
        const std::string_view kind = f[0];
        const char* problem = nullptr;
        if (kind == "horizon")
            problem = HorizonLine(f);
        else if (kind == "marker")
            problem = MarkerLine(f);
        else if (kind == "flatten")
            problem = FlattenLine(f, number);
        else if (kind == "unit")
            problem = UnitLine(f);
        else if (kind == "fillname")
            problem = FillNameLine(f);
        else if (kind == "figure")
            problem = FigureLine(f);
        else if (kind == "name")
            problem = NameLine(f);
        else
            S.UnknownSideLines.emplace_back(line);
        if (problem)
            Bad(number, problem);
    }

    void Bad(size_t number, const char* problem) {
        if (Result.BadLines++ == 0) {
            Result.FirstBadLine = number;
            Result.Problem = problem;
        }
    }

    // Called once every line is read.
    SideFileRead Finish() {
        for (auto& [entry, marker] : Markers)
            S.Boreholes[entry].Markers.push_back(std::move(marker));
        AddMissingHorizons(S);
        if (!Flatten.empty()) {
            if (FindHorizon(S.Horizons, Flatten))
                S.FlattenOn = Flatten;
            else
                Bad(FlattenLineNumber, "it flattens on a horizon that the file does not hold");
        }
        return Result;
    }

private:
    const char* HorizonLine(const std::vector<std::string_view>& f) {
        Horizon h;
        int span = 0;
        if (f.size() != 8)
            return "a horizon line has 8 fields";
        h.Name = std::string(f[1]);
        if (!IsHorizonName(h.Name))
            return "a horizon's name is empty or holds control characters";
        if (!ReadWhole(f[2], h.LineColor) || !ReadWhole(f[3], h.Style) ||
            !ReadWhole(f[4], h.Width) || !ReadWhole(f[5], h.FillPattern) ||
            !ReadWhole(f[6], h.FillColor) || !ReadWhole(f[7], span))
            return "a field of a horizon line is not a whole number";
        if (h.Style < 0 || h.Style > 2)
            return "a horizon's line style is not 0, 1 or 2";
        if (h.Width < 1 || h.Width > 100)
            return "a horizon's line width is not 1 to 100 pixels";
        if (h.FillPattern < -1)
            return "a horizon's fill pattern is below -1";
        if (span != 0 && span != 1)
            return "a horizon's span is not 0 or 1";
        h.Span = span == 1;
        if (!Names.insert(h.Name).second)
            return "a horizon is named twice";
        S.Horizons.push_back(std::move(h));
        return nullptr;
    }

    const char* MarkerLine(const std::vector<std::string_view>& f) {
        size_t entry = 0;
        Marker marker;
        if (f.size() != 4)
            return "a marker line has 4 fields";
        if (!ReadWhole(f[1], entry) || entry >= S.Boreholes.size())
            return "a marker names an entry the project does not have";
        marker.Name = std::string(f[2]);
        if (!IsHorizonName(marker.Name))
            return "a marker's horizon name is empty or holds control characters";
        if (!ReadDepth(f[3], marker.Depth))
            return "a marker's depth is not a number";
        if (!Held.insert({entry, marker.Name}).second)
            return "an entry holds a marker of one horizon twice";
        Markers.emplace_back(entry, std::move(marker));
        return nullptr;
    }

    const char* NameLine(const std::vector<std::string_view>& f) {
        size_t entry = 0;
        if (f.size() != 3 || !ReadWhole(f[1], entry) || entry >= S.Boreholes.size())
            return "a name line names an entry the project does not have";
        if (f[2].empty())
            return "an entry's name is empty";
        S.Boreholes[entry].Name = std::string(f[2]);
        return nullptr;
    }

    const char* FlattenLine(const std::vector<std::string_view>& f, size_t number) {
        if (f.size() != 2 || f[1].empty())
            return "a flatten line names one horizon";
        Flatten = std::string(f[1]);
        FlattenLineNumber = number;
        return nullptr;
    }

    const char* UnitLine(const std::vector<std::string_view>& f) {
        if (f.size() != 2 || (f[1] != "m" && f[1] != "ft"))
            return "the unit is not m or ft";
        S.Unit = std::string(f[1]);
        return nullptr;
    }

    const char* FillNameLine(const std::vector<std::string_view>& f) {
        Fill fill;
        if (f.size() != 4 || !ReadWhole(f[1], fill.PatternCode) || !ReadWhole(f[2], fill.Color))
            return "a fill name line has a pattern, a colour and a name";
        if (f[3].empty())
            return "a fill name is empty";
        S.LegendNames[fill] = std::string(f[3]);
        return nullptr;
    }

    const char* FigureLine(const std::vector<std::string_view>& f) {
        if (f.size() != 3 || f[1].empty())
            return "a figure line has a name and a value";
        S.FigureOptions.emplace_back(f[1], f[2]);
        return nullptr;
    }

    Section& S;
    SideFileRead Result;
    std::unordered_set<std::string> Names;
    std::set<std::pair<size_t, std::string>> Held;
    std::vector<std::pair<size_t, Marker>> Markers;
    std::string Flatten;
    size_t FlattenLineNumber = 0;
};

void ClearSideContent(Section& section) {
    section.Horizons.clear();
    section.FlattenOn.clear();
    section.Unit = "m";
    section.LegendNames.clear();
    section.FigureOptions.clear();
    section.UnknownSideLines.clear();
    for (carotagedata& entry : section.Boreholes)
        entry.Markers.clear();
}

template <typename Lines> SideFileRead ReadLinesInto(Section& section, Lines&& next) {
    ClearSideContent(section);
    Reader reader(section);
    std::string_view line;
    size_t number = 0;
    bool first = true;
    while (next(line)) {
        ++number;
        if (first) {
            first = false;
            if (line.starts_with("\xEF\xBB\xBF"))
                line.remove_prefix(3);
            unsigned version = 0;
            if (!line.starts_with(Header) || !ReadWhole(line.substr(Header.size()), version) ||
                version == 0) {
                reader.Bad(number, "its first line is not \"Kalvero 1\"");
                return reader.Finish();
            }
            continue;
        }
        reader.Line(line, number);
    }
    return reader.Finish();
}

} // namespace

std::string SideFilePath(const std::string& projectFile) {
    const size_t dot = projectFile.size() >= 4 ? projectFile.size() - 4 : std::string::npos;
    if (dot != std::string::npos && projectFile[dot] == '.' &&
        (projectFile[dot + 1] | 0x20) == 'c' && (projectFile[dot + 2] | 0x20) == 'r' &&
        (projectFile[dot + 3] | 0x20) == 't' && dot > 0 && projectFile[dot - 1] != '/')
        return projectFile.substr(0, dot) + ".kalvero";
    return projectFile + ".kalvero";
}

bool SideFileHoldsNothing(const Section& section) {
    if (!section.Horizons.empty() || !section.FlattenOn.empty() || section.Unit != "m" ||
        !section.LegendNames.empty() || !section.FigureOptions.empty() ||
        !section.UnknownSideLines.empty())
        return false;
    for (const carotagedata& entry : section.Boreholes)
        if (!entry.Markers.empty() || KeepsOwnName(entry))
            return false;
    return true;
}

std::string SideFileText(const Section& section) {
    std::string text(FirstLine);
    text += "\r\n";
    for (const Horizon& h : section.Horizons)
        text += "horizon\t" + Field(h.Name) + '\t' + std::to_string(h.LineColor) + '\t' +
                std::to_string(h.Style) + '\t' + std::to_string(h.Width) + '\t' +
                std::to_string(h.FillPattern) + '\t' + std::to_string(h.FillColor) + '\t' +
                (h.Span ? "1" : "0") + "\r\n";
    for (size_t i = 0; i < section.Boreholes.size(); ++i)
        for (const Marker& m : section.Boreholes[i].Markers)
            text += "marker\t" + std::to_string(i) + '\t' + Field(m.Name) + '\t' + Number(m.Depth) +
                    "\r\n";
    for (size_t i = 0; i < section.Boreholes.size(); ++i)
        if (KeepsOwnName(section.Boreholes[i]))
            text += "name\t" + std::to_string(i) + '\t' + Field(section.Boreholes[i].Name) + "\r\n";
    if (!section.FlattenOn.empty())
        text += "flatten\t" + Field(section.FlattenOn) + "\r\n";
    if (section.Unit != "m")
        text += "unit\t" + Field(section.Unit) + "\r\n";
    for (const auto& [fill, name] : section.LegendNames)
        text += "fillname\t" + std::to_string(fill.PatternCode) + '\t' +
                std::to_string(fill.Color) + '\t' + Field(name) + "\r\n";
    for (const auto& [key, value] : section.FigureOptions)
        text += "figure\t" + Field(key) + '\t' + Field(value) + "\r\n";
    for (const std::string& line : section.UnknownSideLines)
        text += line + "\r\n";
    return text;
}

SideFileRead ApplySideFileText(Section& section, std::string_view text) {
    size_t start = 0;
    return ReadLinesInto(section, [&](std::string_view& line) {
        if (start >= text.size())
            return false;
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        line = text.substr(start, end - start);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        start = end + 1;
        return true;
    });
}

void ReadSideFile(Section& section, const std::string& projectFile, std::string& warning) {
    warning.clear();
    const std::string path = SideFilePath(projectFile);
    section.SideFileUnread = false;
    if (!Exists(path)) {
        ClearSideContent(section);
        return;
    }
    const auto unread = [&](const FileError& error) {
        ClearSideContent(section);
        // A save leaves a side file it could not read alone, unless the section gains something
        // of its own to keep there.
        section.SideFileUnread = true;
        warning = "The markers and horizons beside the project could not be read: " + error.Text() +
                  "; the file is left as it is";
    };
    try {
        LineReader reader(path);
        if (reader.Status())
            return unread(*reader.Status());
        if (reader.HoldsNoText())
            return unread(FileError{"read", path, "it holds no text"});
        const SideFileRead read =
            ReadLinesInto(section, [&](std::string_view& line) { return reader.Next(line); });
        if (reader.Status())
            return unread(*reader.Status());
        if (read.FirstBadLine == 1)
            return unread(FileError{"read", path, read.Problem});
        if (read.BadLines)
            warning = std::to_string(read.BadLines) + (read.BadLines == 1 ? " line" : " lines") +
                      " of \"" + path + "\" could not be read and " +
                      (read.BadLines == 1 ? "was" : "were") + " skipped (line " +
                      std::to_string(read.FirstBadLine) + ": " + read.Problem + ")";
    } catch (const std::bad_alloc&) {
        unread(FileError{"read", path, NotEnoughMemory});
    }
}

} // namespace kalvero
