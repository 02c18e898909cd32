#include "cli/commands.h"

#include <charconv>
#include <map>
#include <set>

namespace kalvero {

namespace {

struct CommandShape {
    size_t Positional;
    std::set<std::string> Options;
    std::set<std::string> Flags = {}; // options without a value
};

const std::map<std::string, CommandShape>& Commands() {
    static const std::map<std::string, CommandShape> commands = {
        {"dump", {1, {"--view", "--section", "--flatten"}}},
        {"render", {2, {"--size", "--section", "--flatten"}}},
        {"export-bitmaps", {2, {"--size"}}},
        {"save", {2, {}}},
        {"las-dump", {1, {}}},
        {"import-las", {3, {"--curve", "--position"}, {"--keep-units"}}},
        {"export-las", {2, {"--entry"}, {"--group"}}},
        {"figure",
         {2,
          {"--hscale", "--vscale", "--page", "--title", "--author", "--dpi", "--section",
           "--flatten"},
          {"--landscape"}}},
    };
    return commands;
}

} // namespace

std::string UsageText() {
    return "Usage:\n"
           "  kalvero-cli dump PROJECT.crt [--view WIDTHxHEIGHT] [--section FILE.sec]\n"
           "      [--flatten NAME|none]\n"
           "  kalvero-cli save PROJECT.crt OUT.crt\n"
           "  kalvero-cli render PROJECT.crt OUT.png|OUT.svg|OUT.pdf [--size WIDTHxHEIGHT] "
           "[--section FILE.sec]\n"
           "      [--flatten NAME|none]\n"
           "  kalvero-cli export-bitmaps PROJECT.crt FOLDER [--size WIDTHxHEIGHT]\n"
           "  kalvero-cli las-dump FILE.las\n"
           "  kalvero-cli import-las PROJECT.crt FILE.las OUT.crt --curve MNEMONIC [--curve ...]\n"
           "      [--position X] [--keep-units]\n"
           "  kalvero-cli export-las PROJECT.crt OUT.las [--entry N] [--group]\n"
           "  kalvero-cli figure PROJECT.crt OUT.pdf|OUT.svg|OUT.png [--hscale N] [--vscale N]\n"
           "      [--page A4|A3|A2|A1|A0|Letter|Tabloid] [--landscape] [--title TEXT]\n"
           "      [--author TEXT] [--dpi N] [--section FILE.sec] [--flatten NAME]\n"
           "  kalvero-cli --help\n"
           "  kalvero-cli --version\n"
           "\n"
           "dump   prints the project as JSON on standard output\n"
           "save   reads a project and writes it again, data files beside OUT.crt\n"
           "render draws the section as the window shows it after opening (default 1920x1080)\n"
           "export-bitmaps writes one BMP per borehole column (default chart 963x447)\n"
           "las-dump prints a LAS well log as read (curves, values, warnings) as JSON\n"
           "import-las adds the curves named to the project (PROJECT.crt may not exist yet) as\n"
           "       curves at X (default: the first entry's position), in one group, depths in\n"
           "       metres unless --keep-units, and saves it as OUT.crt\n"
           "export-las writes curve entry N (default: the first curve), or with --group every\n"
           "       curve of its group, as a LAS 2.0 file\n"
           "figure draws the section for a report at true scales, 1:N across (--hscale) and\n"
           "       down (--vscale), a scale left out fitted to the page, with axis titles,\n"
           "       labels, legends, scale bars and a title block; on the page given (a larger\n"
           "       figure tiled over several pages: OUT-1.svg, OUT-2.svg, ... for SVG and PNG),\n"
           "       or on a page that fits it; --dpi: a PNG's resolution (default 300); what\n"
           "       is not given comes from the choices the window's figure dialog kept with\n"
           "       the project (NAME.kalvero)\n"
           "--section FILE.sec  first lays that section file's picture under the section\n"
           "--view WIDTHxHEIGHT  also repaints on a chart of that size and adds the \"view\" "
           "object\n"
           "--flatten NAME  hangs the view on horizon NAME instead of the project's choice\n"
           "       (kept in NAME.kalvero beside it); --flatten none: not flattened\n"
           "\n"
           "Exit status: 0 success, 1 a file could not be opened, read or written, 2 usage "
           "error.\n";
}

std::optional<PixelSize> ParsePixelSize(const std::string& text) {
    const size_t x = text.find('x');
    if (x == std::string::npos)
        return std::nullopt;
    PixelSize size;
    const char* end = text.data() + text.size();
    const auto w = std::from_chars(text.data(), text.data() + x, size.Width);
    const auto h = std::from_chars(text.data() + x + 1, end, size.Height);
    if (w.ec != std::errc() || w.ptr != text.data() + x || h.ec != std::errc() || h.ptr != end)
        return std::nullopt;
    // Larger pictures than this are beyond any screen or page and would only exhaust memory.
    if (size.Width < 1 || size.Height < 1 || size.Width > 20000 || size.Height > 20000)
        return std::nullopt;
    return size;
}

std::optional<std::string> ParseArguments(const std::vector<std::string>& args, CliArguments& out) {
    if (args.empty())
        return "no command given";
    out = {};
    out.Command = args[0];
    const auto shape = Commands().find(out.Command);
    if (shape == Commands().end())
        return "unknown command \"" + out.Command + "\"";
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg.size() < 2 || arg.compare(0, 2, "--") != 0) {
            out.Positional.push_back(arg);
            continue;
        }
        if (shape->second.Flags.count(arg)) {
            out.Flags.insert(arg);
            continue;
        }
        if (!shape->second.Options.count(arg))
            return "unknown option \"" + arg + "\" for " + out.Command;
        if (i + 1 >= args.size())
            return "option " + arg + " needs a value";
        const std::string& value = args[++i];
        if (arg == "--section") {
            out.SectionFile = value;
            continue;
        }
        if (arg == "--curve") {
            out.Curves.push_back(value);
            continue;
        }
        if (arg != "--view" && arg != "--size") {
            out.Values[arg] = value;
            continue;
        }
        const auto size = ParsePixelSize(value);
        if (!size)
            return "malformed size \"" + value + "\" (expected WIDTHxHEIGHT, e.g. 1920x1080)";
        (arg == "--view" ? out.View : out.Size) = size;
    }
    if (out.Positional.size() != shape->second.Positional)
        return out.Command + " takes " + std::to_string(shape->second.Positional) +
               " file argument(s), got " + std::to_string(out.Positional.size());
    return std::nullopt;
}

} // namespace kalvero
