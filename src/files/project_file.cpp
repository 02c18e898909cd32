// Project file (".crt"): three lines per entry, written with CR LF.
//   100_0.txt                                          data-file line
//   100.0                                              label line
//   100.0000 3.00 2 0 0 0 0  0.00000000000000E+0000    numbers line
// Numbers line: position, percent, kind, norm type, data index, curve colour, logarithmic flag and
// position from surface. A reader takes at least seven numbers; with nine or more the ninth is the
// position from surface. A line too short to hold the kind leaves it to the data file.
//
// Data file (".txt"): lines of four numbers, read in pairs. The first line of a pair adds a curve
// point (first, second number); the second adds a point and a layer (bottom depth, colour,
// pattern from the first, third and fourth number). A borehole writes two lines per layer:
//   0 1 255 0                                          top of layer 1 (then the previous bottom)
//    5.00000000000000E+0000 1 255 0                    its bottom
// A carotage entry writes one line per point:
//    0.00000000000000E+0000  1.00000000000000E+0001 0 0
// A file with a NUL byte in its first 64 KiB is no data file: it is passed over like a missing one.
#include "files/project_file.h"

#include "files/side_file.h"

#include "files/atomic_write.h"
#include "files/line_reader.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <new>
#include <string_view>

#include <sys/stat.h>

