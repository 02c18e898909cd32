// kalvero-cli figure: the section at true scales with its furniture, for a report or a wall.
#include "cli/commands.h"
#include "files/file_error.h"
#include "view/figure.h"
#include "view/figure_options.h"
#include "view/picture_export.h"
#include "view/section_document.h"

#include <QGuiApplication>

#include <charconv>
#include <cmath>
#include <cstdio>

namespace kalvero {

namespace {

const std::string* Value(const CliArguments& args, const std::string& option) {
    const auto found = args.Values.find(option);
    return found == args.Values.end() ? nullptr : &found->second;
}

// "1000" or "1:1000": the N of a scale 1:N, a positive number.
std::optional<double> ParseScale(std::string_view text) {
    if (text.substr(0, 2) == "1:")
        text.remove_prefix(2);
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size() || !(value > 0) ||
        !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Reads the figure's options over the settings, which keep what the command line does not give;
// an explanation when one is malformed.
std::optional<std::string> ReadOptions(const CliArguments& args, FigureSettings& settings,
                                       int& dpi) {
    for (const auto& [option, scale] : {std::pair{"--hscale", &settings.HorizontalScale},
                                        std::pair{"--vscale", &settings.VerticalScale}}) {
        if (const std::string* text = Value(args, option)) {
            if (!(*scale = ParseScale(*text)))
                return "malformed scale \"" + *text + "\" for " + option +
                       " (expected N or 1:N, e.g. 1000)";
        }
    }
    // A page given is portrait unless --landscape; without one the page kept with the project
    // stays as it was kept, turned by --landscape.
    const bool landscape = args.Flags.count("--landscape") > 0;
    if (const std::string* text = Value(args, "--page")) {
        if (!(settings.Page = PaperSizeFromName(*text)))
            return "unknown page size \"" + *text + "\" (A4, A3, A2, A1, A0, Letter or Tabloid)";
        settings.Landscape = landscape;
    } else if (landscape) {
        if (!settings.Page)
            return "--landscape turns the page given with --page";
        settings.Landscape = true;
    }
    if (const std::string* text = Value(args, "--dpi")) {
        const auto result = std::from_chars(text->data(), text->data() + text->size(), dpi);
        if (result.ec != std::errc() || result.ptr != text->data() + text->size() ||
            dpi < MinFigureDpi || dpi > MaxFigureDpi)
            return "malformed resolution \"" + *text + "\" for --dpi (a whole number from " +
                   std::to_string(MinFigureDpi) + " to " + std::to_string(MaxFigureDpi) + ")";
    }
    if (const std::string* text = Value(args, "--title"))
        settings.Title = QString::fromLocal8Bit(text->c_str());
    if (const std::string* text = Value(args, "--author"))
        settings.Author = QString::fromLocal8Bit(text->c_str());
    return std::nullopt;
}

int UsageError(const std::string& problem) {
    std::fprintf(stderr, "kalvero-cli: %s\n\n%s", problem.c_str(), UsageText().c_str());
    return ExitUsage;
}

} // namespace

int RunFigure(const CliArguments& args) {
    const std::string& target = args.Positional[1];
    if (!PictureFormatOf(target))
        return UsageError("cannot tell the figure's format from \"" + target +
                          "\" (use .pdf, .svg or .png)");
    // The options are checked before the project is read, and read again over the choices the
    // project keeps from the window's figure dialog. Only --landscape without a page can pass the
    // first reading and not the second.
    FigureSettings settings;
    int dpi = DefaultFigureDpi;
    settings.Page = PaperSize::A4;
    if (const auto problem = ReadOptions(args, settings, dpi))
        return UsageError(*problem);
    auto gui = StartGui();
    SectionDocument doc;
    if (auto status = OpenAll(doc, args, PixelSize{963, 447}))
        return *status;
    if (auto status = ApplyFlatten(doc, args))
        return *status;
    const FigureChoices kept = FigureChoicesFrom(doc.Model().FigureOptions);
    settings = kept.Settings;
    dpi = kept.Dpi;
    if (const auto problem = ReadOptions(args, settings, dpi))
        return UsageError(*problem);
    settings = FigureSettingsFor(doc, settings);
    const FigureExport written = ExportFigure(doc, settings, target, dpi);
    if (written.Problem) {
        std::fprintf(stderr, "kalvero-cli: %s\n", written.Problem->c_str());
        return ExitUsage;
    }
    if (written.Error)
        return Report(*written.Error);
    for (const std::string& file : written.Files)
        std::printf("%s\n", file.c_str());
    return ExitOk;
}

} // namespace kalvero
