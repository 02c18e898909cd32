// kalvero-cli import-las and export-las: curves of a well log into a project as the window's
// import adds them, and a project's curve or group out as the window's export writes it.
#include "cli/commands.h"
#include "files/file_error.h"
#include "files/project_file.h"
#include "model/numbers.h"
#include "view/las_transfer.h"
#include "view/section_document.h"

#include <QGuiApplication>

#include <cstdio>

namespace kalvero {

namespace {

int UsageError(const std::string& problem) {
    std::fprintf(stderr, "kalvero-cli: %s\n\n%s", problem.c_str(), UsageText().c_str());
    return ExitUsage;
}

} // namespace

int RunImportLas(const CliArguments& args) {
    const std::string& project = args.Positional[0];
    const std::string& lasPath = args.Positional[1];
    if (args.Curves.empty())
        return UsageError("import-las needs at least one --curve MNEMONIC");
    auto gui = StartGui();
    SectionDocument doc;
    // A project that does not exist yet starts an empty section.
    if (IsExistingFile(project) || IsFolder(project)) {
        std::string notice;
        if (FileStatus error = doc.ReadProjectFile(project, {}, &notice))
            return Report(*error);
        PrintNotice(notice);
    }
    LasReadOptions headerOnly;
    headerOnly.Values = LasValues::None;
    LasFile header;
    if (FileStatus error = ReadLasFile(lasPath, headerOnly, header))
        return Report(*error);
    LasImportChoice choice;
    for (const std::string& mnemonic : args.Curves) {
        const std::optional<size_t> index = header.CurveIndex(mnemonic);
        if (!index)
            return UsageError("\"" + lasPath + "\" has no curve " + mnemonic);
        if (*index == 0)
            return UsageError(mnemonic + " is the depth of \"" + lasPath + "\", no curve to add");
        choice.Curves.push_back(*index);
    }
    choice.Position = doc.Model().HasCurrent() ? doc.Model().Current().HorizontalPosition : 0.0;
    if (const auto position = args.Values.find("--position"); position != args.Values.end()) {
        choice.Position = TextToNumber(position->second, true, 0, 0);
        if (choice.Position == MissingValue)
            return UsageError("malformed position \"" + position->second + "\"");
    }
    choice.KeepUnits = args.Flags.count("--keep-units") > 0;
    bool unknownUnit = false;
    if (FileStatus error = ImportLas(doc, lasPath, choice, &unknownUnit))
        return Report(*error);
    if (unknownUnit)
        std::fprintf(stderr,
                     "kalvero-cli: warning: the depth unit \"%s\" of \"%s\" is no length: depths "
                     "were kept as written\n",
                     header.DepthUnit.c_str(), lasPath.c_str());
    std::string notice;
    const FileStatus error = doc.WriteProjectFile(args.Positional[2], &notice);
    PrintNotice(notice);
    if (error)
        return Report(*error);
    return ExitOk;
}

int RunExportLas(const CliArguments& args) {
    Section section;
    if (FileStatus error = ReadProject(section, args.Positional[0]))
        return Report(*error);
    std::optional<size_t> entry;
    if (const auto given = args.Values.find("--entry"); given != args.Values.end()) {
        const double number = TextToNumber(given->second, false, 0, 0);
        if (number == MissingValue || number < 0 || number != static_cast<double>(size_t(number)))
            return UsageError("malformed entry number \"" + given->second + "\"");
        entry = static_cast<size_t>(number);
    } else {
        for (size_t i = 0; i < section.Boreholes.size() && !entry; ++i)
            if (section.Boreholes[i].IsCarotage())
                entry = i;
        if (!entry)
            return UsageError("\"" + args.Positional[0] + "\" holds no curve to export");
    }
    const std::vector<size_t> entries =
        LasExportEntries(section, *entry, args.Flags.count("--group") > 0);
    if (entries.empty())
        return UsageError("entry " + std::to_string(*entry) + " of \"" + args.Positional[0] +
                          "\" is no curve");
    if (FileStatus error = WriteLasFile(args.Positional[1], LasOfEntries(section, entries)))
        return Report(*error);
    return ExitOk;
}

} // namespace kalvero
