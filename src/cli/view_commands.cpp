#include "cli/commands.h"
#include "cli/json_writer.h"
#include "view/chart_objects.h"
#include "view/picture_export.h"
#include "view/section_document.h"

#include <QDir>
#include <QGuiApplication>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace kalvero {

void WriteSectionJson(const Section& section, std::string& out, bool close);

// Drawing needs a Gui application; the CLI runs it on the offscreen platform, without a display.
std::unique_ptr<QGuiApplication> StartGui() {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        // Qt wants a private runtime folder; without a session there is none, so make one.
        const QByteArray dir = QDir::tempPath().toLocal8Bit() + "/kalvero-runtime-" +
                               QByteArray::number(static_cast<qlonglong>(getuid()));
        if (mkdir(dir.constData(), 0700) == 0 || errno == EEXIST)
            qputenv("XDG_RUNTIME_DIR", dir);
    }
    static int argc = 1;
    static char name[] = "kalvero-cli";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}

namespace {

// The horizons' geometry in the view's coordinates, named by horizon.
void WriteCorrelationJson(JsonWriter& json, const SectionDocument& doc) {
    const Section& section = doc.Model();
    const Correlation& geometry = doc.CorrelationGeometry();
    json.Key("shifts").BeginArray();
    for (const carotagedata& e : section.Boreholes)
        json.Number(e.Shift);
    json.EndArray();
    const auto segments = [&](const char* key, const std::vector<ChartSegment>& list) {
        json.Key(key).BeginArray();
        for (const ChartSegment& s : list) {
            json.BeginArray().Number(s.From.X).Number(s.From.Y);
            json.Number(s.To.X).Number(s.To.Y).EndArray();
        }
        json.EndArray();
    };
    json.Key("correlation").BeginArray();
    for (const HorizonLine& line : geometry.Lines) {
        json.BeginObject();
        json.Key("horizon").String(section.Horizons[line.Horizon].Name);
        segments("segments", line.Segments);
        segments("ticks", line.Ticks);
        json.EndObject();
    }
    json.EndArray();
    json.Key("unitFills").BeginArray();
    for (const UnitFill& fill : geometry.Fills) {
        json.BeginObject();
        json.Key("horizon").String(section.Horizons[fill.Horizon].Name);
        json.Key("polygons").BeginArray();
        for (const ChartPolygon& polygon : fill.Polygons) {
            json.BeginArray();
            for (const ChartPoint& p : polygon)
                json.BeginArray().Number(p.X).Number(p.Y).EndArray();
            json.EndArray();
        }
        json.EndArray();
        json.EndObject();
    }
    json.EndArray();
}

void WriteViewJson(const SectionDocument& doc, const RepaintOutcome& outcome, std::string& out) {
    out += ','; // after the "entries" of the section written before
    JsonWriter json(out);
    json.Key("view").BeginObject();
    json.Key("bottomAxis").BeginArray().Number(doc.Chart1.BottomAxis.Minimum());
    json.Number(doc.Chart1.BottomAxis.Maximum()).EndArray();
    json.Key("leftAxis").BeginArray().Number(doc.Chart1.LeftAxis.Minimum());
    json.Number(doc.Chart1.LeftAxis.Maximum()).EndArray();
    json.Key("viewTop").Number(outcome.ViewTop);
    json.Key("viewBottom").Number(outcome.ViewBottom);
    json.Key("error");
    outcome.Error ? json.String(*outcome.Error) : json.Null();
    json.Key("entries").BeginArray();
    for (const carotagedata& e : doc.Model().Boreholes) {
        json.BeginObject();
        json.Key("columnLeft").Number(e.ColumnLeft);
        json.Key("columnRight").Number(e.ColumnRight);
        json.Key("curveMean").Number(e.CurveMean);
        json.Key("curveMin").Number(e.CurveMin);
        json.Key("curveMax").Number(e.CurveMax);
        json.Key("series").BeginArray();
        if (const TLineSeries* series = SeriesOf(e)) {
            for (int i = 0; i < series->Count(); ++i) {
                const QByteArray label = series->Label(i).toUtf8();
                json.BeginArray().Number(series->XValue(i)).Number(series->YValue(i));
                json.String(std::string_view(label.constData(), label.size()));
                json.Bool(!series->IsNone(i)).EndArray();
            }
        }
        json.EndArray();
        json.Key("picture");
        const TChartImageTool* tool = ImageToolOf(e);
        const QImage picture = tool ? tool->Shown() : QImage();
        if (!picture.isNull())
            json.BeginArray().Integer(picture.width()).Integer(picture.height()).EndArray();
        else
            json.Null();
        json.EndObject();
    }
    json.EndArray();
    WriteCorrelationJson(json, doc);
    json.EndObject();
}

// The repaint right after opening; a renderer error is reported but does not stop the command.
RepaintOutcome RepaintAfterOpening(SectionDocument& doc) {
    RepaintOutcome outcome = doc.Repaint(false);
    if (outcome.Error)
        std::fprintf(stderr, "kalvero-cli: warning: %s\n", outcome.Error->c_str());
    return outcome;
}

} // namespace

