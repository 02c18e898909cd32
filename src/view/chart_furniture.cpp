#include "view/chart_furniture.h"

#include "model/figure_layout.h"
#include "model/figure_legend.h"
#include "model/view_extents.h"
#include "view/figure_plan.h"

#include <QPainter>

#include <cmath>
#include <functional>

namespace kalvero {

namespace {

// The window's chart is laid out in logical pixels, 96 to the inch on every desktop.
constexpr double ScreenDpi = 96;
// Millimetres between two level labels, as on paper.
constexpr double LabelGap = 1;

using StripMiddle = std::function<double(const carotagedata&)>;

// The chart's plot and the labels over it, as a figure's plan at the screen's resolution.
FigurePlan ScreenPlan(const Section& section, const TChart& chart, LengthUnit unit,
                      const StripMiddle& middle) {
    FigurePlan plan;
    plan.Dpi = ScreenDpi;
    plan.Unit = unit;
    plan.Fonts = MakeFigureFonts(ScreenDpi);
    plan.Fonts.AxisNumbers = chart.Font; // the numbers are the chart's own
    const QRect plot = chart.PlotRect();
    plan.Plot = QRectF(plan.Mm(plot.left()), plan.Mm(plot.top()), plan.Mm(plot.width()),
                       plan.Mm(plot.height()));
    const TChartAxis::TMapping across = chart.BottomAxis.Mapping();
    std::vector<LabelSpan> spans;
    for (const carotagedata& e : section.Boreholes) {
        const double x = across.Position(middle(e));
        if (e.Name.empty() || !std::isfinite(x) || x < plot.left() || x > plot.right())
            continue;
        const QString text = QString::fromLocal8Bit(e.Name.data(), qsizetype(e.Name.size()));
        const EntryLabel label{text, plan.Mm(x), TextWidth(plan, plan.Fonts.Label, text), false};
        plan.Labels.push_back(label);
        spans.push_back({label.Centre, label.Width});
    }
    const std::vector<bool> upright = UprightLabels(spans, LabelGap);
    for (size_t k = 0; k < plan.Labels.size(); ++k)
        plan.Labels[k].Upright = upright[k];
    return plan;
}

int Pixels(const FigurePlan& plan, double mm) {
    return int(std::ceil(plan.Px(mm)));
}

} // namespace

LengthUnit SectionUnit(const Section& section) {
    return LengthUnitFromSymbol(section.Unit).value_or(LengthUnit::Metre);
}

QMargins ChartFurnitureMargins(const Section& section, TChart& chart, QMargins plain) {
    FigurePlan plan;
    plan.Dpi = ScreenDpi;
    plan.Fonts = MakeFigureFonts(ScreenDpi);
    const int band = Pixels(plan, AxisTitleBand(plan));
    chart.Margins = plain + QMargins(band, 0, 0, band);
    // The labels' places across depend on the left margin only, which is set now.
    chart.UpdateLayout();
    const DrawRange range = RangeForDrawing(chart.LeftAxis.Minimum(), chart.LeftAxis.Maximum());
    plan = ScreenPlan(section, chart, SectionUnit(section), [&](const carotagedata& e) {
        const double half = StripHalfWidth(range.Top, range.Bottom, e.Percent);
        return StripWithEdges(e, e.HorizontalPosition - half, e.HorizontalPosition + half).Middle();
    });
    return plain + QMargins(band, Pixels(plan, LabelZoneHeight(plan)), 0, band);
}

void PaintChartFurniture(QPainter& painter, const Section& section, const TChart& chart) {
    const FigurePlan plan =
        ScreenPlan(section, chart, SectionUnit(section),
                   [](const carotagedata& e) { return DrawnStrip(e).Middle(); });
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    PaintEntryLabels(painter, plan);
    PaintAxisTitles(painter, plan);
    painter.restore();
}

} // namespace kalvero
