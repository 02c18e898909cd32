// A repaint of the big projects as the window does it while the user zooms: extents, the
// renderer, and painting the chart into a 1920x1080 picture; and an edit with its repaint, as the
// window runs it from the document's change signal.
#include "big_project.h"

#include "view/chart_objects.h"
#include "view/section_document.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <utility>

using namespace kalvero;

namespace {

// The section itself, so that the renderer can be called on it without the repaint around it.
struct BenchDocument : SectionDocument {
    using SectionDocument::EditableModel;
};

// The medium (argument 0) or large (1) project on a 1920x1080 chart.
void OpenBig(SectionDocument& doc, const benchmark::State& state) {
    const bool large = state.range(0) == 1;
    doc.ReadProjectFile(
        BigProjectFile(large ? "large" : "medium", large ? LargeProject : MediumProject));
    doc.Chart1.SetSize(QSize(1920, 1080));
}

void Repaint(benchmark::State& state) {
    SectionDocument doc;
    OpenBig(doc, state);
    QImage image(1920, 1080, QImage::Format_RGB32);
    for (auto _ : state) {
        doc.Repaint(false);
        QPainter painter(&image);
        doc.Chart1.Paint(painter);
    }
}

// The first repaint after opening: no curve's mean is known yet.
void RepaintFirst(benchmark::State& state) {
    BenchDocument doc;
    OpenBig(doc, state);
    doc.Repaint(false);
    QImage image(1920, 1080, QImage::Format_RGB32);
    for (auto _ : state) {
        DrawSection(doc.EditableModel(), doc.Chart1, doc.Chart1.LeftAxis.Minimum(),
                    doc.Chart1.LeftAxis.Maximum());
        QPainter painter(&image);
        doc.Chart1.Paint(painter);
    }
}

void RepaintZoomed(benchmark::State& state) {
    SectionDocument doc;
    doc.ReadProjectFile(BigProjectFile("medium", MediumProject));
    doc.Chart1.SetSize(QSize(1920, 1080));
    doc.Repaint(false);
    doc.Chart1.BottomAxis.SetMinMax(1000, 3000);
    doc.Chart1.LeftAxis.SetMinMax(200, 600);
    QImage image(1920, 1080, QImage::Format_RGB32);
    for (auto _ : state) {
        doc.Repaint(true);
        QPainter painter(&image);
        doc.Chart1.Paint(painter);
    }
}

// A fresh section of the project's entries, without chart objects: nothing drawn is known yet.
Section WithoutChartObjects(const Section& section) {
    Section fresh = section;
    for (carotagedata& e : fresh.Boreholes) {
        e.Series.reset();
        e.ImageTool.reset();
    }
    return fresh;
}

// The first repaint of a project as opening it starts, reading excluded: every curve, statistic
// and column picture is made anew, then the chart is painted.
void RepaintOpened(benchmark::State& state, const char* name, BigProjectShape shape) {
    SectionDocument doc;
    doc.ReadProjectFile(BigProjectFile(name, shape));
    doc.Chart1.SetSize(QSize(1920, 1080));
    const Section read = WithoutChartObjects(doc.Model());
    QImage image(1920, 1080, QImage::Format_RGB32);
    for (auto _ : state) {
        state.PauseTiming();
        doc.ResetSection(WithoutChartObjects(read));
        state.ResumeTiming();
        doc.Repaint(false);
        QPainter painter(&image);
        doc.Chart1.Paint(painter);
    }
}

// Opens the project into the document, repaints it at 1920x1080 and gives a picture of that size
// to paint into.
QImage OpenAndDraw(SectionDocument& doc, const char* name, BigProjectShape shape) {
    doc.ReadProjectFile(BigProjectFile(name, shape));
    doc.Chart1.SetSize(QSize(1920, 1080));
    doc.Repaint(false);
    return QImage(1920, 1080, QImage::Format_RGB32);
}

constexpr int PanRound = 20, ZoomRound = 12;

// Panning as a drag does: 24 pixels across and 8 down per step, ten steps one way and ten back,
// each step repainted in the view it shows and painted. Nothing of the section changes.
void RepaintPanned(benchmark::State& state, const char* name, BigProjectShape shape) {
    SectionDocument doc;
    QImage image = OpenAndDraw(doc, name, shape);
    int step = 0;
    for (auto _ : state) {
        const int sign = step++ % PanRound < PanRound / 2 ? 1 : -1;
        doc.Chart1.PanByPixels(24 * sign, 8 * sign);
        doc.Repaint(true);
        QPainter painter(&image);
        doc.Chart1.Paint(painter);
    }
    // What painting keeps beside the curves' points (their extremes), against the points.
    double kept = 0, points = 0;
    for (const carotagedata& e : doc.Model().Boreholes) {
        points += double(e.Points.size() * sizeof(e.Points[0]));
        if (const TLineSeries* series = SeriesOf(e))
            kept += double(series->PaintBytes());
    }
    state.counters["kept_MB"] = kept / 1e6;
    state.counters["points_MB"] = points / 1e6;
}

// Zooming as wheel steps about a point left of the middle: six steps in by 1.25 each way, six
// back out, each a new scale repainted and painted.
void RepaintZoomedBySteps(benchmark::State& state, const char* name, BigProjectShape shape) {
    SectionDocument doc;
    QImage image = OpenAndDraw(doc, name, shape);
    int step = 0;
    for (auto _ : state) {
        const double factor = step++ % ZoomRound < ZoomRound / 2 ? 1.25 : 1 / 1.25;
        doc.Chart1.UpdateLayout();
        doc.Chart1.ZoomAbout(QPoint(700, 400), factor);
        doc.Repaint(true);
        QPainter painter(&image);
        doc.Chart1.Paint(painter);
    }
}

// The medium project correlated: 20 horizons, every other one with a unit fill, picked in every
// entry (each entry's depths spread over its own range); argument 1 flattens the view on the
// tenth. A repaint as the window's, with the chart painted.
void RepaintWithHorizons(benchmark::State& state) {
    BenchDocument doc;
    doc.ReadProjectFile(BigProjectFile("medium", MediumProject));
    doc.Chart1.SetSize(QSize(1920, 1080));
    Section section = doc.Model();
    constexpr int HorizonCount = 20;
    for (int h = 0; h < HorizonCount; ++h) {
        Horizon horizon;
        horizon.Name = "Horizon " + std::to_string(h + 1);
        horizon.LineColor = 0x0000FF * (h % 2) + 0x008000 * ((h + 1) % 2);
        horizon.Style = h % 3;
        horizon.FillPattern = h % 2 ? -1 : 8 + h;
        horizon.FillColor = 0x40A0E0 + h * 0x000101;
        section.Horizons.push_back(horizon);
    }
    for (size_t i = 0; i < section.Boreholes.size(); ++i) {
        carotagedata& e = section.Boreholes[i];
        const double deepest = !e.Z.empty()        ? e.Z.back()
                               : !e.Points.empty() ? e.Points.back().first
                                                   : 100.0;
        for (int h = 0; h < HorizonCount; ++h)
            e.Markers.push_back(
                {section.Horizons[size_t(h)].Name,
                 deepest * (h + 0.5 + 0.3 * std::sin(double(i + h))) / HorizonCount});
    }
    if (state.range(0) == 1)
        section.FlattenOn = section.Horizons[9].Name;
    doc.ResetSection(std::move(section));
    QImage image(1920, 1080, QImage::Format_RGB32);
    for (auto _ : state) {
        doc.Repaint(false);
        QPainter painter(&image);
        doc.Chart1.Paint(painter);
    }
    state.counters["segments"] = [&] {
        double count = 0;
        for (const HorizonLine& line : doc.CorrelationGeometry().Lines)
            count += double(line.Segments.size());
        return count;
    }();
}

// Adding a layer to a borehole and taking it back, each step repainted from the change signal as
// the window does; counts the repaints a change causes.
void EditAndRepaint(benchmark::State& state) {
    BenchDocument doc;
    OpenBig(doc, state);
    doc.Repaint(false);
    for (size_t i = 0; i < doc.Model().Boreholes.size(); ++i)
        if (!doc.Model().Boreholes[i].IsCarotage())
            doc.EditableModel().CurrentBorehole = static_cast<int32_t>(i);
    QImage image(1920, 1080, QImage::Format_RGB32);
    long repaints = 0;
    QObject::connect(&doc, &SectionDocument::Changed, [&](unsigned refresh) {
        if (!(refresh & RefreshChart))
            return;
        ++repaints;
        doc.Repaint(false);
        QPainter painter(&image);
        doc.Chart1.Paint(painter);
    });
    long changes = 0;
    for (auto _ : state) {
        doc.InsertLayer(0);
        doc.UndoStack().undo();
        changes += 2;
    }
    state.counters["repaints_per_change"] = double(repaints) / double(changes);
}

// A drawn section of many small entries (a one-layer borehole and a short curve in turn) replaced
// by an empty one, as opening another project over it does: every entry's chart objects leave
// the chart and are freed.
void FreeSection(benchmark::State& state) {
    const auto count = size_t(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        SectionDocument doc;
        doc.Chart1.SetSize(QSize(1920, 1080));
        Section section;
        for (size_t i = 0; i < count; ++i) {
            section.AppendEntry(i % 2 ? EntryKind::Carotage : EntryKind::Borehole);
            carotagedata& e = section.Current();
            e.HorizontalPosition = double(i);
            if (e.IsCarotage())
                e.Points = {{0, 1}, {10, 2}};
            else
                e.Z = e.H = {10};
        }
        doc.ResetSection(std::move(section));
        doc.Repaint(false);
        state.ResumeTiming();
        doc.ResetSection(Section());
    }
    state.counters["entries"] = double(count);
}

} // namespace

BENCHMARK(FreeSection)->Arg(80000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(EditAndRepaint)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Repaint)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RepaintFirst)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RepaintZoomed)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RepaintWithHorizons)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    for (const auto& [name, shape] :
         {std::pair{"medium", MediumProject}, std::pair{"large", LargeProject}}) {
        const std::string prefix = std::string("Repaint/") + name;
        benchmark::RegisterBenchmark((prefix + "/first").c_str(), RepaintOpened, name, shape)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        // Whole rounds of steps, two of panning and three of zooming, so that every run
        // averages the same views whatever the machine's speed.
        benchmark::RegisterBenchmark((prefix + "/pan").c_str(), RepaintPanned, name, shape)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(2 * PanRound)
            ->UseRealTime();
        benchmark::RegisterBenchmark((prefix + "/zoom").c_str(), RepaintZoomedBySteps, name, shape)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3 * ZoomRound)
            ->UseRealTime();
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
