#include "view/chart_objects.h"

#include "view/fills.h"

namespace kalvero {

TLineSeries* SeriesOf(const carotagedata& entry) {
    return static_cast<TLineSeries*>(entry.Series.get());
}

TChartImageTool* ImageToolOf(const carotagedata& entry) {
    return static_cast<TChartImageTool*>(entry.ImageTool.get());
}

void CreateChartObjects(carotagedata& e) {
    if (!e.Series)
        e.Series = std::make_shared<TLineSeries>();
    TLineSeries* series = SeriesOf(e);
    series->XValuesOrder = loNone;
    series->YValuesOrder = loAscending;
    series->ShowInLegend = false;
    if (e.IsCarotage()) {
        series->PointerVisible = false;
        series->MarksVisible = true;
        series->SeriesColor = ColorFromValue(e.CurveColor);
        return;
    }
    series->PointerVisible = true;
    series->PointerStyle = psNothing;
    series->MarksVisible = false;
    series->Active = false;
    auto tool = std::make_shared<TChartImageTool>();
    tool->Series = series;
    tool->Transparent = true;
    tool->TransparentColor = Qt::white;
    tool->VerticalFlip = true;
    e.ImageTool = std::move(tool);
}

void DetachChartObjects(const carotagedata& e) {
    if (TChartImageTool* tool = ImageToolOf(e))
        tool->SetParentChart(nullptr);
    if (TLineSeries* series = SeriesOf(e))
        series->SetParentChart(nullptr);
}

} // namespace kalvero
