#pragma once

#include "files/las_file.h"
#include "files/las_writer.h"
#include "view/section_document.h"

#include <string>
#include <vector>

namespace kalvero {

// What the user chose from a LAS file: which curves, where they go and how.
struct LasImportChoice {
    std::vector<size_t> Curves; // indices into LasFile::Curves, never 0 (the depth)
    double Position = 0;
    bool OneGroup = true;
    bool KeepUnits = false; // depths as the file writes them, not in metres
};

// The chosen curves of a file read with their values, as curves for the section: labelled with
// their mnemonics, depths in metres unless the units are kept. A depth unit that is no length
// leaves the depths as written; unknownUnit then tells so.
std::vector<SectionDocument::NewCurve> CurvesFromLas(const LasFile& file,
                                                     const std::vector<size_t>& curves,
                                                     bool keepUnits, bool* unknownUnit = nullptr);

// Reads the chosen curves of the file and adds them to the section as one step.
FileStatus ImportLas(SectionDocument& doc, const std::string& path, const LasImportChoice& choice,
                     bool* unknownUnit = nullptr);

// The entries of the section a LAS export of an entry writes: the entry alone, or every curve of
// its group (same data index), in list order.
std::vector<size_t> LasExportEntries(const Section& section, size_t entry, bool wholeGroup);

// The LAS 2.0 text of those entries: depths in metres, the well named after the first label.
LasToWrite LasOfEntries(const Section& section, const std::vector<size_t>& entries);

} // namespace kalvero
