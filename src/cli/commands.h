#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class QGuiApplication;

namespace kalvero {

// Exit statuses of kalvero-cli.
inline constexpr int ExitOk = 0;
inline constexpr int ExitFileError = 1;
inline constexpr int ExitUsage = 2;

struct PixelSize {
    int Width = 0, Height = 0;
};

// The parsed command line. Parsing fails (a usage error) on an unknown command or option, a
// missing or extra argument, or a malformed size.
struct CliArguments {
    std::string Command;
    std::vector<std::string> Positional;
    std::optional<PixelSize> View; // dump --view
    std::optional<PixelSize> Size; // render, export-bitmaps --size
    std::optional<std::string> SectionFile;
    // The options a command reads itself (figure): the last value given of each, and the flags.
    std::map<std::string, std::string> Values;
    std::set<std::string> Flags;
    std::vector<std::string> Curves; // import-las --curve, each in the order given
};

std::optional<PixelSize> ParsePixelSize(const std::string& text);
// Returns an explanation on a usage error.
std::optional<std::string> ParseArguments(const std::vector<std::string>& args, CliArguments& out);

std::string UsageText();

struct FileError;
// Prints the error on standard error and gives the file-error exit status.
int Report(const FileError& error);
// Prints on standard error what was done to a save that an earlier program left unfinished, if
// anything.
void PrintNotice(const std::string& notice);

int RunDump(const CliArguments& args);
int RunSave(const CliArguments& args);
int RunRender(const CliArguments& args);
int RunExportBitmaps(const CliArguments& args);
int RunLasDump(const CliArguments& args);
int RunImportLas(const CliArguments& args);
int RunExportLas(const CliArguments& args);
int RunFigure(const CliArguments& args);

// For the commands that draw: Qt's Gui on the offscreen platform, and the project (with the
// section file, when given) opened as the window opens it on a chart of the given size. OpenAll
// returns an exit status on failure.
class SectionDocument;
std::unique_ptr<QGuiApplication> StartGui();
std::optional<int> OpenAll(SectionDocument& doc, const CliArguments& args, PixelSize size);
// --flatten NAME hangs the view on that horizon instead of the one the project keeps, --flatten
// none on none. Returns the usage-error status, after saying so, for a horizon the project does
// not have.
std::optional<int> ApplyFlatten(SectionDocument& doc, const CliArguments& args);

} // namespace kalvero
