// LAS files, read in one pass over their lines:
//   file      = { line }, a LF, CR LF or lone CR ending each; a UTF-8 or UTF-16 byte order mark
//               may come first, a Ctrl+Z last
//   line      = blank | "#" comment | "~" section title | header line | data line
//   title     = "~" name: V, W, C, P, O, A by their first letter, or a LAS 3.0 name such as
//               "Log_Definition", "Log_Data", "Log_Parameter" (other "*_Data" sets are listed)
//   header    = MNEM "." UNIT blank DATA ":" DESCRIPTION        in ~V, ~W, ~C and ~P
//               e.g.  STRT.M   1500.0 : First depth
//   data line = value { delimiter value }                      in ~A, the depth first
//               e.g.  1500.0   71.25  -999.25
// The ~V lines VERS, WRAP (YES: the depth alone on a line, its values on the lines after it) and
// DLM (LAS 3.0: SPACE, TAB or COMMA) and the ~W line NULL say how to read the data. Whatever
// departs from this is read as sensibly as it can be and told in a warning with its line.
#include "files/las_parser.h"

#include "files/las_lines.h"

namespace kalvero {

namespace {

// Individual warnings listed; a file with more (a header of garbage) gets their count instead.
constexpr size_t MostWarnings = 200;

} // namespace

namespace las {

LasParser::LasParser(const LasReadOptions& options, const LasFile* seed)
    : Options(options), Seed(seed) {}

void LasParser::Warn(size_t line, std::string text) {
    if (Warnings.size() < MostWarnings)
        Warnings.push_back({line, std::move(text)});
    else
        ++WarningsLeftOut;
}

void LasParser::SampleHeader(std::string_view line) {
    constexpr size_t Most = 1 << 20;
    if (HeaderSample.size() < Most) {
        HeaderSample.append(line.substr(0, Most - HeaderSample.size()));
        HeaderSample += '\n';
    }
}

void LasParser::Line(std::string_view line, size_t number, bool cut, uint64_t remainingBytes) {
    if (cut)
        CutLines.Add(number, [] {
            return "the line is longer than " + std::to_string(LasLines::MaxLineLength >> 20) +
                   " MiB: the rest of it is left out";
        });
    if (!line.empty() && line.back() == '\x1a') {
        while (!line.empty() && line.back() == '\x1a')
            line.remove_suffix(1);
        ControlZ.Add(number, [] { return std::string("an end-of-file mark (Ctrl+Z), ignored"); });
        if (Trim(line).empty())
            return;
    }
    const std::string_view text = Trim(line);
    if (text.empty()) {
        if (Current == SectionKind::Data && Data)
            Data->Blank(number);
        else if (Current == SectionKind::Other)
            OtherLines.emplace_back();
        else if (InSection && Current != SectionKind::UnreadData && Current != SectionKind::Custom)
            HeaderBlanks.Add(number, [] { return std::string("a blank line, skipped"); });
        return;
    }
    if (text.front() == '~') {
        SampleHeader(text);
        StartSection(text.substr(1), number, remainingBytes);
        return;
    }
    if (!InSection) {
        if (text.front() != '#')
            BeforeSections.Add(number, [] {
                return std::string("text before the first section (\"~V\"), skipped");
            });
        return;
    }
    if (text.front() == '#') {
        if (Current == SectionKind::Data && Data)
            Data->Comment(number);
        return;
    }
    switch (Current) {
    case SectionKind::Data:
        if (Data)
            Data->Line(line, number);
        return;
    case SectionKind::Other:
        SampleHeader(text);
        OtherLines.emplace_back(line);
        return;
    case SectionKind::UnreadData:
    case SectionKind::Custom:
        return;
    default:
        SampleHeader(text);
        HeaderItem(text, number);
    }
}

void LasParser::StartSection(std::string_view title, size_t number, uint64_t remainingBytes) {
    const SectionKind kind = KindOfSection(title);
    if (!InSection)
        FirstSection = number;
    InSection = true;
    const std::string name(Trim(title));
    const auto again = [&](bool& seen, const char* what) {
        if (seen)
            Warn(number, std::string("a second ") + what + " section: its lines are read too");
        seen = true;
    };
    Current = kind;
    switch (kind) {
    case SectionKind::Version:
        if (number != FirstSection)
            Warn(number, "~V is not the first section");
        again(SeenVersion, "~V");
        return;
    case SectionKind::Well:
        again(SeenWell, "~W");
        return;
    case SectionKind::Curves:
        again(SeenCurves, "curve");
        return;
    case SectionKind::Data:
        if (!DataStarted) {
            StartData(number, remainingBytes);
            return;
        }
        Warn(number, "a second data section (~" + name + "), not read");
        break;
    case SectionKind::UnreadData:
        Warn(number, "the section ~" + name + " holds data of another kind, not read");
        break;
    case SectionKind::Custom:
        Warn(number, "the section ~" + name + " is of no standard kind, not read");
        break;
    default:
        return;
    }
    Current = SectionKind::UnreadData;
    File.UnreadSections.push_back({name, number});
}

void LasParser::StartData(size_t number, uint64_t remainingBytes) {
    DataStarted = true;
    const LasFile& header = Seed ? *Seed : File;
    DataSetup setup;
    setup.Columns = header.Curves.size();
    setup.Null = header.Null;
    setup.Delimiter = header.Delimiter;
    setup.Wrap = header.Wrap;
    setup.TextBytes = remainingBytes;
    setup.KeepAll = Options.Values == LasValues::All;
    if (Options.Values == LasValues::Chosen)
        setup.Chosen = Options.Chosen;
    if (setup.Columns == 0)
        Warn(number, "the data comes before any curve definition: its columns are counted on "
                     "its first line");
    Data = std::make_unique<LasData>(std::move(setup));
}

void LasParser::HeaderItem(std::string_view text, size_t number) {
    const HeaderLine h = SplitHeaderLine(text, Current == SectionKind::Curves);
    if (h.NotHeader) {
        Warn(number, "no header line (no point, no colon), skipped: \"" +
                         std::string(text.substr(0, 60)) + "\"");
        return;
    }
    LasItem item{std::string(h.Mnemonic), std::string(h.Unit), std::string(h.Data),
                 std::string(h.Description), number};
    if (h.NoPoint)
        Warn(number,
             "no point after the mnemonic: read as \"" + item.Mnemonic + "\" without a unit");
    if (h.NoColon && !h.NoPoint)
        Warn(number, "no colon before a description: the line has none");
    if (h.UnitWithBlank)
        Warn(number, "the unit \"" + item.Unit + "\" holds a blank: read as one unit");
    if (h.PointAsUnit)
        Warn(number, "the unit \".\" read as no unit");
    // Header lines after the data that change how it reads: the data is read again with them.
    const bool shapesData =
        Current == SectionKind::Curves ||
        (Current == SectionKind::Well && EqualNoCase(item.Mnemonic, "NULL")) ||
        (Current == SectionKind::Version &&
         (EqualNoCase(item.Mnemonic, "WRAP") || EqualNoCase(item.Mnemonic, "DLM")));
    if (DataStarted && shapesData) {
        SecondPass = !Seed;
        if (Seed && !LateHeader) {
            LateHeader = true;
            Warn(number, "a header line that says how to read the data comes after it: the data "
                         "is read with it");
        }
    }
    switch (Current) {
    case SectionKind::Version:
        VersionItem(item);
        File.VersionItems.push_back(std::move(item));
        return;
    case SectionKind::Well:
        WellItem(item);
        File.WellItems.push_back(std::move(item));
        return;
    case SectionKind::Parameters:
        File.Parameters.push_back(std::move(item));
        return;
    default:
        File.Curves.push_back({item.Mnemonic, item.Unit, item.Data, item.Description, {}, number});
    }
}

void LasParser::VersionItem(const LasItem& item) {
    if (EqualNoCase(item.Mnemonic, "VERS")) {
        File.Version = std::string(Trim(item.Data));
        if (const auto number = HeaderNumber(item.Data))
            File.VersionNumber = *number;
        else
            Warn(item.Line, "VERS \"" + File.Version + "\" is no number: read as LAS 2.0");
    } else if (EqualNoCase(item.Mnemonic, "WRAP")) {
        const std::string_view data = Trim(item.Data);
        File.Wrap = StartsNoCase(data, "Y");
        if (!StartsNoCase(data, "Y") && !StartsNoCase(data, "N"))
            Warn(item.Line, "WRAP \"" + std::string(data) + "\" is neither YES nor NO: read as NO");
    } else if (EqualNoCase(item.Mnemonic, "DLM")) {
        const std::string_view data = Trim(item.Data);
        if (EqualNoCase(data, "COMMA"))
            File.Delimiter = LasDelimiter::Comma;
        else if (EqualNoCase(data, "TAB"))
            File.Delimiter = LasDelimiter::Tab;
        else if (EqualNoCase(data, "SPACE") || EqualNoCase(data, "BLANK") || data.empty())
            File.Delimiter = LasDelimiter::Blank;
        else
            Warn(item.Line, "DLM \"" + std::string(data) +
                                "\" is none of SPACE, TAB and COMMA: "
                                "values are taken as blank-delimited");
    }
}

void LasParser::WellItem(const LasItem& item) {
    const auto number = [&](const char* what) {
        const auto value = HeaderNumber(item.Data);
        if (!value && !Trim(item.Data).empty())
            Warn(item.Line, std::string(what) + " \"" + std::string(Trim(item.Data)) +
                                "\" is no number, left unused");
        return value;
    };
    if (EqualNoCase(item.Mnemonic, "NULL")) {
        File.Null = number("NULL");
    } else if (EqualNoCase(item.Mnemonic, "STRT")) {
        Start = number("STRT");
        StartLine = item.Line;
        StartUnit = item.Unit;
    } else if (EqualNoCase(item.Mnemonic, "STOP")) {
        Stop = number("STOP");
        StopLine = item.Line;
    }
}

} // namespace las

FileStatus ReadLasFile(const std::string& path, const LasReadOptions& options, LasFile& file) {
    std::optional<LasFile> seed;
    for (;;) {
        las::LasLines lines(path, options.Encoding);
        if (lines.Status())
            return lines.Status();
        if (lines.PointCloud())
            return FileError{"read", path,
                             "a LAS point cloud (binary, it starts with \"LASF\"), not a well log"};
        if (lines.NoText())
            return FileError{"read", path, "no text: the file holds NUL bytes"};
        las::LasParser parser(options, seed ? &*seed : nullptr);
        std::string_view line;
        while (lines.Next(line))
            parser.Line(line, lines.LineNumber(), lines.LineCut(), lines.RemainingBytes());
        if (lines.Status())
            return lines.Status();
        LasFile result;
        if (const auto refusal = parser.Finish(lines.Transport(), result))
            return FileError{"read", path, *refusal};
        if (parser.NeedsSecondPass() && !seed) {
            seed = std::move(result);
            continue;
        }
        file = std::move(result);
        return {};
    }
}

} // namespace kalvero
