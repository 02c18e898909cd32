#include "cli/commands.h"
#include "cli/json_writer.h"
#include "files/las_file.h"

#include <cstdio>
#include <set>

namespace kalvero {

namespace {

void Flush(std::string& out) {
    std::fwrite(out.data(), 1, out.size(), stdout);
    out.clear();
}

// The ~W items as an object of texts; a mnemonic met again gets ":2", ":3", ... as curves do, so
// that no key repeats.
void WriteWell(JsonWriter& json, const LasFile& file) {
    std::set<std::string> keys;
    json.Key("well").BeginObject();
    for (const LasItem& item : file.WellItems) {
        std::string key = item.Mnemonic;
        for (int k = 2; !keys.insert(key).second; ++k)
            key = item.Mnemonic + ":" + std::to_string(k);
        json.Key(key).String(item.Data);
    }
    json.EndObject();
}

} // namespace

int RunLasDump(const CliArguments& args) {
    LasFile file;
    if (FileStatus error = ReadLasFile(args.Positional[0], {}, file))
        return Report(*error);
    std::string out;
    JsonWriter json(out);
    json.BeginObject();
    json.Key("version");
    file.Version.empty() ? json.Null() : json.String(file.Version);
    json.Key("wrap").Bool(file.Wrap);
    json.Key("null");
    file.Null ? json.Number(*file.Null) : json.Null();
    json.Key("depthUnit").String(file.DepthUnit);
    WriteWell(json, file);
    json.Key("curves").BeginArray();
    for (size_t c = 0; c < file.Curves.size(); ++c) {
        const LasCurve& curve = file.Curves[c];
        json.BeginObject();
        json.Key("mnemonic").String(curve.Mnemonic);
        json.Key("unit").String(curve.Unit);
        json.Key("description").String(curve.Description);
        json.Key("values").BeginArray();
        for (double value : file.Values[c]) {
            value == MissingValue ? json.Null() : json.Number(value);
            if (out.size() > (1 << 20))
                Flush(out);
        }
        json.EndArray();
        json.EndObject();
    }
    json.EndArray();
    json.Key("warnings").BeginArray();
    for (const LasWarning& warning : file.Warnings) {
        json.BeginObject();
        json.Key("line");
        warning.Line ? json.Integer(static_cast<int64_t>(warning.Line)) : json.Null();
        json.Key("text").String(warning.Text);
        json.EndObject();
    }
    json.EndArray();
    json.EndObject();
    out += '\n';
    Flush(out);
    return ExitOk;
}

} // namespace kalvero