namespace kalvero {

namespace {

void AppendInteger(std::string& out, long long value) {
    out += std::to_string(value);
}

// A file name may have 255 bytes. A data-file name adds ".txt" to its base, and a clash suffix
// ("_" and up to ten digits); a plain position text longer than what remains gives way to the
// exponent form.
constexpr size_t MaxPlainNameLength = 255 - 4 - 11;

// A field of the numbers line with NumberToText(extra, 1, value). NumberToText shows the missing
// marker as "*", which a reader drops from the line, moving every later number into the field
// before it; the marker's own digits read back as the marker.
std::string NumberField(int extra, double value) {
    if (value == MissingValue)
        return std::to_string(static_cast<long long>(MissingValue)) + '.' +
               std::string(static_cast<size_t>(extra) + 1, '0');
    return NumberToText(extra, 1, value);
}

std::string Lowered(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

bool SameFolder(const std::string& a, const std::string& b) {
    struct stat first {
    }, second{};
    return ::stat(OpenableFolder(a).c_str(), &first) == 0 &&
           ::stat(OpenableFolder(b).c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

// The project file must not take the place of one of its own data files (it would be written
// over it, and the entry read back empty): neither under its name nor where its link leads.
// Names are compared without case, as some file systems do.
FileStatus TakenByADataFile(const std::string& projectFile, const std::vector<std::string>& names) {
    std::vector<std::string> places{Lowered(FileNameOf(projectFile))};
    const std::string reached = FollowLinks(projectFile);
    if (reached != projectFile && SameFolder(FolderOf(reached), FolderOf(projectFile)))
        places.push_back(Lowered(FileNameOf(reached)));
    for (const std::string& name : names)
        for (const std::string& place : places)
            if (place.size() == name.size() && Lowered(name) == place)
                return FileError{"write", projectFile,
                                 "one of the project's data files has this name; choose another "
                                 "name for the project file"};
    return std::nullopt;
}

} // namespace

std::string BaseNameForPosition(double horizontalPosition) {
    std::string name = NumberToText(0, 1, horizontalPosition);
    // Far out (from about 1e238, and below about 1e-238) the plain text would make a name longer
    // than file systems allow: the exponent form is short, and its "E" keeps it apart from every
    // plain name. It is the form of the position as the numbers line keeps it, so that a project
    // read back and saved again keeps its names.
    if (name.size() > MaxPlainNameLength) {
        const double kept = TextToNumber(NumberField(3, horizontalPosition), true, 0, 0);
        name.clear();
        AppendExponentForm(name, kept);
        name.erase(0, name.find_first_not_of(' '));
    }
    for (char& c : name)
        if (c == '.')
            c = '_';
    return name;
}

std::string UniqueNames::Take(const std::string& base, const std::string& extension) {
    std::string name = base + extension;
    if (Taken.insert(name).second)
        return name;
    unsigned long long& n = NextSuffix.try_emplace(name, 2).first->second;
    do
        name = base + "_" + std::to_string(n++) + extension;
    while (!Taken.insert(name).second);
    return name;
}

std::vector<std::string> DataFileNames(const Section& section) {
    std::vector<std::string> names;
    UniqueNames unique;
    for (const carotagedata& entry : section.Boreholes)
        names.push_back(unique.Take(BaseNameForPosition(entry.HorizontalPosition), ".txt"));
    return names;
}

std::string NumbersLine(const carotagedata& entry) {
    std::string line = NumberField(3, entry.HorizontalPosition);
    line += ' ';
    line += NumberField(1, entry.Percent);
    for (long long value :
         {static_cast<long long>(entry.Kind), static_cast<long long>(entry.NormType),
          static_cast<long long>(entry.DataIndex), static_cast<long long>(entry.CurveColor),
          static_cast<long long>(entry.Logarithmic ? 1 : 0)}) {
        line += ' ';
        AppendInteger(line, value);
    }
    line += ' ';
    AppendExponentForm(line, entry.PositionFromSurface);
    return line;
}

void WriteDataFile(const carotagedata& entry, FileText& out) {
    std::string& text = out.Block;
    if (entry.IsCarotage()) {
        for (const auto& [depth, value] : entry.Points) {
            AppendExponentForm(text, depth);
            text += ' ';
            AppendExponentForm(text, value);
            text += " 0 0\r\n";
            out.Spill();
        }
        return;
    }
    const size_t layers = std::min({entry.Z.size(), entry.C.size(), entry.P.size()});
    std::string fill;
    for (size_t k = 0; k < layers; ++k) {
        fill = " 1 " + std::to_string(entry.C[k]) + ' ' + std::to_string(entry.P[k]) + "\r\n";
        if (k == 0)
            text += '0';
        else
            AppendExponentForm(text, entry.Z[k - 1]);
        text += fill;
        AppendExponentForm(text, entry.Z[k]);
        text += fill;
        out.Spill();
    }
}

FileStatus WriteProject(const Section& section, const std::string& projectFile, std::string* notice,
                        const SaveOptions& options) {
    if (notice)
        notice->clear();
    try {
        const std::string folder = FolderOf(projectFile);
        const std::vector<std::string> names = DataFileNames(section);
        if (FileStatus clash = TakenByADataFile(projectFile, names))
            return clash;
        AtomicFileSet files(options);
        for (size_t i = 0; i < names.size(); ++i) {
            const carotagedata& entry = section.Boreholes[i];
            if (FileStatus error = files.Stage(
                    folder + names[i], [&entry](FileText& out) { WriteDataFile(entry, out); }))
                return error;
        }
        const auto writeProject = [&](FileText& out) {
            for (size_t i = 0; i < names.size(); ++i) {
                const carotagedata& entry = section.Boreholes[i];
                out.Block += names[i] + "\r\n";
                out.Block += NumberToText(0, 1, entry.HorizontalPosition) + "\r\n";
                out.Block += NumbersLine(entry) + "\r\n";
                out.Spill();
            }
        };
        // The side file goes before the project file, so that a project file in place always has
        // its side file in place too. One with nothing to keep is removed, unless it is one this
        // program could not read (which is left alone).
        const std::string sidePath = SideFilePath(projectFile);
        if (!SideFileHoldsNothing(section)) {
            if (FileStatus error = files.Stage(sidePath, [&section](FileText& out) {
                    out.Block = SideFileText(section);
                    out.Drain();
                }))
                return error;
        } else if (!section.SideFileUnread && Exists(sidePath)) {
            if (FileStatus error = files.StageRemoval(sidePath))
                return error;
        }
        if (FileStatus error = files.Stage(projectFile, writeProject, LinkUse::WriteThrough))
            return error;
        FileStatus result = files.Commit();
        if (notice)
            *notice = files.Notice();
        return result;
    } catch (const std::bad_alloc&) {
        return FileError{"write", projectFile, NotEnoughMemory};
    }
}

} // namespace kalvero
