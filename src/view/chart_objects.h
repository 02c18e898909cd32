#pragma once

#include "chart/image_tool.h"
#include "chart/series.h"
#include "model/section.h"

namespace kalvero {

// The chart objects an entry holds through its ChartObjectRef fields (nullptr when it has none).
TLineSeries* SeriesOf(const carotagedata& entry);
TChartImageTool* ImageToolOf(const carotagedata& entry);

// Gives the entry its chart objects by its kind: a line series for a curve; a series whose box an
// image tool covers with the column picture for a borehole. They join a chart when drawn.
void CreateChartObjects(carotagedata& entry);

// Takes the entry's chart objects off their chart while the entry is out of the section (held by
// an undo step); the next drawing brings them back.
void DetachChartObjects(const carotagedata& entry);

} // namespace kalvero
