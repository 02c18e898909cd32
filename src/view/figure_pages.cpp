// A figure's pages: where the section lies on them and how each is painted.
#include "view/figure.h"

#include "view/figure_plan.h"
#include "view/renderer.h"
#include "view/section_document.h"

#include <QPainter>

#include <cmath>
#include <functional>
#include <utility>

namespace kalvero {

double Figure::Dpi() const {
    return Plan_->Dpi;
}

double Figure::HorizontalScale() const {
    return Plan_->HScale;
}

double Figure::VerticalScale() const {
    return Plan_->VScale;
}

int Figure::PageCount() const {
    return int(Plan_->Tiles.Pages.size());
}

SizeMm Figure::PageSize() const {
    return Plan_->Page;
}

QSize Figure::PagePixels() const {
    return QSize(int(std::lround(Plan_->Px(Plan_->Page.Width))),
                 int(std::lround(Plan_->Px(Plan_->Page.Height))));
}

PointMm Figure::PagePoint(int page, double position, double depth) const {
    const TChart& chart = Doc_.Chart1;
    const QPoint offset = Plan_->DrawingOffsetPixels(page);
    return {Plan_->Mm(chart.BottomAxis.Mapping().Position(position) + offset.x()),
            Plan_->Mm(chart.LeftAxis.Mapping().Position(depth) + offset.y())};
}

void Figure::PaintPage(QPainter& painter, int page) {
    if (page < 0 || page >= PageCount())
        return;
    const FigurePlan& plan = *Plan_;
    painter.save();
    const QRectF region(plan.Px(plan.Region.x()), plan.Px(plan.Region.y()),
                        plan.Px(plan.Region.width()), plan.Px(plan.Region.height()));
    painter.setClipRect(region, Qt::IntersectClip);
    painter.translate(plan.DrawingOffsetPixels(page));
    PaintDrawing(painter);
    painter.restore();
    PaintTitleBlock(painter, plan, page);
    if (PageCount() > 1)
        PaintCropMarks(painter, plan, page);
}

void Figure::PaintDrawing(QPainter& painter) {
    TChart& chart = Doc_.Chart1;
    // The chart paints its axes and the section picture; then come the columns and over them the
    // curves, in the order the window shows them.
    std::vector<TChartSeries*> series;
    for (TChartSeries* s : chart.Series()) {
        if (s->Active) {
            series.push_back(s);
            s->Active = false;
        }
    }
    // The horizons' lines go over the columns and curves, painted below.
    const std::function<void(QPainter&)> overlay = std::exchange(chart.Overlay, {});
    chart.Paint(painter);
    chart.Overlay = overlay;
    for (TChartSeries* s : series)
        s->Active = true;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setClipRect(chart.PlotRect(), Qt::IntersectClip);
    // Lossless, so that a PDF keeps a tile's pixels as they are.
    painter.setRenderHint(QPainter::LosslessImageRendering, true);
    PaintColumns(Doc_.Model(), chart, painter, false);
    painter.setRenderHint(QPainter::LosslessImageRendering, false);
    for (const TChartSeries* s : series)
        s->Paint(painter);
    if (overlay)
        overlay(painter);
    painter.restore();
    const FigurePlan& plan = *Plan_;
    PaintEntryLabels(painter, plan);
    PaintAxisTitles(painter, plan);
    PaintFillLegend(painter, plan);
    PaintCurveLegend(painter, plan);
    PaintHorizonLegend(painter, plan);
    PaintScaleBox(painter, plan);
}

} // namespace kalvero
