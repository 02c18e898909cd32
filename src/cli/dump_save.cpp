#include "cli/commands.h"
#include "cli/json_writer.h"
#include "files/project_file.h"

#include <cstdio>

namespace kalvero {

int Report(const FileError& error) {
    std::fprintf(stderr, "kalvero-cli: %s\n", error.Text().c_str());
    return ExitFileError;
}

void PrintNotice(const std::string& notice) {
    if (!notice.empty())
        std::fprintf(stderr, "kalvero-cli: %s\n", notice.c_str());
}

namespace {

template <typename T> void NumberArray(JsonWriter& json, const char* key, const T& values) {
    json.Key(key).BeginArray();
    for (const auto& v : values)
        json.Number(static_cast<double>(v));
    json.EndArray();
}

void WriteEntry(JsonWriter& json, const carotagedata& e) {
    json.BeginObject();
    json.Key("name").String(e.Name);
    json.Key("dataFile").String(e.DataFile);
    json.Key("kind").Integer(e.Kind);
    json.Key("logarithmic").Bool(e.Logarithmic);
    json.Key("horizontalPosition").Number(e.HorizontalPosition);
    json.Key("positionFromSurface").Number(e.PositionFromSurface);
    json.Key("percent").Number(e.Percent);
    json.Key("normType").Integer(e.NormType);
    json.Key("dataIndex").Integer(e.DataIndex);
    json.Key("curveColor").Integer(e.CurveColor);
    NumberArray(json, "H", e.H);
    NumberArray(json, "Z", e.Z);
    json.Key("C").BeginArray();
    for (int32_t c : e.C)
        json.Integer(c);
    json.EndArray();
    json.Key("P").BeginArray();
    for (int32_t p : e.P)
        json.Integer(p);
    json.EndArray();
    json.Key("points").BeginArray();
    for (const auto& [depth, value] : e.Points)
        json.BeginArray().Number(depth).Number(value).EndArray();
    json.EndArray();
    json.Key("markers").BeginArray();
    for (const Marker& m : e.Markers) {
        json.BeginObject();
        json.Key("name").String(m.Name);
        json.Key("depth").Number(m.Depth);
        json.EndObject();
    }
    json.EndArray();
    json.EndObject();
}

void WriteHorizons(JsonWriter& json, const Section& section) {
    json.Key("horizons").BeginArray();
    for (const Horizon& h : section.Horizons) {
        json.BeginObject();
        json.Key("name").String(h.Name);
        json.Key("lineColor").Integer(h.LineColor);
        json.Key("style").Integer(h.Style);
        json.Key("width").Integer(h.Width);
        json.Key("fillPattern").Integer(h.FillPattern);
        json.Key("fillColor").Integer(h.FillColor);
        json.Key("span").Bool(h.Span);
        json.EndObject();
    }
    json.EndArray();
    json.Key("flatten");
    section.FlattenOn.empty() ? json.Null() : json.String(section.FlattenOn);
}

void Flush(std::string& out) {
    std::fwrite(out.data(), 1, out.size(), stdout);
    out.clear();
}

} // namespace

void WriteSectionJson(const Section& section, std::string& out, bool close) {
    JsonWriter json(out);
    json.BeginObject();
    json.Key("current").Integer(section.CurrentBorehole);
    json.Key("entries").BeginArray();
    for (const carotagedata& e : section.Boreholes) {
        WriteEntry(json, e);
        if (out.size() > (1 << 20))
            Flush(out);
    }
    json.EndArray();
    WriteHorizons(json, section);
    if (close)
        json.EndObject();
}

int RunSave(const CliArguments& args) {
    std::string notice;
    if (FileStatus error = SettleInterruptedSave(args.Positional[0], &notice))
        return Report(*error);
    PrintNotice(notice);
    Section section;
    std::string sideWarning;
    if (FileStatus error = ReadProject(section, args.Positional[0], {}, &sideWarning))
        return Report(*error);
    PrintNotice(sideWarning);
    const FileStatus error = WriteProject(section, args.Positional[1], &notice);
    PrintNotice(notice);
    if (error)
        return Report(*error);
    return ExitOk;
}

} // namespace kalvero