// Opens the project (and the section file, when given) as the window does. Returns an exit
// status on failure.
std::optional<int> OpenAll(SectionDocument& doc, const CliArguments& args, PixelSize size) {
    doc.Chart1.SetSize(QSize(size.Width, size.Height));
    // The read settles a save cut short in the project's folder first, and tells of it.
    std::string notice;
    if (FileStatus error = doc.ReadProjectFile(args.Positional[0], {}, &notice))
        return Report(*error);
    PrintNotice(notice);
    if (args.SectionFile) {
        if (FileStatus error = doc.OpenSection(*args.SectionFile).Error)
            return Report(*error);
    }
    return std::nullopt;
}

std::optional<int> ApplyFlatten(SectionDocument& doc, const CliArguments& args) {
    const auto given = args.Values.find("--flatten");
    if (given == args.Values.end())
        return std::nullopt;
    const std::string horizon = given->second == "none" ? std::string() : given->second;
    if (horizon == doc.Model().FlattenOn || doc.SetFlatten(horizon))
        return std::nullopt;
    std::fprintf(stderr, "kalvero-cli: no horizon named \"%s\"\n\n%s", horizon.c_str(),
                 UsageText().c_str());
    return ExitUsage;
}

int RunDump(const CliArguments& args) {
    std::unique_ptr<QGuiApplication> gui;
    if (args.View || args.SectionFile)
        gui = StartGui();
    SectionDocument doc;
    if (auto status = OpenAll(doc, args, args.View.value_or(PixelSize{963, 447})))
        return *status;
    if (auto status = ApplyFlatten(doc, args))
        return *status;
    std::string out;
    WriteSectionJson(doc.Model(), out, false);
    if (args.View) {
        const RepaintOutcome outcome = doc.Repaint(false);
        WriteViewJson(doc, outcome, out);
    }
    out += "}\n";
    std::fwrite(out.data(), 1, out.size(), stdout);
    return ExitOk;
}

int RunRender(const CliArguments& args) {
    const std::string& target = args.Positional[1];
    if (!PictureFormatOf(target)) {
        std::fprintf(stderr,
                     "kalvero-cli: cannot tell the picture format of \"%s\" (use .png, "
                     ".svg or .pdf)\n\n%s",
                     target.c_str(), UsageText().c_str());
        return ExitUsage;
    }
    auto gui = StartGui();
    SectionDocument doc;
    if (auto status = OpenAll(doc, args, args.Size.value_or(PixelSize{1920, 1080})))
        return *status;
    if (auto status = ApplyFlatten(doc, args))
        return *status;
    RepaintAfterOpening(doc);
    if (FileStatus error = ExportPicture(doc.Chart1, target))
        return Report(*error);
    return ExitOk;
}

int RunExportBitmaps(const CliArguments& args) {
    auto gui = StartGui();
    SectionDocument doc;
    if (auto status = OpenAll(doc, args, args.Size.value_or(PixelSize{963, 447})))
        return *status;
    RepaintAfterOpening(doc);
    if (FileStatus error = doc.ExportBitmaps(args.Positional[1]))
        return Report(*error);
    return ExitOk;
}

} // namespace kalvero
