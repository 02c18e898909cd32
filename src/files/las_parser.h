#pragma once

#include "files/las_data.h"
#include "files/las_file.h"
#include "files/las_header.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kalvero::las {

// One reading of a LAS file's lines, in order (see las_reader.cpp for the rules). A file whose
// data comes before the header lines that say how to read it (its curves, NULL, WRAP or DLM) is
// read twice: the second time with the first reading's header as `seed`.
class LasParser {
public:
    LasParser(const LasReadOptions& options, const LasFile* seed);

    void Line(std::string_view line, size_t number, bool cut, uint64_t remainingBytes);
    // Moves the result into `file`; returns why the file is refused, if it is.
    std::optional<std::string> Finish(LasEncoding transport, LasFile& file);
    bool NeedsSecondPass() const { return SecondPass; }

private:
    void StartSection(std::string_view title, size_t number, uint64_t remainingBytes);
    void StartData(size_t number, uint64_t remainingBytes);
    void HeaderItem(std::string_view line, size_t number);
    void VersionItem(const LasItem& item);
    void WellItem(const LasItem& item);
    void Warn(size_t line, std::string text);
    void SampleHeader(std::string_view line);

    // Finishing touches, in this order. ChooseEncoding turns the texts read so far into UTF-8 and
    // returns the encoding they were in.
    LasEncoding ChooseEncoding(LasEncoding transport);
    void NameCurves();
    void TakeLas3Formats();
    void SwapLas12WellItems();
    void CheckDepths();

    const LasReadOptions& Options;
    const LasFile* Seed;
    LasFile File; // filled as the lines come; its texts are raw bytes until ChooseEncoding
    SectionKind Current = SectionKind::Custom;
    bool InSection = false, SeenVersion = false, SeenWell = false, SeenCurves = false;
    bool DataStarted = false, SecondPass = false, LateHeader = false;
    size_t FirstSection = 0;
    std::optional<double> Start, Stop;
    size_t StartLine = 0, StopLine = 0;
    std::string StartUnit;
    std::unique_ptr<LasData> Data;
    std::vector<std::string> OtherLines;
    std::string HeaderSample; // the header's bytes, to tell their encoding
    std::vector<LasWarning> Warnings;
    size_t WarningsLeftOut = 0;
    Tally BeforeSections, HeaderBlanks, ControlZ, CutLines;
};

} // namespace kalvero::las
